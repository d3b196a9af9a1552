#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/object/Object.h"

namespace pf {

namespace {

constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
constexpr uint32_t kChunkBits = 8;
constexpr uint32_t kChunkSize = 1u << kChunkBits;
constexpr double kInf = std::numeric_limits<double>::infinity();

enum class Kind : uint8_t { None, Move, MoveAxis, Jump, Rotate, Scale, ScaleAxis, Value, Sequence };
enum class State : uint8_t { Free, Live, Done };
enum class Status { Waiting, Running, Completed, Gone, Restarted };

float wrap180(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

double sanitize(double seconds) {
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

}  // namespace

struct Tweens::Impl {
    struct Item {
        uint32_t node = kNone;  // kNone: a callback item
        uint32_t gen = 0;
        double at = 0;
        std::function<void()> fn;
        bool fired = false;
    };

    struct Node {
        uint32_t gen = 1;
        uint32_t run = 0;  // bumped by restart, so a callback that restarts its own tween is seen
        State state = State::Free;
        Kind kind = Kind::None;
        bool local = false;
        int8_t axis = -1;
        Object* obj = nullptr;
        Life objLife;  // the object's token; obj is touched only while it reads alive
        std::vector<Life> owners;
        glm::vec4 from{0}, to{0}, delta{0};
        float height = 0;
        int jumps = 1;
        RotateMode mode = RotateMode::Fast;
        std::function<glm::vec4()> get;
        std::function<void(glm::vec4)> set;
        double duration = 0, delay = 0;
        Ease ease = kDefaultEase;
        int loops = 1;
        LoopType loopType = LoopType::Restart;
        TimeKind time = TimeKind::Game;
        bool autoKill = true;
        std::function<void()> onStart, onUpdate, onComplete;

        double origin = 0, pausedAt = 0, elapsed = 0;
        bool begun = false, captured = false, completed = false, paused = false;
        bool inActive = false, releasePending = false;
        int busy = 0;
        uint32_t mark = 0;  // last compaction pass that kept or dropped this node
        uint32_t parent = kNone;

        std::vector<Item> items;
        double seqEnd = 0, lastStart = 0;
        int curLoop = 0;
    };

    struct Entry {
        uint32_t idx, gen;
    };

    explicit Impl(World& w) : world(w), clock(w.clock()) {
        active.reserve(256);
        freeList.reserve(256);
    }

    World& world;
    Clock& clock;
    std::vector<std::unique_ptr<Node[]>> chunks;
    uint32_t count = 0;
    std::vector<uint32_t> freeList;
    std::vector<Entry> active;
    uint32_t pass = 0;
    bool advancing = false;
    // Set when an entry of `active` may have to go (a tween ended, was killed, joined a
    // sequence or was listed twice): only then is the list compacted.
    bool stale = false;

    Node& at(uint32_t i) { return chunks[i >> kChunkBits][i & (kChunkSize - 1)]; }

    Node* get(uint32_t i, uint32_t gen) {
        if (i >= count) return nullptr;
        Node& n = at(i);
        return n.gen == gen && n.state != State::Free ? &n : nullptr;
    }

    // Keeps a node's callables and children in memory while one of its callbacks runs.
    struct Busy {
        Impl& im;
        uint32_t idx;
        Busy(Impl& i, uint32_t x) : im(i), idx(x) { ++im.at(idx).busy; }
        ~Busy() {
            Node& n = im.at(idx);
            if (--n.busy == 0 && n.releasePending) im.finishRelease(idx);
        }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
    };

    uint32_t alloc(Kind kind, Object* o) {
        uint32_t idx;
        if (!freeList.empty()) {
            idx = freeList.back();
            freeList.pop_back();
        } else {
            if (count == chunks.size() * kChunkSize) chunks.push_back(std::make_unique<Node[]>(kChunkSize));
            idx = count++;
        }
        Node& n = at(idx);
        n.run = 0;
        n.state = State::Live;
        n.kind = kind;
        n.local = false;
        n.axis = -1;
        n.obj = o;
        if (o) n.objLife = o->life();
        n.from = n.to = n.delta = glm::vec4(0);
        n.height = 0;
        n.jumps = 1;
        n.mode = RotateMode::Fast;
        n.duration = n.delay = 0;
        n.ease =
            kind == Kind::Sequence || kind == Kind::Jump || kind == Kind::None ? Ease::Linear : kDefaultEase;
        n.loops = 1;
        n.loopType = LoopType::Restart;
        n.time = TimeKind::Game;
        n.autoKill = true;
        n.origin = clock.now(TimeKind::Game);
        n.pausedAt = n.elapsed = 0;
        n.begun = n.captured = n.completed = n.paused = false;
        n.releasePending = false;
        n.busy = 0;
        n.parent = kNone;
        n.seqEnd = n.lastStart = 0;
        n.curLoop = 0;
        n.inActive = true;
        active.push_back({idx, n.gen});
        return idx;
    }

    void kill(uint32_t idx) {
        Node& n = at(idx);
        if (n.state == State::Free) return;
        ++n.gen;
        n.state = State::Free;
        n.releasePending = true;
        stale = true;
        for (size_t i = 0; i < n.items.size(); ++i) {
            const Item& it = n.items[i];
            if (it.node != kNone && get(it.node, it.gen)) kill(it.node);
        }
        if (n.busy == 0) finishRelease(idx);
    }

    void finishRelease(uint32_t idx) {
        Node& n = at(idx);
        n.releasePending = false;
        n.onStart = nullptr;
        n.onUpdate = nullptr;
        n.onComplete = nullptr;
        n.get = nullptr;
        n.set = nullptr;
        n.items.clear();
        n.owners.clear();
        n.objLife.reset();
        n.obj = nullptr;
        freeList.push_back(idx);
    }

    bool ownersAlive(const Node& n) const {
        if (n.objLife && !n.objLife->alive) return false;
        for (const Life& l : n.owners)
            if (!l->alive) return false;
        return true;
    }

    double spanOf(const Node& n) const {
        double one = n.kind == Kind::Sequence ? n.seqEnd : n.duration;
        if (n.loops < 0) return one > 0 ? kInf : 0;
        return one * n.loops;
    }

    // --- values -------------------------------------------------------------------------------

    glm::vec3 position(const Node& n) const {
        return n.local ? n.obj->transform().localPosition() : n.obj->transform().position();
    }
    void setPosition(Node& n, const glm::vec3& p) {
        if (n.local)
            n.obj->transform().setLocalPosition(p);
        else
            n.obj->transform().setPosition(p);
    }

    void capture(Node& n) {
        switch (n.kind) {
            case Kind::None:
            case Kind::Sequence:
                break;
            case Kind::Move:
            case Kind::Jump:
                n.from = glm::vec4(position(n), 0);
                break;
            case Kind::MoveAxis:
                n.from = glm::vec4(position(n)[n.axis], 0, 0, 0);
                break;
            case Kind::Rotate: {
                glm::vec3 e =
                    n.local ? n.obj->transform().localEulerAngles() : n.obj->transform().eulerAngles();
                n.from = glm::vec4(e, 0);
                break;
            }
            case Kind::Scale:
                n.from = glm::vec4(n.obj->transform().localScale(), 0);
                break;
            case Kind::ScaleAxis:
                n.from = glm::vec4(n.obj->transform().localScale()[n.axis], 0, 0, 0);
                break;
            case Kind::Value:
                n.from = n.get ? n.get() : n.to;
                break;
        }
        n.delta = n.to - n.from;
        if (n.kind == Kind::Rotate && n.mode == RotateMode::Fast)
            for (int i = 0; i < 3; ++i) n.delta[i] = wrap180(n.delta[i]);
    }

    static float arc(const Node& n, float f) {
        if (f <= 0 || f >= 1 || n.jumps <= 0) return 0;
        float s = f * float(n.jumps);
        float seg = s - std::floor(s);
        if (seg < 0.5f) return n.height * evaluateEase(Ease::OutQuad, seg * 2);
        return n.height * (1 - evaluateEase(Ease::InQuad, (seg - 0.5f) * 2));
    }

    // Writes the value at loop `k` (counts only for incremental loops) and raw progress f.
    void write(Node& n, float f, float k) {
        float e = evaluateEase(n.ease, f);
        bool end = k == 0 && f >= 1;
        glm::vec4 v = end && n.kind != Kind::Rotate ? n.to : n.from + n.delta * (k + e);
        switch (n.kind) {
            case Kind::None:
            case Kind::Sequence:
                break;
            case Kind::Move:
                setPosition(n, glm::vec3(v));
                break;
            case Kind::MoveAxis: {
                glm::vec3 p = position(n);
                p[n.axis] = v.x;
                setPosition(n, p);
                break;
            }
            case Kind::Jump: {
                float linY = end ? n.to.y : n.from.y + n.delta.y * (k + f);
                setPosition(n, glm::vec3(v.x, linY + arc(n, f), v.z));
                break;
            }
            case Kind::Rotate:
                if (n.local)
                    n.obj->transform().setLocalEulerAngles(glm::vec3(v));
                else
                    n.obj->transform().setEulerAngles(glm::vec3(v));
                break;
            case Kind::Scale:
                n.obj->transform().setLocalScale(glm::vec3(v));
                break;
            case Kind::ScaleAxis: {
                glm::vec3 s = n.obj->transform().localScale();
                s[n.axis] = v.x;
                n.obj->transform().setLocalScale(s);
                break;
            }
            case Kind::Value:
                if (n.set) n.set(v);
                break;
        }
    }

    // A single tween at time tt since it began (0..span).
    void applyAt(Node& n, double tt, bool finished) {
        if (n.kind == Kind::None) return;
        double d = n.duration;
        long loop = 0;
        double frac = 1;
        if (d <= 0 || finished) {
            loop = n.loops > 0 ? n.loops - 1 : 0;
        } else {
            loop = long(std::floor(tt / d));
            frac = (tt - double(loop) * d) / d;
            if (n.loops > 0 && loop >= n.loops) {
                loop = n.loops - 1;
                frac = 1;
            }
        }
        bool reverse = n.loopType == LoopType::Yoyo && (loop % 2) == 1;
        float f = float(reverse ? 1 - frac : frac);
        float k = n.loopType == LoopType::Incremental ? float(loop) : 0;
        write(n, f, k);
    }

    // --- stepping ------------------------------------------------------------------------------

    // Runs one callback at its due instant. Gone: the node was killed (or its owner died) in it;
    // Restarted: it restarted its own tween.
    Status fire(uint32_t idx, std::function<void()> Node::*which, TimeKind kind, double instant) {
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
    Status step(uint32_t idx, double lt, double origin, TimeKind kind) {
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
                capture(n);
                n.captured = true;
            }
            if (n.onStart) {
                Status s = fire(idx, &Node::onStart, kind, origin + n.delay);
                if (s != Status::Running) return s;
            }
        }
        double span = spanOf(n);
        bool finished = t >= span - kTimeEpsilon;
        double tt = finished ? span : std::max(t, 0.0);
        n.elapsed = tt;
        if (n.kind == Kind::Sequence) {
            uint32_t gen = n.gen, run = n.run;
            stepSequence(idx, tt, finished, origin + n.delay, kind);
            if (n.gen != gen) return Status::Gone;
            if (n.run != run) return Status::Restarted;
        } else {
            applyAt(n, tt, finished);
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

    // Fires, in time order, every child start/end and callback of one pass up to u.
    void processTo(uint32_t idx, double u, double base, TimeKind kind) {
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
                    ev = it.at + c->delay + (c->begun ? spanOf(*c) : 0);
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
    void silentGoto(uint32_t idx, double u) {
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
            double span = spanOf(*c);
            local = std::clamp(local, 0.0, span);
            if (c->kind == Kind::Sequence)
                silentGoto(it.node, std::min(local, c->seqEnd));
            else
                applyAt(*c, local, local >= span - kTimeEpsilon);
        }
    }

    void rewind(uint32_t idx) {
        Node& n = at(idx);
        if (!ownersAlive(n)) return;
        if (n.kind == Kind::Sequence) {
            for (size_t i = n.items.size(); i-- > 0;) {
                const Item& it = n.items[i];
                if (it.node != kNone && get(it.node, it.gen)) rewind(it.node);
            }
        } else if (n.captured) {
            write(n, 0, 0);
        }
    }

    void resetFlags(uint32_t idx) {
        Node& n = at(idx);
        n.begun = n.completed = false;
        n.curLoop = 0;
        n.elapsed = 0;
        for (Item& it : n.items) {
            it.fired = false;
            if (it.node != kNone && get(it.node, it.gen)) resetFlags(it.node);
        }
    }

    void resetChildren(uint32_t idx) {
        Node& n = at(idx);
        for (Item& it : n.items) {
            it.fired = false;
            if (it.node != kNone && get(it.node, it.gen)) resetFlags(it.node);
        }
    }

    void stepSequence(uint32_t idx, double tt, bool finished, double base, TimeKind kind) {
        Node& s = at(idx);
        uint32_t gen = s.gen, run = s.run;
        double D = s.seqEnd;
        if (D <= kTimeEpsilon) {
            processTo(idx, D, base, kind);
            return;
        }
        long loop;
        double u;
        if (finished && s.loops > 0) {
            loop = s.loops - 1;
            u = D;
        } else {
            loop = long(std::floor(tt / D));
            u = tt - double(loop) * D;
        }
        auto remap = [&](double x) {
            return s.ease == Ease::Linear ? x : D * double(evaluateEase(s.ease, float(x / D)));
        };
        bool yoyo = s.loopType == LoopType::Yoyo;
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

    void stepTop(uint32_t idx) {
        Busy busy(*this, idx);
        Node& n = at(idx);
        uint32_t gen = n.gen;
        double now = clock.frameTime(n.time);
        Status st = step(idx, now - n.origin, n.origin, n.time);
        if (st != Status::Completed || n.gen != gen) return;
        if (n.autoKill)
            kill(idx);
        else
            n.state = State::Done;
        stale = true;
    }

    void completeNow(uint32_t idx) {
        Busy busy(*this, idx);
        Node& n = at(idx);
        uint32_t gen = n.gen;
        if (!ownersAlive(n)) {
            kill(idx);
            return;
        }
        TimeKind kind = TimeKind::Game;
        for (uint32_t p = n.parent; p != kNone; p = at(p).parent) kind = at(p).time;
        if (n.parent == kNone) kind = n.time;
        double now = clock.now(kind);
        if (!n.captured) {
            capture(n);
            n.captured = true;
        }
        n.begun = true;
        if (n.kind == Kind::Sequence) {
            processTo(idx, n.seqEnd, now - n.seqEnd, kind);
            if (n.gen != gen) return;
        } else {
            double span = spanOf(n);
            applyAt(n, std::isfinite(span) ? span : n.duration, true);
        }
        n.completed = true;
        if (n.onComplete) fire(idx, &Node::onComplete, kind, now);
    }

    void ensureActive(uint32_t idx) {
        Node& n = at(idx);
        if (n.inActive && !advancing) return;
        if (n.inActive) stale = true;  // listed twice
        n.inActive = true;
        active.push_back({idx, n.gen});
    }

    void advanceAll() {
        if (advancing) return;
        advancing = true;
        // Index loop: tweens created by callbacks are appended and advanced in this same pass.
        for (size_t i = 0; i < active.size(); ++i) {
            Entry e = active[i];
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

    bool isAncestor(uint32_t candidate, uint32_t of) {
        for (uint32_t p = of; p != kNone; p = at(p).parent)
            if (p == candidate) return true;
        return false;
    }

    Node* openSequence(uint32_t idx, uint32_t gen) {
        Node* s = get(idx, gen);
        if (!s || s->kind != Kind::Sequence) return nullptr;
        if (s->begun) {
            world.log().warning("Tween sequence already started: change ignored");
            return nullptr;
        }
        return s;
    }

    void place(uint32_t seqIdx, uint32_t seqGen, const TweenHandle& child, double atTime, bool join) {
        Node* s = openSequence(seqIdx, seqGen);
        if (!s) return;
        Node* c = get(child.index(), child.generation());
        if (!c) return;
        if (c->parent != kNone || c->begun || c->state != State::Live || isAncestor(child.index(), seqIdx)) {
            world.log().warning("Tween cannot join this sequence: it already runs or belongs to one");
            return;
        }
        if (c->loops < 0) c->loops = 1;
        c->parent = seqIdx;
        stale = true;
        double pos = join ? s->lastStart : (atTime < 0 ? s->seqEnd : sanitize(atTime));
        s->items.push_back(Item{child.index(), child.generation(), pos, nullptr, false});
        s->lastStart = pos;
        s->seqEnd = std::max(s->seqEnd, pos + c->delay + spanOf(*c));
    }

    void addCallback(uint32_t seqIdx, uint32_t seqGen, double atTime, std::function<void()> fn) {
        Node* s = openSequence(seqIdx, seqGen);
        if (!s) return;
        double pos = atTime < 0 ? s->seqEnd : sanitize(atTime);
        s->items.push_back(Item{kNone, 0, pos, std::move(fn), false});
        if (atTime < 0) s->lastStart = pos;
        s->seqEnd = std::max(s->seqEnd, pos);
    }
};

// --- handle -----------------------------------------------------------------------------------

namespace {
using Node = Tweens::Impl::Node;
}

#define PF_NODE(n)                                                   \
    Node* n = engine_ ? engine_->impl().get(index_, gen_) : nullptr; \
    if (!n)

bool TweenHandle::isActive() const {
    PF_NODE(n) return false;
    return n->state == State::Live;
}

bool TweenHandle::isPlaying() const {
    PF_NODE(n) return false;
    return n->state == State::Live && !n->paused;
}

bool TweenHandle::valid() const {
    PF_NODE(n) return false;
    return true;
}

TweenHandle& TweenHandle::ease(Ease e) {
    PF_NODE(n) return *this;
    if (!n->begun) n->ease = e;
    return *this;
}

TweenHandle& TweenHandle::delay(float seconds) {
    PF_NODE(n) return *this;
    if (!n->begun && n->parent == kNone) n->delay = sanitize(seconds);
    return *this;
}

TweenHandle& TweenHandle::realTime(bool on) {
    PF_NODE(n) return *this;
    TimeKind kind = on ? TimeKind::Real : TimeKind::Game;
    if (n->begun || n->parent != kNone || n->time == kind) return *this;
    Clock& c = engine_->impl().clock;
    n->origin = c.now(kind) - (c.now(n->time) - n->origin);
    n->time = kind;
    return *this;
}

TweenHandle& TweenHandle::loops(int count, LoopType type) {
    PF_NODE(n) return *this;
    if (n->begun || n->parent != kNone) return *this;
    n->loops = count < 0 ? -1 : std::max(count, 1);
    n->loopType = type;
    return *this;
}

TweenHandle& TweenHandle::owner(const Life& life) {
    PF_NODE(n) return *this;
    if (life) n->owners.push_back(life);
    return *this;
}

TweenHandle& TweenHandle::autoKill(bool on) {
    PF_NODE(n) return *this;
    n->autoKill = on;
    if (on && n->state == State::Done) engine_->impl().kill(index_);
    return *this;
}

TweenHandle& TweenHandle::onStart(std::function<void()> fn) {
    PF_NODE(n) return *this;
    n->onStart = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::onUpdate(std::function<void()> fn) {
    PF_NODE(n) return *this;
    n->onUpdate = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> fn) {
    PF_NODE(n) return *this;
    n->onComplete = std::move(fn);
    return *this;
}

void TweenHandle::kill(bool complete) {
    PF_NODE(n) return;
    auto& im = engine_->impl();
    if (complete && n->state == State::Live) im.completeNow(index_);
    if (im.get(index_, gen_)) im.kill(index_);
}

void TweenHandle::pause() {
    PF_NODE(n) return;
    if (n->parent != kNone || n->paused) return;
    n->paused = true;
    n->pausedAt = engine_->impl().clock.now(n->time);
}

void TweenHandle::play() {
    PF_NODE(n) return;
    if (n->parent != kNone || !n->paused) return;
    n->paused = false;
    n->origin += engine_->impl().clock.now(n->time) - n->pausedAt;
}

void TweenHandle::restart() {
    PF_NODE(n) return;
    if (n->parent != kNone) return;
    auto& im = engine_->impl();
    im.rewind(index_);
    im.resetFlags(index_);
    ++n->run;
    n->state = State::Live;
    n->paused = false;
    n->origin = im.clock.now(n->time);
    im.ensureActive(index_);
}

float TweenHandle::duration() const {
    PF_NODE(n) return 0;
    return float(n->kind == Kind::Sequence ? n->seqEnd : n->duration);
}

float TweenHandle::elapsed() const {
    PF_NODE(n) return 0;
    return float(n->elapsed);
}

TweenHandle& TweenHandle::append(TweenHandle child) {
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

// --- engine -----------------------------------------------------------------------------------

Tweens::Tweens(World& world) : world_(world), impl_(std::make_unique<Impl>(world)) {
    world_.addPhaseHook(Phase::Tween, [this] { advance(); });
}

Tweens::~Tweens() = default;

namespace {

TweenHandle makeHandle(Tweens* t, uint32_t idx) {
    return TweenHandle(t, idx, t->impl().at(idx).gen);
}

}  // namespace

#define PF_MAKE(kindv, objp, dur)               \
    auto& im = *impl_;                          \
    uint32_t idx = im.alloc(Kind::kindv, objp); \
    Node& n = im.at(idx);                       \
    n.duration = sanitize(dur)

TweenHandle Tweens::move(Object& o, glm::vec3 to, float duration) {
    PF_MAKE(Move, &o, duration);
    n.to = glm::vec4(to, 0);
    return makeHandle(this, idx);
}

TweenHandle Tweens::moveLocal(Object& o, glm::vec3 to, float duration) {
    PF_MAKE(Move, &o, duration);
    n.local = true;
    n.to = glm::vec4(to, 0);
    return makeHandle(this, idx);
}

static TweenHandle moveAxis(Tweens* t, Object& o, int axis, bool local, float to, float duration) {
    auto& im = t->impl();
    uint32_t idx = im.alloc(Kind::MoveAxis, &o);
    Node& n = im.at(idx);
    n.duration = sanitize(duration);
    n.axis = int8_t(axis);
    n.local = local;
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
    n.height = std::isfinite(height) ? height : 0;
    n.jumps = std::max(jumps, 1);
    return makeHandle(this, idx);
}

TweenHandle Tweens::jumpLocal(Object& o, glm::vec3 to, float height, int jumps, float duration) {
    TweenHandle h = jump(o, to, height, jumps, duration);
    impl_->at(h.index()).local = true;
    return h;
}

TweenHandle Tweens::rotate(Object& o, glm::vec3 toEuler, float duration, RotateMode mode) {
    PF_MAKE(Rotate, &o, duration);
    n.to = glm::vec4(toEuler, 0);
    n.mode = mode;
    return makeHandle(this, idx);
}

TweenHandle Tweens::rotateLocal(Object& o, glm::vec3 toEuler, float duration, RotateMode mode) {
    TweenHandle h = rotate(o, toEuler, duration, mode);
    impl_->at(h.index()).local = true;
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
    n.duration = sanitize(duration);
    n.axis = int8_t(axis);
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
    PF_MAKE(None, nullptr, seconds);
    if (owner) n.owners.push_back(owner);
    n.onComplete = std::move(fn);
    return makeHandle(this, idx);
}

TweenHandle Tweens::sequence() {
    auto& im = *impl_;
    uint32_t idx = im.alloc(Kind::Sequence, nullptr);
    return makeHandle(this, idx);
}

#undef PF_MAKE

int Tweens::killAll(Object& o, bool complete) {
    auto& im = *impl_;
    int killed = 0;
    uint32_t end = im.count;
    for (uint32_t i = 0; i < end; ++i) {
        Node& n = im.at(i);
        if (n.state == State::Free || n.obj != &o || n.objLife != o.life()) continue;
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
