/*
 * Supplies the wall clock for a driven run, either as a start moment plus whole elapsed game
 * seconds or as the device's time, with an offset added to both.
 */
#include "app/Driver_Clock.h"

#include <cmath>
#include <memory>

#include "platform/clock/WallClockService.h"

namespace game {

pf::LocalDateTime Driver_Clock::now() const {
    const pf::LocalDateTime base =
        start_ ? pf::addSeconds(*start_, int64_t(std::floor(world_.clock().time()))) : pf::SystemWallClock().now();
    return pf::addSeconds(base, offset_);
}

void Driver_Clock::Install(pf::World& world, std::optional<pf::LocalDateTime> start) {
    pf::WallClockService::of(world).setSource(std::make_shared<Driver_Clock>(world, start));
}

std::optional<pf::LocalDateTime> Driver_Clock::Started_Now(pf::World& world) {
    const auto* current = dynamic_cast<const Driver_Clock*>(&pf::WallClockService::of(world).source());
    if (!current || !current->start_) return std::nullopt;
    return current->now();
}

void Driver_Clock::Shift(pf::World& world, int64_t seconds) {
    auto& service = pf::WallClockService::of(world);
    const auto* current = dynamic_cast<const Driver_Clock*>(&service.source());
    // The shifted clock is a new one that keeps the old start and adds up offsets: +60 and then
    // -20 leaves +40. Without a driver clock it begins from device time and offset 0.
    const std::optional<pf::LocalDateTime> start = current ? current->start_ : std::nullopt;
    const int64_t offset = current ? current->offset_ : 0;
    service.setSource(std::make_shared<Driver_Clock>(world, start, offset + seconds));
}

}  // namespace game
