// The tween engine's per-frame path, kept in one source so that the pass over the active list,
// the fast step and the value writers inline into one another:
//   helpers   the two commonest eases inline
//   values    the switch over the kinds (Tween_Kinds.h) for start values and frame values;
//             rewinds to the start values
//   stepping  callbacks at their due instants, full steps, arming, fast steps, a sequence's
//             pass (its events in time order, loops and yoyo, silent backward passes), the pass
//             over the active list
//   engine    the service: its phase hook, killAll, activeCount
// The private parts are mapped in Tween_Impl.h.
#include "platform/tween/Tween_Kinds.h"

namespace pf {

using namespace tween_parts;

namespace {

// evaluateEase with the two commonest curves inline.
inline float ease(Ease e, float t) {
    if (e == Ease::Linear) return t > 0 ? (t < 1 ? t : 1) : 0;
    if (e == Ease::OutQuad) return t > 0 ? (t < 1 ? t * (2 - t) : 1) : 0;
    return evaluateEase(e, t);
}

}  // namespace

// --- values ------------------------------------------------------------------------------------

// Reads the start values when a tween begins.
inline void Tweens::Impl::capture(uint32_t idx) {
    Hot& h = hot(idx);
    Node& n = at(idx);
    switch (kindOf(h)) {
        case Kind::None:
        case Kind::Sequence:
        case Kind::RotateArc:
        case Kind::RotateEuler:
            break;
        case Kind::Move:
            MoveTween::capture(h, n);
            break;
        case Kind::Jump:
            JumpTween::capture(h, n);
            break;
        case Kind::MoveAxis:
            MoveAxisTween::capture(h, n);
            break;
        case Kind::Rotate:
            RotateTween::capture(h, n);
            break;
        case Kind::Scale:
            ScaleTween::capture(h, n);
            break;
        case Kind::ScaleAxis:
            ScaleAxisTween::capture(h, n);
            break;
        case Kind::Value:
            ValueTween::capture(n);
            break;
    }
}

// Writes the value at loop `k` (counts only for incremental loops) and raw progress f.
inline void Tweens::Impl::write(uint32_t idx, float f, float k) {
    Hot& h = hot(idx);
    float e = ease(Ease(h.ease), f);
    bool end = k == 0 && f >= 1;
    float s = k + e;
    switch (kindOf(h)) {
        case Kind::None:
        case Kind::Sequence:
        case Kind::Rotate:
            break;
        case Kind::Move:
            MoveTween::write(h, at(idx), s, end);
            break;
        case Kind::MoveAxis:
            MoveAxisTween::write(h, at(idx), s, end);
            break;
        case Kind::Jump:
            JumpTween::write(h, at(idx), s, k, f, end);
            break;
        case Kind::RotateArc:
        case Kind::RotateEuler:
            RotateTween::write(h, s);
            break;
        case Kind::Scale:
            ScaleTween::write(h, at(idx), s, end);
            break;
        case Kind::ScaleAxis:
            ScaleAxisTween::write(h, at(idx), s, end);
            break;
        case Kind::Value:
            ValueTween::write(at(idx), s, end);
            break;
    }
}

// A single tween at time tt since it began (0..span).
inline void Tweens::Impl::applyAt(uint32_t idx, double tt, bool finished) {
    const Hot& h = hot(idx);
    if (kindOf(h) == Kind::None) return;
    double d = h.duration;
    long loop = 0;
    double frac = 1;
    if (d <= 0 || finished) {
        loop = h.loops > 0 ? h.loops - 1 : 0;
    } else {
        double p = tt / d;
        loop = tt >= 0 ? long(p) : long(std::floor(p));
        frac = p - double(loop);
        if (h.loops > 0 && loop >= h.loops) {
            loop = h.loops - 1;
            frac = 1;
        }
    }
    bool reverse = LoopType(h.loopType) == LoopType::Yoyo && (loop % 2) == 1;
    float f = float(reverse ? 1 - frac : frac);
    float k = LoopType(h.loopType) == LoopType::Incremental ? float(loop) : 0;
    write(idx, f, k);
}

void Tweens::Impl::rewind(uint32_t idx) {
    Node& n = at(idx);
    if (!ownersAlive(n)) return;
    if (kindOf(hot(idx)) == Kind::Sequence) {
        for (size_t i = n.items.size(); i-- > 0;) {
            const Item& it = n.items[i];
            if (it.node != kNone && get(it.node, it.gen)) rewind(it.node);
        }
    } else if (n.captured) {
        write(idx, 0, 0);
    }
}

// --- stepping ----------------------------------------------------------------------------------

// Runs one callback at its due instant. Gone: the node was killed (or its owner died) in it;
// Restarted: it restarted its own tween.
inline Tweens::Impl::Status Tweens::Impl::fire(uint32_t idx, std::function<void()> Node::*which,
                                               TimeKind kind, double instant) {
    Node& n = at(idx);
    uint32_t gen = n.gen, run = n.run;
    {
        Clock::EventScope scope(clock, kind, std::min(instant, clock.frameTime(kind)));
        (n.*which)();
    }
    if (n.gen != gen) return Status::Gone;
    if (!ownersAlive(n)) {
        kill(idx);
        return Status::Gone;
    }
    return n.run != run ? Status::Restarted : Status::Running;
}

// Advances a node to `lt` seconds after its slot opened (its delay counts from there);
// `origin` is the instant of that opening.
inline Tweens::Impl::Status Tweens::Impl::step(uint32_t idx, double lt, double origin, TimeKind kind) {
    Busy busy(*this, idx);
    Node& n = at(idx);
    if (!ownersAlive(n)) {
        kill(idx);
        return Status::Gone;
    }
    double t = lt - n.delay;
    if (!n.begun) {
        if (t < -kTimeEpsilon) return Status::Waiting;
        n.begun = true;
        if (!n.captured) {
            capture(idx);
            n.captured = true;
        }
        if (n.onStart) {
            Status s = fire(idx, &Node::onStart, kind, origin + n.delay);
            if (s != Status::Running) return s;
        }
    }
    double span = spanOf(idx);
    bool finished = t >= span - kTimeEpsilon;
    double tt = finished ? span : std::max(t, 0.0);
    n.elapsed = tt;
    if (kindOf(hot(idx)) == Kind::Sequence) {
        uint32_t gen = n.gen, run = n.run;
        stepSequence(idx, tt, finished, origin + n.delay, kind);
        if (n.gen != gen) return Status::Gone;
        if (n.run != run) return Status::Restarted;
    } else {
        applyAt(idx, tt, finished);
    }
    if (n.onUpdate) {
        Status s = fire(idx, &Node::onUpdate, kind, clock.frameTime(kind));
        if (s != Status::Running) return s;
    }
    if (finished) {
        n.completed = true;
        if (n.onComplete) {
            Status s = fire(idx, &Node::onComplete, kind, origin + n.delay + span);
            if (s != Status::Running) return s;
        }
        return Status::Completed;
    }
    return Status::Running;
}

// After a full step that left a top-level tween running: if nothing but its value changes
// until its end (no per-frame callback, not paused), its frames go through fastStep.
inline void Tweens::Impl::arm(uint32_t idx) {
    Node& n = at(idx);
    Hot& h = hot(idx);
    if (n.state != State::Live || n.parent != kNone || n.paused || !n.begun || n.completed || n.onUpdate)
        return;
    Kind k = kindOf(h);
    if (k == Kind::Sequence || k == Kind::Rotate || !(h.duration > 0)) return;
    h.life = nullptr;
    h.owners = 0;
    if (n.objLife) {
        h.life = n.objLife.get();
        h.owners = !n.owners.empty();
    } else if (n.owners.size() == 1) {
        h.life = n.owners.front().get();
    } else {
        h.owners = !n.owners.empty();
    }
    h.start = n.origin + n.delay;
    h.armed = 1;
}

// One frame of an armed tween: its owners still alive and its end not reached, only the
// value is written. False: the frame needs the full step. An entry left by a killed tween
// cannot find a later tween of its slot armed: the list drops it at the end of the first
// pass that runs after (or during) the kill, and the newcomer, listed behind it, is armed
// only at its own entry, in that pass at the earliest.
inline bool Tweens::Impl::fastStep(uint32_t idx) {
    Hot& h = hot(idx);
    if (!h.armed) return false;
    if (h.life && !h.life->alive) return false;
    if (h.owners && !ownersAlive(at(idx))) return false;
    double t = passTime[h.real] - h.start;
    if (h.loops >= 0 && t >= double(h.duration) * h.loops - kTimeEpsilon) return false;
    if (kindOf(h) == Kind::Value) {
        Busy busy(*this, idx);  // the setter may kill its own tween
        applyAt(idx, std::max(t, 0.0), false);
    } else {
        applyAt(idx, std::max(t, 0.0), false);
    }
    return true;
}

// Fires, in time order, every child start/end and callback of one pass up to u.
inline void Tweens::Impl::processTo(uint32_t idx, double u, double base, TimeKind kind) {
    Node& s = at(idx);
    uint32_t gen = s.gen, run = s.run;
    auto same = [&] { return s.gen == gen && s.run == run; };
    // Each pass handles one event (a child's start or end, or a callback), so the count of
    // events bounds the loop even if rounding kept a start from registering.
    for (size_t guard = 2 * s.items.size() + 1; guard-- > 0;) {
        double best = kInf;
        size_t bi = s.items.size();
        for (size_t i = 0; i < s.items.size(); ++i) {
            const Item& it = s.items[i];
            double ev;
            if (it.node == kNone) {
                if (it.fired) continue;
                ev = it.at;
            } else {
                Node* c = get(it.node, it.gen);
                if (!c || c->completed) continue;
                ev = it.at + c->delay + (c->begun ? spanOf(it.node) : 0);
            }
            if (ev <= u + kTimeEpsilon && ev < best - kTimeEpsilon) {
                best = ev;
                bi = i;
            }
        }
        if (bi == s.items.size()) break;
        Item& it = s.items[bi];
        if (it.node == kNone) {
            it.fired = true;
            if (it.fn) {
                Clock::EventScope scope(clock, kind, std::min(base + it.at, clock.frameTime(kind)));
                it.fn();
            }
        } else {
            step(it.node, best - it.at, base + it.at, kind);
        }
        if (!same()) return;
    }
    for (size_t i = 0; i < s.items.size(); ++i) {
        const Item& it = s.items[i];
        if (it.node == kNone) continue;
        Node* c = get(it.node, it.gen);
        if (!c || !c->begun || c->completed) continue;
        step(it.node, u - it.at, base + it.at, kind);
        if (!same()) return;
    }
}

// Sets every child to how it stands at u, without callbacks (rewinds and backward passes).
inline void Tweens::Impl::silentGoto(uint32_t idx, double u) {
    Node& s = at(idx);
    for (size_t i = s.items.size(); i-- > 0;) {
        const Item& it = s.items[i];
        Node* c = it.node == kNone ? nullptr : get(it.node, it.gen);
        if (c && c->captured && u < it.at + c->delay - kTimeEpsilon) rewind(it.node);
    }
    for (size_t i = 0; i < s.items.size(); ++i) {
        const Item& it = s.items[i];
        Node* c = it.node == kNone ? nullptr : get(it.node, it.gen);
        if (!c || !c->captured || !ownersAlive(*c)) continue;
        double local = u - it.at - c->delay;
        if (local < -kTimeEpsilon) continue;
        double span = spanOf(it.node);
        local = std::clamp(local, 0.0, span);
        if (kindOf(hot(it.node)) == Kind::Sequence)
            silentGoto(it.node, std::min(local, c->seqEnd));
        else
            applyAt(it.node, local, local >= span - kTimeEpsilon);
    }
}

inline void Tweens::Impl::stepSequence(uint32_t idx, double tt, bool finished, double base, TimeKind kind) {
    Node& s = at(idx);
    uint32_t gen = s.gen, run = s.run;
    double D = s.seqEnd;
    if (D <= kTimeEpsilon) {
        processTo(idx, D, base, kind);
        return;
    }
    long loop;
    double u;
    if (finished && hot(idx).loops > 0) {
        loop = hot(idx).loops - 1;
        u = D;
    } else {
        loop = long(std::floor(tt / D));
        u = tt - double(loop) * D;
    }
    auto remap = [&](double x) {
        Ease ease = Ease(hot(idx).ease);
        return ease == Ease::Linear ? x : D * double(evaluateEase(ease, float(x / D)));
    };
    bool yoyo = LoopType(hot(idx).loopType) == LoopType::Yoyo;
    while (s.curLoop < loop) {
        // Close the pass in progress, then open the next; passes skipped whole in one
        // frame (tiny durations) are not replayed one by one.
        bool backward = yoyo && s.curLoop % 2 == 1;
        if (backward)
            silentGoto(idx, 0);
        else
            processTo(idx, D, base + double(s.curLoop) * D, kind);
        if (s.gen != gen || s.run != run) return;
        s.curLoop = loop - s.curLoop > 1 ? int(loop) : s.curLoop + 1;
        if (!yoyo) rewind(idx);
        if (!yoyo || s.curLoop % 2 == 0) resetChildren(idx);
    }
    bool backward = yoyo && s.curLoop % 2 == 1;
    if (backward)
        silentGoto(idx, remap(D - u));
    else
        processTo(idx, remap(u), base + double(s.curLoop) * D, kind);
}

inline void Tweens::Impl::stepTop(uint32_t idx) {
    Busy busy(*this, idx);
    Node& n = at(idx);
    uint32_t gen = n.gen;
    double now = clock.frameTime(timeOf(hot(idx)));
    Status st = step(idx, now - n.origin, n.origin, timeOf(hot(idx)));
    if (n.gen != gen) return;
    if (st == Status::Running) arm(idx);
    if (st != Status::Completed) return;
    if (n.autoKill)
        kill(idx);
    else
        n.state = State::Done;
    stale = true;
}

void Tweens::Impl::completeNow(uint32_t idx) {
    Busy busy(*this, idx);
    Node& n = at(idx);
    uint32_t gen = n.gen;
    if (!ownersAlive(n)) {
        kill(idx);
        return;
    }
    TimeKind kind = TimeKind::Game;
    for (uint32_t p = n.parent; p != kNone; p = at(p).parent) kind = timeOf(hot(p));
    if (n.parent == kNone) kind = timeOf(hot(idx));
    double now = clock.now(kind);
    if (!n.captured) {
        capture(idx);
        n.captured = true;
    }
    n.begun = true;
    if (kindOf(hot(idx)) == Kind::Sequence) {
        processTo(idx, n.seqEnd, now - n.seqEnd, kind);
        if (n.gen != gen) return;
    } else {
        double span = spanOf(idx);
        applyAt(idx, std::isfinite(span) ? span : double(hot(idx).duration), true);
    }
    n.completed = true;
    if (n.onComplete) fire(idx, &Node::onComplete, kind, now);
}

inline void Tweens::Impl::advanceAll() {
    if (advancing) return;
    advancing = true;
    // Index loop: tweens created by callbacks are appended and advanced in this same pass.
    passTime[0] = clock.frameTime(TimeKind::Game);
    passTime[1] = clock.frameTime(TimeKind::Real);
    for (size_t i = 0; i < active.size(); ++i) {
        Entry e = active[i];
        if (fastStep(e.idx)) continue;
        Node& n = at(e.idx);
        if (n.gen != e.gen || n.state != State::Live || n.parent != kNone || n.paused) continue;
        stepTop(e.idx);
    }
    if (!stale) {
        advancing = false;
        return;
    }
    stale = false;
    // Compact in place: keep live top-level entries once each (restarts may have added twins).
    ++pass;
    size_t w = 0;
    for (const Entry& e : active) {
        Node& n = at(e.idx);
        if (n.gen != e.gen || n.mark == pass) continue;
        n.mark = pass;
        n.inActive = n.state == State::Live && n.parent == kNone;
        if (n.inActive) active[w++] = e;
    }
    active.resize(w);
    advancing = false;
}

// --- engine -----------------------------------------------------------------------------------

Tweens::Tweens(World& world) : world_(world), impl_(std::make_unique<Impl>(world)) {
    world_.addPhaseHook(Phase::Tween, [this] { advance(); });
}

Tweens::~Tweens() = default;

int Tweens::killAll(Object& o, bool complete) {
    auto& im = *impl_;
    int killed = 0;
    uint32_t end = im.count;
    for (uint32_t i = 0; i < end; ++i) {
        Node& n = im.at(i);
        if (n.state == State::Free || im.hot(i).obj != &o || n.objLife != o.life()) continue;
        TweenHandle(this, i, n.gen).kill(complete);
        ++killed;
    }
    return killed;
}

int Tweens::activeCount() const {
    int c = 0;
    for (uint32_t i = 0; i < impl_->count; ++i) {
        const Node& n = impl_->at(i);
        if (n.state == State::Live && n.parent == kNone) ++c;
    }
    return c;
}

void Tweens::advance() {
    impl_->advanceAll();
}

}  // namespace pf
