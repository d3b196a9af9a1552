#pragma once
#include <memory>

#include "platform/clock/WallClock.h"
#include "platform/object/World.h"

namespace pf {

// The world's wall clock: the player's local date and time, for whatever measures real-world
// time across runs (advertisement expiry, remote fetch times, fruit trees growing while the game
// is closed). Game time and frames come from World::clock(); this is the calendar.
//
//   const LocalDateTime now = pf::WallClockService::of(world).now();
//
// It reads the device's clock unless a source is set: tests set a FakeWallClock and move it by
// hand, the driver may set a fixed or scripted one. Read it on the main thread.
class WallClockService : public Service {
public:
    explicit WallClockService(World& world);
    static WallClockService& of(World& w) { return w.service<WallClockService>(); }

    LocalDateTime now() const { return source_->now(); }
    const WallClock& source() const { return *source_; }
    // Replaces where "now" comes from; null puts the device's clock back.
    void setSource(std::shared_ptr<WallClock> source);

private:
    std::shared_ptr<WallClock> source_;
};

}  // namespace pf
