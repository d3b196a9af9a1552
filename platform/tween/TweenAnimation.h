#pragma once
#include <functional>

#include "platform/object/Component.h"
#include "platform/tween/Tween.h"

namespace pf {

// A tween animation authored on an object in a scene (an idle bob, a pop, a pulsing target).
// The scene sets `build`, which makes the tween on this object; the animation keeps that tween
// after it finishes so that restart() replays it from the values it first started from.
//
//   auto& pop = house.addComponent<pf::TweenAnimation>();
//   pop.build = [](pf::Tweens& tw, pf::Object& o) { return tw.scale(o, 1.2f, 0.1f); };
//   pop.loops = 2; pop.loopType = pf::LoopType::Yoyo; pop.autoPlay = false;
class TweenAnimation : public Component {
public:
    std::function<TweenHandle(Tweens&, Object&)> build;
    bool autoPlay = true;  // plays when the component is enabled
    float delay = 0;       // seconds before each play from the start
    int loops = 1;         // -1: forever
    LoopType loopType = LoopType::Restart;
    bool realTime = false;

    // Replays from the start (delay included).
    void restart();
    void pause();
    void play();
    bool isPlaying() const;
    const TweenHandle& tween() const { return tween_; }

    void onEnable() override;
    void onDestroy() override;

private:
    bool ensureBuilt();

    TweenHandle tween_;
    bool paused_ = false;
};

}  // namespace pf
