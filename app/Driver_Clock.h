#pragma once
#include <cstdint>
#include <optional>

#include "platform/clock/WallClock.h"
#include "platform/object/World.h"

namespace game {

// The driver's wall clock. Started at a given moment (--clock, or the device's time when a
// headless run starts) it runs with the run's game time, so a headless run sees the hours pass
// as its frames do and plays back the same; without a start it reads the device. Script lines
// `clock +S` / `clock -S` move it on or back by S seconds.
class Driver_Clock : public pf::WallClock {
public:
    Driver_Clock(pf::World& world, std::optional<pf::LocalDateTime> start, int64_t offset = 0)
        : world_(world), start_(start), offset_(offset) {}
    pf::LocalDateTime now() const override;

    // Sets the world's wall clock to a driver clock starting at `start` (the device when empty).
    static void Install(pf::World& world, std::optional<pf::LocalDateTime> start);
    // Now, when the world's clock is a driver clock with a start (what a replay starts from).
    static std::optional<pf::LocalDateTime> Started_Now(pf::World& world);
    // Moves the world's driver clock by `seconds` (installing one on the device first if none).
    static void Shift(pf::World& world, int64_t seconds);

private:
    pf::World& world_;
    std::optional<pf::LocalDateTime> start_;
    int64_t offset_;
};

}  // namespace game
