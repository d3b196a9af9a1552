/*
 * Holds the clock that supplies the current time, using the device's whenever no source is given.
 */
#include "platform/clock/WallClockService.h"

namespace pf {

WallClockService::WallClockService(World&) : source_(std::make_shared<SystemWallClock>()) {}

void WallClockService::setSource(std::shared_ptr<WallClock> source) {
    source_ = source ? std::move(source) : std::make_shared<SystemWallClock>();
}

}  // namespace pf
