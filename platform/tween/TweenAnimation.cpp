#include "platform/tween/TweenAnimation.h"

#include "platform/object/Object.h"
#include "platform/object/World.h"

namespace pf {

bool TweenAnimation::ensureBuilt() {
    if (tween_.valid()) return true;
    if (!build || destroyed()) return false;
    tween_ = build(world().service<Tweens>(), gameObject());
    tween_.owner(life()).autoKill(false).delay(delay).loops(loops, loopType).realTime(realTime);
    if (paused_) tween_.pause();
    return tween_.valid();
}

void TweenAnimation::onEnable() {
    if (!autoPlay || paused_) return;
    if (tween_.valid())
        tween_.play();
    else
        ensureBuilt();
}

void TweenAnimation::restart() {
    paused_ = false;
    // A fresh build already starts from the beginning.
    if (tween_.valid())
        tween_.restart();
    else
        ensureBuilt();
}

void TweenAnimation::pause() {
    paused_ = true;
    tween_.pause();
}

void TweenAnimation::play() {
    paused_ = false;
    if (!ensureBuilt()) return;
    // A finished animation stays at its end until restarted, as a paused one would.
    tween_.play();
}

bool TweenAnimation::isPlaying() const {
    return tween_.isPlaying();
}

void TweenAnimation::onDestroy() {
    tween_.kill();
}

}  // namespace pf
