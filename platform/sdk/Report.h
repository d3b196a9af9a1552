#pragma once
#include <functional>

#include "platform/object/World.h"

namespace pf::sdk {

// How the stand-ins answer: after `delay` real seconds, from the network's side, handed to the
// main thread through the world's queue, as a phone SDK reporting from its own thread must be.
// The answer comes at the start of the frame after the delay ran out; nothing runs once the
// owner has died. The id cancels the wait.
inline Scheduler::Id reportLater(World& world, const Life& owner, double delay, std::function<void()> fn) {
    std::weak_ptr<LifeToken> weak = owner;
    return world.scheduler().after(
        owner, delay,
        [&world, weak, fn = std::move(fn)]() mutable {
            if (auto o = weak.lock()) world.mainThread().post(o, std::move(fn));
        },
        TimeKind::Real);
}

}  // namespace pf::sdk
