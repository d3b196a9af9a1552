#pragma once
// The tweening engine. Every animation of the game goes through it.
//
//   auto& tw = world.service<pf::Tweens>();
//   tw.jump(chip, target, 1.0f, 1, 0.25f).delay(0.1f).onStart([&] { playSound(); })
//     .onComplete([&] { landed(); });
//   auto seq = tw.sequence();
//   seq.append(tw.moveY(obj, 2, 0.3f)).join(tw.scale(obj, glm::vec3(0), 0.3f)).appendCallback(done);
//
// Rules:
// - Default ease of a single tween: kDefaultEase (ease-out quadratic). A sequence runs linearly
//   over its children's timeline; each child keeps its own ease.
// - A tween bound to an object (every tween made from an Object&, or with an owner Life) stops
//   silently, running no callback, once that owner is destroyed.
// - A tween starts at Clock::now() of the moment it is created (inside a timer or tween
//   callback that is the callback's due instant), so chains do not drift by a frame per link.
// - onStart fires when the tween actually begins (after its delay); onComplete once at the end.
// - Times run on the game clock unless .realTime() is asked for.
// - Handles are weak: a handle to a finished or killed tween is inert.
// - A tween or sequence that ends inside a frame runs onComplete at its exact end instant
//   (Clock::now() reads that instant), and what it starts there is advanced in the same pass.
// - Inside a sequence a child keeps its own delay and ease; its start value is read when the
//   child actually begins. A child whose object dies goes quiet; the sequence carries on
//   (bind the sequence with .owner() to make it die too). Set a child's delay and loops before
//   appending it; infinite loops count as one inside a sequence.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>

#include "platform/object/World.h"

namespace pf {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    OutBack,
    InBack,
    OutSine,
    InSine,
    InOutSine,
    OutBounce,
    OutElastic
};
inline constexpr Ease kDefaultEase = Ease::OutQuad;
float evaluateEase(Ease e, float t);

// Fast: the shortest way (at most 180 degrees per axis). FastBeyond360: the literal difference.
enum class RotateMode { Fast, FastBeyond360 };
enum class LoopType { Restart, Yoyo, Incremental };

class Tweens;

// A weak handle to a running tween or sequence. Setters are chainable. ease, delay, loops and
// realTime take effect only before the tween has begun, and delay, loops and realTime not on a
// tween already placed in a sequence; callbacks and owners can be set at any time.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(Tweens* engine, uint32_t index, uint32_t generation)
        : engine_(engine), index_(index), gen_(generation) {}

    bool isActive() const;   // created, not yet completed or killed
    bool isPlaying() const;  // active and not paused (also while waiting out its delay)
    // Not killed: a finished tween kept with autoKill(false) is still valid (can restart).
    bool valid() const;
    explicit operator bool() const { return isActive(); }

    TweenHandle& ease(Ease e);
    TweenHandle& delay(float seconds);
    TweenHandle& realTime(bool on = true);
    TweenHandle& loops(int count, LoopType type = LoopType::Restart);  // -1: forever
    TweenHandle& owner(const Life& life);                              // dies with this owner too
    // With false the tween stays after completing (isActive() reads false) so that restart()
    // can replay it from its original start values; kill() frees it.
    TweenHandle& autoKill(bool on);
    TweenHandle& onStart(std::function<void()> fn);
    TweenHandle& onUpdate(std::function<void()> fn);
    TweenHandle& onComplete(std::function<void()> fn);
    // Kills without callbacks; with complete = true it first jumps to the end and runs onComplete.
    void kill(bool complete = false);
    // Top-level tweens and sequences only (a sequence drives its children).
    void pause();
    void play();
    // Rewinds to the start values first read and plays again from now, delay included;
    // onStart fires again.
    void restart();
    float duration() const;  // delay excluded, one loop
    float elapsed() const;   // since it began (after its delay), loops included

    // For sequences (valid on a handle made by Tweens::sequence()).
    TweenHandle& append(TweenHandle child);
    // Timeline: append places at the current end; join at the start of the last item
    // placed (appended, joined, inserted or interval); insert at an absolute position;
    // prependInterval shifts everything already placed later by its length. Events falling in
    // one frame (child starts and ends, callbacks) run in time order, ties in placing order.
    // A sequence cannot change once it has begun.
    TweenHandle& join(TweenHandle child);
    TweenHandle& insert(float at, TweenHandle child);
    TweenHandle& appendInterval(float seconds);
    TweenHandle& prependInterval(float seconds);
    TweenHandle& appendCallback(std::function<void()> fn);
    TweenHandle& insertCallback(float at, std::function<void()> fn);

    uint32_t index() const { return index_; }
    uint32_t generation() const { return gen_; }

private:
    Tweens* engine_ = nullptr;
    uint32_t index_ = 0;
    uint32_t gen_ = 0;
};

// The engine service. Pooled: steady frames with running tweens allocate nothing.
class Tweens : public Service {
public:
    explicit Tweens(World& world);
    ~Tweens() override;

    // Moves (world space unless named local).
    TweenHandle move(Object& o, glm::vec3 to, float duration);
    TweenHandle moveLocal(Object& o, glm::vec3 to, float duration);
    TweenHandle moveX(Object& o, float to, float duration);
    TweenHandle moveY(Object& o, float to, float duration);
    TweenHandle moveZ(Object& o, float to, float duration);
    TweenHandle moveLocalX(Object& o, float to, float duration);
    TweenHandle moveLocalY(Object& o, float to, float duration);
    TweenHandle moveLocalZ(Object& o, float to, float duration);
    // x and z move linearly over the whole duration; y rises by `height` and falls back once
    // per jump (ease-out up, ease-in down), ending exactly on the target. The tween's ease
    // applies to the horizontal progress (default: linear for jumps). 1 to 65535 jumps.
    TweenHandle jump(Object& o, glm::vec3 to, float height, int jumps, float duration);
    TweenHandle jumpLocal(Object& o, glm::vec3 to, float height, int jumps, float duration);
    // Rotations to Euler angles in degrees.
    TweenHandle rotate(Object& o, glm::vec3 toEuler, float duration, RotateMode mode = RotateMode::Fast);
    TweenHandle rotateLocal(Object& o, glm::vec3 toEuler, float duration, RotateMode mode = RotateMode::Fast);
    TweenHandle scale(Object& o, glm::vec3 to, float duration);
    TweenHandle scale(Object& o, float to, float duration) { return scale(o, glm::vec3(to), duration); }
    TweenHandle scaleX(Object& o, float to, float duration);
    TweenHandle scaleY(Object& o, float to, float duration);
    TweenHandle scaleZ(Object& o, float to, float duration);
    // Value tweens through getter and setter (fill amounts, counters, colours). The start value
    // is read from the getter when the tween begins; ints are rounded to the nearest.
    TweenHandle floatTo(const Life& owner, std::function<float()> get, std::function<void(float)> set,
                        float to, float duration);
    TweenHandle intTo(const Life& owner, std::function<int()> get, std::function<void(int)> set, int to,
                      float duration);
    TweenHandle vec4To(const Life& owner, std::function<glm::vec4()> get, std::function<void(glm::vec4)> set,
                       glm::vec4 to, float duration);
    // A pure delay with a completion callback.
    TweenHandle delayedCall(const Life& owner, float seconds, std::function<void()> fn);
    TweenHandle sequence();

    // Kills every tween bound to this object (not its children), sequence children included.
    // Returns how many.
    int killAll(Object& o, bool complete = false);
    int activeCount() const;

    // Advances every tween to the current frame instant (called in the Tween phase).
    void advance();

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    World& world_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pf
