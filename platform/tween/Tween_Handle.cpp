// TweenHandle, the weak handle to a tween or sequence: state queries, settings taken before
// the tween begins, owners and callbacks, kill, pause and play, restart, timeline edits of a
// sequence (each forwards to Tweens::Impl).
#include "platform/tween/Tween_Impl.h"

namespace pf {

using namespace tween_parts;

// --- handle -----------------------------------------------------------------------------------

#define PF_NODE(n)                                                   \
    Node* n = engine_ ? engine_->impl().get(index_, gen_) : nullptr; \
    if (!n)

// A change to a tween: its next frame takes the full step, which sees the change.
#define PF_EDIT(n)                                                   \
    Node* n = engine_ ? engine_->impl().get(index_, gen_) : nullptr; \
    if (n) engine_->impl().disarm(index_);                           \
    if (!n)

bool TweenHandle::isActive() const {
    // PF_NODE ends in an open if (!n), so the statement after it on the same line is the way out
    // for an inert handle.
    PF_NODE(n) return false;
    return n->state == State::Live;
}

bool TweenHandle::isPlaying() const {
    PF_NODE(n) return false;
    return n->state == State::Live && !n->paused;
}

bool TweenHandle::valid() const {
    // The lookup rejects a stale generation and a free slot but accepts State::Done, so a finished
    // tween that was kept still counts.
    PF_NODE(n) return false;
    return true;
}

TweenHandle& TweenHandle::ease(Ease e) {
    PF_EDIT(n) return *this;
    // There is no parent check, unlike in delay and loops: a child already placed in a sequence
    // may still change its ease until it begins.
    if (!n->begun) engine_->impl().hot(index_).ease = uint8_t(e);
    return *this;
}

TweenHandle& TweenHandle::delay(float seconds) {
    PF_EDIT(n) return *this;
    // sanitize turns a negative, NaN or infinite delay into 0.
    if (!n->begun && n->parent == kNone) n->delay = sanitize(seconds);
    return *this;
}

TweenHandle& TweenHandle::realTime(bool on) {
    PF_EDIT(n) return *this;
    auto& im = engine_->impl();
    Hot& h = im.hot(index_);
    TimeKind kind = on ? TimeKind::Real : TimeKind::Game, was = im.timeOf(h);
    if (n->begun || n->parent != kNone || was == kind) return *this;
    // The two clocks read differently, so the origin is moved to keep the tween's age: with origin
    // 9.5 at game time 10 and real time 100, it becomes 99.5.
    n->origin = im.clock.now(kind) - (im.clock.now(was) - n->origin);
    h.real = on;
    return *this;
}

TweenHandle& TweenHandle::loops(int count, LoopType type) {
    PF_EDIT(n) return *this;
    if (n->begun || n->parent != kNone) return *this;
    Hot& h = engine_->impl().hot(index_);
    // Any negative count means forever, and 0 is raised to 1.
    h.loops = count < 0 ? -1 : std::max(count, 1);
    h.loopType = uint8_t(type);
    return *this;
}

TweenHandle& TweenHandle::owner(const Life& life) {
    PF_EDIT(n) return *this;
    // Owners add up, and the death of one is enough to stop the tween; an empty Life is ignored.
    if (life) n->owners.push_back(life);
    return *this;
}

TweenHandle& TweenHandle::autoKill(bool on) {
    PF_EDIT(n) return *this;
    n->autoKill = on;
    // A tween that has already finished will not reach its end again, so it is freed here.
    if (on && n->state == State::Done) engine_->impl().kill(index_);
    return *this;
}

TweenHandle& TweenHandle::onStart(std::function<void()> fn) {
    PF_EDIT(n) return *this;
    n->onStart = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::onUpdate(std::function<void()> fn) {
    // The disarm in PF_EDIT matters here: an armed tween's fast frames write only the value and
    // would skip this callback.
    PF_EDIT(n) return *this;
    n->onUpdate = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> fn) {
    PF_EDIT(n) return *this;
    n->onComplete = std::move(fn);
    return *this;
}

void TweenHandle::kill(bool complete) {
    PF_EDIT(n) return;
    auto& im = engine_->impl();
    if (complete && n->state == State::Live) im.completeNow(index_);
    // completeNow runs callbacks that may free this tween, so the handle is looked up again before
    // the kill.
    if (im.get(index_, gen_)) im.kill(index_);
}

void TweenHandle::pause() {
    PF_EDIT(n) return;
    // A second pause must not overwrite pausedAt, or the time already spent paused would count as
    // played.
    if (n->parent != kNone || n->paused) return;
    n->paused = true;
    auto& im = engine_->impl();
    n->pausedAt = im.clock.now(im.timeOf(im.hot(index_)));
}

void TweenHandle::play() {
    PF_EDIT(n) return;
    if (n->parent != kNone || !n->paused) return;
    n->paused = false;
    auto& im = engine_->impl();
    // Moves the origin by the length of the pause: origin 1, paused at 3 and resumed at 5 gives
    // origin 3, so the age is still 2.
    n->origin += im.clock.now(im.timeOf(im.hot(index_))) - n->pausedAt;
}

void TweenHandle::restart() {
    PF_EDIT(n) return;
    if (n->parent != kNone) return;
    auto& im = engine_->impl();
    im.rewind(index_);
    im.resetFlags(index_);
    ++n->run;
    n->state = State::Live;
    n->paused = false;
    n->origin = im.clock.now(im.timeOf(im.hot(index_)));
    im.ensureActive(index_);
}

float TweenHandle::duration() const {
    PF_NODE(n) return 0;
    const Hot& h = engine_->impl().hot(index_);
    // A sequence's length grows in its node as items are placed; other kinds keep theirs in the
    // hot record.
    return Tweens::Impl::kindOf(h) == Kind::Sequence ? float(n->seqEnd) : h.duration;
}

float TweenHandle::elapsed() const {
    PF_NODE(n) return 0;
    auto& im = engine_->impl();
    const Hot& h = im.hot(index_);
    // An armed tween's frames leave the node alone: its elapsed time is the last frame's.
    if (h.armed) return float(std::max(0.0, im.passTime[h.real] - h.start));
    return float(n->elapsed);
}

TweenHandle& TweenHandle::append(TweenHandle child) {
    // The -1 stands for no fixed time; insert clamps its own time to 0 so that a negative one is
    // not taken for it.
    if (engine_) engine_->impl().place(index_, gen_, child, -1, false);
    return *this;
}

TweenHandle& TweenHandle::join(TweenHandle child) {
    if (engine_) engine_->impl().place(index_, gen_, child, -1, true);
    return *this;
}

TweenHandle& TweenHandle::insert(float at, TweenHandle child) {
    if (engine_) engine_->impl().place(index_, gen_, child, std::max(at, 0.0f), false);
    return *this;
}

TweenHandle& TweenHandle::appendInterval(float seconds) {
    if (!engine_) return *this;
    Node* s = engine_->impl().openSequence(index_, gen_);
    if (!s) return *this;
    // Read before the end grows, so a later join starts with the interval: an end of 0.3 plus 0.5
    // seconds gives lastStart 0.3 and seqEnd 0.8.
    s->lastStart = s->seqEnd;
    s->seqEnd += sanitize(seconds);
    return *this;
}

TweenHandle& TweenHandle::prependInterval(float seconds) {
    if (!engine_) return *this;
    Node* s = engine_->impl().openSequence(index_, gen_);
    if (!s) return *this;
    double d = sanitize(seconds);
    for (auto& it : s->items) it.at += d;
    s->seqEnd += d;
    // Moves with the items, so a later join still lines up with the last one placed.
    s->lastStart += d;
    return *this;
}

TweenHandle& TweenHandle::appendCallback(std::function<void()> fn) {
    if (engine_) engine_->impl().addCallback(index_, gen_, -1, std::move(fn));
    return *this;
}

TweenHandle& TweenHandle::insertCallback(float at, std::function<void()> fn) {
    if (engine_) engine_->impl().addCallback(index_, gen_, std::max(at, 0.0f), std::move(fn));
    return *this;
}

#undef PF_NODE

}  // namespace pf
