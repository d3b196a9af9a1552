// The makers, one per tween kind: each takes a slot from the pool and sets what its kind
// needs (the end value, the axis, local or world space, jump height and count, rotate mode,
// getter and setter, the completion callback of a delayed call).
//   moves      move, moveLocal, moveX/Y/Z, moveLocalX/Y/Z
//   jumps      jump, jumpLocal
//   rotations  rotate, rotateLocal
//   scales     scale, scaleX/Y/Z
//   values     floatTo, intTo, vec4To, delayedCall
//   sequences  sequence
#include "platform/tween/Tween_Impl.h"

namespace pf {

using namespace tween_parts;

namespace {

// The handle carries the slot's generation as well as its index. kill raises the generation, so a
// handle kept past its tween's end no longer matches, even after the slot is reused.
TweenHandle makeHandle(Tweens* t, uint32_t idx) {
    return TweenHandle(t, idx, t->impl().at(idx).gen);
}

}  // namespace

// Declares im, idx, n and h in the calling function, so it can stand only once per scope and must
// come before any field is set: alloc resets the hot record and most of the node. The references
// stay good if the pool grows, as chunks are held by pointer.
#define PF_MAKE(kindv, objp, dur)               \
    auto& im = *impl_;                          \
    uint32_t idx = im.alloc(Kind::kindv, objp); \
    Node& n = im.at(idx);                       \
    Hot& h = im.hot(idx);                       \
    h.duration = float(sanitize(dur))

TweenHandle Tweens::move(Object& o, glm::vec3 to, float duration) {
    // Only the end point is stored here. MoveTween::capture reads the start when the tween begins,
    // so the object may still move before then.
    PF_MAKE(Move, &o, duration);
    n.to = glm::vec4(to, 0);
    return makeHandle(this, idx);
}

TweenHandle Tweens::moveLocal(Object& o, glm::vec3 to, float duration) {
    PF_MAKE(Move, &o, duration);
    h.local = true;
    n.to = glm::vec4(to, 0);
    return makeHandle(this, idx);
}

// The target goes into to.x whatever the axis, because MoveAxisTween reads it there and uses
// h.axis only to pick the component of the position. moveLocalY to 5 thus stores axis 1, local
// true and to (5, 0, 0, 0). The other two components are read afresh at each write, so tweens on
// different axes can share an object.
static TweenHandle moveAxis(Tweens* t, Object& o, int axis, bool local, float to, float duration) {
    auto& im = t->impl();
    uint32_t idx = im.alloc(Kind::MoveAxis, &o);
    Node& n = im.at(idx);
    Hot& h = im.hot(idx);
    h.duration = float(sanitize(duration));
    h.axis = uint8_t(axis);
    h.local = local;
    n.to = glm::vec4(to, 0, 0, 0);
    return makeHandle(t, idx);
}

TweenHandle Tweens::moveX(Object& o, float to, float duration) {
    return moveAxis(this, o, 0, false, to, duration);
}
TweenHandle Tweens::moveY(Object& o, float to, float duration) {
    return moveAxis(this, o, 1, false, to, duration);
}
TweenHandle Tweens::moveZ(Object& o, float to, float duration) {
    return moveAxis(this, o, 2, false, to, duration);
}
TweenHandle Tweens::moveLocalX(Object& o, float to, float duration) {
    return moveAxis(this, o, 0, true, to, duration);
}
TweenHandle Tweens::moveLocalY(Object& o, float to, float duration) {
    return moveAxis(this, o, 1, true, to, duration);
}
TweenHandle Tweens::moveLocalZ(Object& o, float to, float duration) {
    return moveAxis(this, o, 2, true, to, duration);
}

TweenHandle Tweens::jump(Object& o, glm::vec3 to, float height, int jumps, float duration) {
    PF_MAKE(Jump, &o, duration);
    n.to = glm::vec4(to, 0);
    // The height can be stored this early because capture fills only a[0] to a[2]. A height that
    // is not finite becomes 0, which leaves the path without an arc.
    h.a[3] = std::isfinite(height) ? height : 0;
    // The count is kept in 16 bits: unclamped, 65536 would wrap to 0, and arc gives no height for
    // 0 jumps.
    h.jumps = uint16_t(std::clamp(jumps, 1, 65535));
    return makeHandle(this, idx);
}

TweenHandle Tweens::jumpLocal(Object& o, glm::vec3 to, float height, int jumps, float duration) {
    TweenHandle h = jump(o, to, height, jumps, duration);
    // Setting the space after jump returns is early enough, since positions are first read at
    // capture.
    impl_->hot(h.index()).local = true;
    return h;
}

TweenHandle Tweens::rotate(Object& o, glm::vec3 toEuler, float duration, RotateMode mode) {
    // Rotate is a provisional kind: RotateTween::capture replaces it with RotateArc when at most
    // one angle changes, or with RotateEuler when several do.
    PF_MAKE(Rotate, &o, duration);
    n.to = glm::vec4(toEuler, 0);
    // From 350 to 10 degrees, Fast wraps the change of -340 to +20; another mode keeps the -340.
    n.mode = mode;
    return makeHandle(this, idx);
}

TweenHandle Tweens::rotateLocal(Object& o, glm::vec3 toEuler, float duration, RotateMode mode) {
    TweenHandle h = rotate(o, toEuler, duration, mode);
    impl_->hot(h.index()).local = true;
    return h;
}

TweenHandle Tweens::scale(Object& o, glm::vec3 to, float duration) {
    PF_MAKE(Scale, &o, duration);
    n.to = glm::vec4(to, 0);
    return makeHandle(this, idx);
}

static TweenHandle scaleAxis(Tweens* t, Object& o, int axis, float to, float duration) {
    auto& im = t->impl();
    uint32_t idx = im.alloc(Kind::ScaleAxis, &o);
    Node& n = im.at(idx);
    Hot& h = im.hot(idx);
    h.duration = float(sanitize(duration));
    h.axis = uint8_t(axis);
    n.to = glm::vec4(to, 0, 0, 0);
    return makeHandle(t, idx);
}

TweenHandle Tweens::scaleX(Object& o, float to, float duration) {
    return scaleAxis(this, o, 0, to, duration);
}
TweenHandle Tweens::scaleY(Object& o, float to, float duration) {
    return scaleAxis(this, o, 1, to, duration);
}
TweenHandle Tweens::scaleZ(Object& o, float to, float duration) {
    return scaleAxis(this, o, 2, to, duration);
}

TweenHandle Tweens::floatTo(const Life& owner, std::function<float()> get, std::function<void(float)> set,
                            float to, float duration) {
    PF_MAKE(Value, nullptr, duration);
    if (owner) n.owners.push_back(owner);
    // The wrapper is made only for a real getter, since a wrapper around an empty function would
    // itself test as set and throw when called. With no getter, capture starts from the end value,
    // so the change is zero.
    if (get) n.get = [g = std::move(get)] { return glm::vec4(g(), 0, 0, 0); };
    if (set) n.set = [s = std::move(set)](glm::vec4 v) { s(v.x); };
    n.to = glm::vec4(to, 0, 0, 0);
    return makeHandle(this, idx);
}

TweenHandle Tweens::intTo(const Life& owner, std::function<int()> get, std::function<void(int)> set, int to,
                          float duration) {
    PF_MAKE(Value, nullptr, duration);
    if (owner) n.owners.push_back(owner);
    if (get) n.get = [g = std::move(get)] { return glm::vec4(float(g()), 0, 0, 0); };
    // Rounds to the nearest whole number, halves away from zero: going from 0 to 3, the halfway
    // value 1.5 is passed on as 2.
    if (set) n.set = [s = std::move(set)](glm::vec4 v) { s(int(std::lround(v.x))); };
    n.to = glm::vec4(float(to), 0, 0, 0);
    return makeHandle(this, idx);
}

TweenHandle Tweens::vec4To(const Life& owner, std::function<glm::vec4()> get,
                           std::function<void(glm::vec4)> set, glm::vec4 to, float duration) {
    PF_MAKE(Value, nullptr, duration);
    if (owner) n.owners.push_back(owner);
    n.get = std::move(get);
    n.set = std::move(set);
    n.to = to;
    return makeHandle(this, idx);
}

TweenHandle Tweens::delayedCall(const Life& owner, float seconds, std::function<void()> fn) {
    // The wait is the tween's duration, and nothing is written while it runs; the call itself is
    // the completion callback.
    PF_MAKE(None, nullptr, seconds);
    if (owner) n.owners.push_back(owner);
    n.onComplete = std::move(fn);
    return makeHandle(this, idx);
}

TweenHandle Tweens::sequence() {
    auto& im = *impl_;
    // No duration is set: the sequence's length is seqEnd, which grows as children and callbacks
    // are placed.
    uint32_t idx = im.alloc(Kind::Sequence, nullptr);
    return makeHandle(this, idx);
}

#undef PF_MAKE

}  // namespace pf
