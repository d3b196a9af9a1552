#pragma once
// The tween engine's private parts, shared by its sources:
//   Tween_Kinds.h       one small type per tween kind (moves, jumps, rotations, scales,
//                       value tweens): start values read, frame values written; inline
//   Tween.cpp           the per-frame path: the switch over the kinds, full steps, the fast
//                       steps of armed tweens, a sequence's timeline played in time order and
//                       the pass over the active list; the service
//   Tween_Pool.h        the pool, inline: slots taken and freed, kills, the active list
//   Tween_Sequence.cpp  sequences built: children and callbacks placed on a timeline; the
//                       flags reset for another pass
//   Tween_Make.cpp      the makers, one per tween kind (Tweens::move ... Tweens::sequence)
//   Tween_Handle.cpp    TweenHandle: settings, callbacks, kill, pause, restart, timeline edits
// Here: the 64-byte hot record, the node, and Tweens::Impl itself (its small lookups inline).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/object/Object.h"
#include "platform/tween/Tween.h"

namespace pf {

namespace tween_parts {

inline double sanitize(double seconds) {
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

}  // namespace tween_parts

struct Tweens::Impl {
    static constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
    static constexpr uint32_t kChunkBits = 8;
    static constexpr uint32_t kChunkSize = 1u << kChunkBits;
    static constexpr double kInf = std::numeric_limits<double>::infinity();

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
    static constexpr float kNoTurn = 1e-3f;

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

    // Back to full steps for an armed tween (something about it changes); keeps elapsed().
    void disarm(uint32_t idx) {
        Hot& h = hot(idx);
        if (!h.armed) return;
        h.armed = 0;
        at(idx).elapsed = std::max(0.0, passTime[h.real] - h.start);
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

    // The pool (Tween_Pool.h).
    inline uint32_t alloc(Kind kind, Object* o);
    inline void kill(uint32_t idx);
    inline void finishRelease(uint32_t idx);
    inline void ensureActive(uint32_t idx);

    // The per-frame path, defined in Tween.cpp. Those marked inline are called from that source
    // only, where they inline into the pass over the active list as one loop.

    // Values (Tween.cpp).
    // Reads the start values when a tween begins.
    inline void capture(uint32_t idx);
    // Writes the value at loop `k` (counts only for incremental loops) and raw progress f.
    inline void write(uint32_t idx, float f, float k);
    // A single tween at time tt since it began (0..span).
    inline void applyAt(uint32_t idx, double tt, bool finished);
    void rewind(uint32_t idx);

    // Stepping (Tween.cpp).
    // Runs one callback at its due instant. Gone: the node was killed (or its owner died) in it;
    // Restarted: it restarted its own tween.
    inline Status fire(uint32_t idx, std::function<void()> Node::*which, TimeKind kind, double instant);
    // Advances a node to `lt` seconds after its slot opened (its delay counts from there);
    // `origin` is the instant of that opening.
    inline Status step(uint32_t idx, double lt, double origin, TimeKind kind);
    // After a full step that left a top-level tween running: if nothing but its value changes
    // until its end (no per-frame callback, not paused), its frames go through fastStep.
    inline void arm(uint32_t idx);
    // One frame of an armed tween: its owners still alive and its end not reached, only the
    // value is written. False: the frame needs the full step. An entry left by a killed tween
    // cannot find a later tween of its slot armed: the list drops it at the end of the first
    // pass that runs after (or during) the kill, and the newcomer, listed behind it, is armed
    // only at its own entry, in that pass at the earliest.
    inline bool fastStep(uint32_t idx);
    // Fires, in time order, every child start/end and callback of one pass up to u.
    inline void processTo(uint32_t idx, double u, double base, TimeKind kind);
    // Sets every child to how it stands at u, without callbacks (rewinds and backward passes).
    inline void silentGoto(uint32_t idx, double u);
    inline void stepSequence(uint32_t idx, double tt, bool finished, double base, TimeKind kind);
    inline void stepTop(uint32_t idx);
    void completeNow(uint32_t idx);
    inline void advanceAll();

    // Sequences built and reset (Tween_Sequence.cpp).
    bool isAncestor(uint32_t candidate, uint32_t of);
    Node* openSequence(uint32_t idx, uint32_t gen);
    void place(uint32_t seqIdx, uint32_t seqGen, const TweenHandle& child, double atTime, bool join);
    void addCallback(uint32_t seqIdx, uint32_t seqGen, double atTime, std::function<void()> fn);
    void resetFlags(uint32_t idx);
    void resetChildren(uint32_t idx);
};

// Short names for the sources, outside Impl's own members.
namespace tween_parts {
using Impl = Tweens::Impl;
using Node = Impl::Node;
using Hot = Impl::Hot;
using Kind = Impl::Kind;
using State = Impl::State;
inline constexpr uint32_t kNone = Impl::kNone;
}  // namespace tween_parts

}  // namespace pf

#include "platform/tween/Tween_Pool.h"
