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
constexpr double kHalfPi = 1.57079632679489661923;

// Rotate is a rotation not yet started; once it reads its start angles it becomes RotateArc
// (turning about one Euler axis: a slerp about a fixed axis) or RotateEuler (several axes at
// once: each angle moves on its own, as the angles were asked for).
enum class Kind : uint8_t {
    None,
    Move,
    MoveAxis,
    Jump,
    Rotate,
    RotateArc,
    RotateEuler,
    Scale,
    ScaleAxis,
    Value,
    Sequence
};
enum class State : uint8_t { Free, Live, Done };
enum class Status { Waiting, Running, Completed, Gone, Restarted };

// An Euler delta smaller than this (degrees) is decomposition noise, not a turn about that axis.
constexpr float kNoTurn = 1e-3f;

float wrap180(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

double sanitize(double seconds) {
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

// Sine and cosine of x radians to within 4e-7, without a library call: the quadrant is taken
// out and short series run on the rest, within [-pi/4, pi/4].
void sinCos(double x, float& s, float& c) {
    if (!(std::fabs(x) < 1e6)) {
        s = float(std::sin(x));
        c = float(std::cos(x));
        return;
    }
    constexpr double kTwoOverPi = 0.63661977236758134308;
    int64_t q = int64_t(x * kTwoOverPi + (x < 0 ? -0.5 : 0.5));
    double r = x - double(q) * kHalfPi;
    double r2 = r * r;
    constexpr double s3 = -1.0 / 6, s5 = 1.0 / 120, s7 = -1.0 / 5040;
    constexpr double c4 = 1.0 / 24, c6 = -1.0 / 720, c8 = 1.0 / 40320;
    double sr = r * (1 + r2 * (s3 + r2 * (s5 + r2 * s7)));
    double cr = 1 + r2 * (-0.5 + r2 * (c4 + r2 * (c6 + r2 * c8)));
    switch (q & 3) {
        case 0:
            s = float(sr), c = float(cr);
            break;
        case 1:
            s = float(cr), c = float(-sr);
            break;
        case 2:
            s = float(-sr), c = float(-cr);
            break;
        default:
            s = float(-cr), c = float(sr);
            break;
    }
}

// evaluateEase with the two commonest curves inline.
inline float ease(Ease e, float t) {
    if (e == Ease::Linear) return t > 0 ? (t < 1 ? t : 1) : 0;
    if (e == Ease::OutQuad) return t > 0 ? (t < 1 ? t * (2 - t) : 1) : 0;
    return evaluateEase(e, t);
}

// The rotation of Euler angles in degrees, composed as Transform composes them (y, then x, then z).
glm::quat eulerQuat(float x, float y, float z) {
    constexpr double kHalfRadian = 3.14159265358979323846 / 360;
    float sx, cx, sy, cy, sz, cz;
    sinCos(x * kHalfRadian, sx, cx);
    sinCos(y * kHalfRadian, sy, cy);
    sinCos(z * kHalfRadian, sz, cz);
    return glm::quat(cy, 0, sy, 0) * glm::quat(cx, sx, 0, 0) * glm::quat(cz, 0, 0, sz);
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

    // What a frame reads of a running tween, in one cache line. Everything else (callbacks,
    // owners, sequence items, end values and bookkeeping) is in Node, read on the frames where
    // something happens: the start, the end, a callback, a pause.
    struct alignas(64) Hot {
        double start = 0;                 // when it began, after its delay (valid while armed)
        float duration = 0;               // one loop, seconds
        int32_t loops = 1;                // -1: forever
        Object* obj = nullptr;            // the target of object tweens
        const LifeToken* life = nullptr;  // checked each armed frame; held by the node
        // Start values and changes, by kind: from.xyz / delta.xyz for moves, jumps (a[3]: the
        // height) and scales; a[0] / b[0] for one axis; for RotateArc the start quaternion
        // (w, x, y, z) and the turn axis times the half angle in radians; for RotateEuler the
        // start angles and their changes in degrees. Value tweens keep theirs in the node.
        float a[4] = {0, 0, 0, 0};
        float b[3] = {0, 0, 0};
        uint8_t kind : 4 = 0;
        uint8_t ease : 4 = 0;
        uint8_t loopType : 2 = 0;
        uint8_t axis : 2 = 0;
        uint8_t local : 1 = 0;
        uint8_t real : 1 = 0;    // runs on the real clock
        uint8_t armed : 1 = 0;   // running, top level, unpaused, no per-frame callback: see fastStep
        uint8_t owners : 1 = 0;  // armed with owners beyond `life` to check
        uint16_t jumps = 1;
    };
    static_assert(sizeof(Hot) <= 64, "a running tween's per-frame data must fit one cache line");

    struct Node {
        uint32_t gen = 1;
        uint32_t run = 0;  // bumped by restart, so a callback that restarts its own tween is seen
        State state = State::Free;
        RotateMode mode = RotateMode::Fast;
        Life objLife;  // the object's token; the object is touched only while it reads alive
        std::vector<Life> owners;
        glm::vec4 to{0};
        glm::vec4 valueFrom{0}, valueDelta{0};  // Value tweens
        std::function<glm::vec4()> get;
        std::function<void(glm::vec4)> set;
        double delay = 0;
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

    struct Chunk {
        Hot hot[kChunkSize];
        Node node[kChunkSize];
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
    std::vector<std::unique_ptr<Chunk>> chunks;
    uint32_t count = 0;
    std::vector<uint32_t> freeList;
    std::vector<Entry> active;
    uint32_t pass = 0;
    bool advancing = false;
    // Set when an entry of `active` may have to go (a tween ended, was killed, joined a
    // sequence or was listed twice): only then is the list compacted.
    bool stale = false;
    double passTime[2] = {0, 0};  // frame instants (game, real) of the last advance

    Node& at(uint32_t i) { return chunks[i >> kChunkBits]->node[i & (kChunkSize - 1)]; }
    Hot& hot(uint32_t i) { return chunks[i >> kChunkBits]->hot[i & (kChunkSize - 1)]; }
    static Kind kindOf(const Hot& h) { return Kind(h.kind); }
    static TimeKind timeOf(const Hot& h) { return h.real ? TimeKind::Real : TimeKind::Game; }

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
            if (count == chunks.size() * kChunkSize) chunks.push_back(std::make_unique<Chunk>());
            idx = count++;
        }
        Hot& h = hot(idx);
        h = Hot{};
        h.kind = uint8_t(kind);
        h.ease = uint8_t(kind == Kind::Sequence || kind == Kind::Jump || kind == Kind::None ? Ease::Linear
                                                                                            : kDefaultEase);
        h.obj = o;
        Node& n = at(idx);
        n.run = 0;
        n.state = State::Live;
        if (o) n.objLife = o->life();
        n.mode = RotateMode::Fast;
        n.to = n.valueFrom = n.valueDelta = glm::vec4(0);
        n.delay = 0;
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

    // Back to full steps for an armed tween (something about it changes); keeps elapsed().
    void disarm(uint32_t idx) {
        Hot& h = hot(idx);
        if (!h.armed) return;
        h.armed = 0;
        at(idx).elapsed = std::max(0.0, passTime[h.real] - h.start);
    }

    void kill(uint32_t idx) {
        Node& n = at(idx);
        if (n.state == State::Free) return;
        disarm(idx);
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
        hot(idx).obj = nullptr;
        freeList.push_back(idx);
    }

    bool ownersAlive(const Node& n) const {
        if (n.objLife && !n.objLife->alive) return false;
        for (const Life& l : n.owners)
            if (!l->alive) return false;
        return true;
    }

    double spanOf(uint32_t idx) {
        const Hot& h = hot(idx);
        double one = kindOf(h) == Kind::Sequence ? at(idx).seqEnd : double(h.duration);
        if (h.loops < 0) return one > 0 ? kInf : 0;
        return one * h.loops;
    }

    // --- values -------------------------------------------------------------------------------

    static glm::vec3 position(const Hot& h) {
        return h.local ? h.obj->transform().localPosition() : h.obj->transform().position();
    }
    static void setPosition(const Hot& h, const glm::vec3& p) {
        if (h.local)
            h.obj->transform().setLocalPosition(p);
        else
            h.obj->transform().setPosition(p);
    }
    static void setFromTo(Hot& h, const glm::vec3& from, const glm::vec3& to) {
        for (int i = 0; i < 3; ++i) {
            h.a[i] = from[i];
            h.b[i] = to[i] - from[i];
        }
    }

    // Reads the start values when a tween begins.
    void capture(uint32_t idx) {
        Hot& h = hot(idx);
        Node& n = at(idx);
        switch (kindOf(h)) {
            case Kind::None:
            case Kind::Sequence:
            case Kind::RotateArc:
            case Kind::RotateEuler:
                break;
            case Kind::Move:
            case Kind::Jump:
                setFromTo(h, position(h), glm::vec3(n.to));
                break;
            case Kind::MoveAxis:
                h.a[0] = position(h)[h.axis];
                h.b[0] = n.to.x - h.a[0];
                break;
            case Kind::Rotate:
                captureRotation(h, n);
                break;
            case Kind::Scale:
                setFromTo(h, h.obj->transform().localScale(), glm::vec3(n.to));
                break;
            case Kind::ScaleAxis:
                h.a[0] = h.obj->transform().localScale()[h.axis];
                h.b[0] = n.to.x - h.a[0];
                break;
            case Kind::Value:
                n.valueFrom = n.get ? n.get() : n.to;
                n.valueDelta = n.to - n.valueFrom;
                break;
        }
    }

    // The angles run from the start angles to the asked ones (each the shortest way in Fast
    // mode). When only one angle changes, that path is a turn about one fixed axis by the
    // angle's change, however large: it is kept as the start quaternion and that axis, and each
    // frame turns the start by the eased share of the angle (a slerp that can go past half a
    // turn, so full and long-way turns stay what they were asked to be).
    static void captureRotation(Hot& h, const Node& n) {
        const Transform& tr = h.obj->transform();
        glm::vec3 from = h.local ? tr.localEulerAngles() : tr.eulerAngles();
        glm::vec3 d = glm::vec3(n.to) - from;
        if (n.mode == RotateMode::Fast)
            for (int i = 0; i < 3; ++i) d[i] = wrap180(d[i]);
        int turning = 0, axis = 1;
        for (int i = 0; i < 3; ++i)
            if (std::fabs(d[i]) > kNoTurn) {
                ++turning;
                axis = i;
            }
        if (turning > 1) {
            h.kind = uint8_t(Kind::RotateEuler);
            setFromTo(h, from, from + d);
            return;
        }
        // Transform composes y, then x, then z: a turn of y turns the whole start rotation
        // about the parent's y; one of x, the start's x before its z turn; one of z, its own z.
        glm::quat q0 = quatFromEuler(from);
        glm::vec3 ax;
        if (axis == 1)
            ax = glm::inverse(q0) * glm::vec3(0, 1, 0);
        else if (axis == 0)
            ax = glm::angleAxis(-glm::radians(from.z), glm::vec3(0, 0, 1)) * glm::vec3(1, 0, 0);
        else
            ax = glm::vec3(0, 0, 1);
        ax = glm::normalize(ax) * (glm::radians(d[axis]) * 0.5f);
        h.kind = uint8_t(Kind::RotateArc);
        h.a[0] = q0.w, h.a[1] = q0.x, h.a[2] = q0.y, h.a[3] = q0.z;
        for (int i = 0; i < 3; ++i) h.b[i] = ax[i];
    }

    // The start rotation turned by s times the whole turn about the fixed axis.
    static glm::quat arcAt(const Hot& h, float s) {
        glm::quat q0(h.a[0], h.a[1], h.a[2], h.a[3]);
        glm::vec3 v(h.b[0], h.b[1], h.b[2]);
        float half = glm::length(v);
        if (!(half > 0)) return q0;
        float sn, cs;
        sinCos(double(half) * s, sn, cs);
        glm::vec3 u = v * (sn / half);
        return q0 * glm::quat(cs, u.x, u.y, u.z);
    }

    static float arc(const Hot& h, float f) {
        if (f <= 0 || f >= 1 || h.jumps == 0) return 0;
        float s = f * float(h.jumps);
        float seg = s - std::floor(s);
        if (seg < 0.5f) return h.a[3] * evaluateEase(Ease::OutQuad, seg * 2);
        return h.a[3] * (1 - evaluateEase(Ease::InQuad, (seg - 0.5f) * 2));
    }

    // Writes the value at loop `k` (counts only for incremental loops) and raw progress f.
    void write(uint32_t idx, float f, float k) {
        Hot& h = hot(idx);
        float e = ease(Ease(h.ease), f);
        bool end = k == 0 && f >= 1;
        float s = k + e;
        auto lerp3 = [&](float t) {
            return glm::vec3(h.a[0], h.a[1], h.a[2]) + glm::vec3(h.b[0], h.b[1], h.b[2]) * t;
        };
        switch (kindOf(h)) {
            case Kind::None:
            case Kind::Sequence:
            case Kind::Rotate:
                break;
            case Kind::Move:
                setPosition(h, end ? glm::vec3(at(idx).to) : lerp3(s));
                break;
            case Kind::MoveAxis: {
                glm::vec3 p = position(h);
                p[h.axis] = end ? at(idx).to.x : h.a[0] + h.b[0] * s;
                setPosition(h, p);
                break;
            }
            case Kind::Jump: {
                glm::vec3 v = end ? glm::vec3(at(idx).to) : lerp3(s);
                float linY = end ? v.y : h.a[1] + h.b[1] * (k + f);
                setPosition(h, glm::vec3(v.x, linY + arc(h, f), v.z));
                break;
            }
            case Kind::RotateArc:
            case Kind::RotateEuler: {
                glm::quat q;
                if (kindOf(h) == Kind::RotateArc) {
                    q = arcAt(h, s);
                } else {
                    glm::vec3 v = lerp3(s);
                    q = eulerQuat(v.x, v.y, v.z);
                }
                if (h.local)
                    h.obj->transform().setLocalRotation(q);
                else
                    h.obj->transform().setRotation(q);
                break;
            }
            case Kind::Scale:
                h.obj->transform().setLocalScale(end ? glm::vec3(at(idx).to) : lerp3(s));
                break;
            case Kind::ScaleAxis: {
                glm::vec3 sc = h.obj->transform().localScale();
                sc[h.axis] = end ? at(idx).to.x : h.a[0] + h.b[0] * s;
                h.obj->transform().setLocalScale(sc);
                break;
            }
            case Kind::Value: {
                Node& n = at(idx);
                if (n.set) n.set(end ? n.to : n.valueFrom + n.valueDelta * s);
                break;
            }
        }
    }

    // A single tween at time tt since it began (0..span).
    void applyAt(uint32_t idx, double tt, bool finished) {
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
    void arm(uint32_t idx) {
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
    bool fastStep(uint32_t idx) {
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
            double span = spanOf(it.node);
            local = std::clamp(local, 0.0, span);
            if (kindOf(hot(it.node)) == Kind::Sequence)
                silentGoto(it.node, std::min(local, c->seqEnd));
            else
                applyAt(it.node, local, local >= span - kTimeEpsilon);
        }
    }

    void rewind(uint32_t idx) {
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

    void stepTop(uint32_t idx) {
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

    void completeNow(uint32_t idx) {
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

    bool isAncestor(uint32_t candidate, uint32_t of) {
        for (uint32_t p = of; p != kNone; p = at(p).parent)
            if (p == candidate) return true;
        return false;
    }

    Node* openSequence(uint32_t idx, uint32_t gen) {
        Node* s = get(idx, gen);
        if (!s || kindOf(hot(idx)) != Kind::Sequence) return nullptr;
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
        if (hot(child.index()).loops < 0) hot(child.index()).loops = 1;
        c->parent = seqIdx;
        stale = true;
        double pos = join ? s->lastStart : (atTime < 0 ? s->seqEnd : sanitize(atTime));
        s->items.push_back(Item{child.index(), child.generation(), pos, nullptr, false});
        s->lastStart = pos;
        s->seqEnd = std::max(s->seqEnd, pos + c->delay + spanOf(child.index()));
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
using Hot = Tweens::Impl::Hot;
}  // namespace

#define PF_NODE(n)                                                   \
    Node* n = engine_ ? engine_->impl().get(index_, gen_) : nullptr; \
    if (!n)

// A change to a tween: its next frame takes the full step, which sees the change.
#define PF_EDIT(n)                                                   \
    Node* n = engine_ ? engine_->impl().get(index_, gen_) : nullptr; \
    if (n) engine_->impl().disarm(index_);                           \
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
    PF_EDIT(n) return *this;
    if (!n->begun) engine_->impl().hot(index_).ease = uint8_t(e);
    return *this;
}

TweenHandle& TweenHandle::delay(float seconds) {
    PF_EDIT(n) return *this;
    if (!n->begun && n->parent == kNone) n->delay = sanitize(seconds);
    return *this;
}

TweenHandle& TweenHandle::realTime(bool on) {
    PF_EDIT(n) return *this;
    auto& im = engine_->impl();
    Hot& h = im.hot(index_);
    TimeKind kind = on ? TimeKind::Real : TimeKind::Game, was = im.timeOf(h);
    if (n->begun || n->parent != kNone || was == kind) return *this;
    n->origin = im.clock.now(kind) - (im.clock.now(was) - n->origin);
    h.real = on;
    return *this;
}

TweenHandle& TweenHandle::loops(int count, LoopType type) {
    PF_EDIT(n) return *this;
    if (n->begun || n->parent != kNone) return *this;
    Hot& h = engine_->impl().hot(index_);
    h.loops = count < 0 ? -1 : std::max(count, 1);
    h.loopType = uint8_t(type);
    return *this;
}

TweenHandle& TweenHandle::owner(const Life& life) {
    PF_EDIT(n) return *this;
    if (life) n->owners.push_back(life);
    return *this;
}

TweenHandle& TweenHandle::autoKill(bool on) {
    PF_EDIT(n) return *this;
    n->autoKill = on;
    if (on && n->state == State::Done) engine_->impl().kill(index_);
    return *this;
}

TweenHandle& TweenHandle::onStart(std::function<void()> fn) {
    PF_EDIT(n) return *this;
    n->onStart = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::onUpdate(std::function<void()> fn) {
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
    if (im.get(index_, gen_)) im.kill(index_);
}

void TweenHandle::pause() {
    PF_EDIT(n) return;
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
    Hot& h = im.hot(idx);                       \
    h.duration = float(sanitize(dur))

TweenHandle Tweens::move(Object& o, glm::vec3 to, float duration) {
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
    h.a[3] = std::isfinite(height) ? height : 0;
    h.jumps = uint16_t(std::clamp(jumps, 1, 65535));
    return makeHandle(this, idx);
}

TweenHandle Tweens::jumpLocal(Object& o, glm::vec3 to, float height, int jumps, float duration) {
    TweenHandle h = jump(o, to, height, jumps, duration);
    impl_->hot(h.index()).local = true;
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
