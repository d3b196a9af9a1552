#pragma once
// The tween pool: slots in chunks of 256 hot records and nodes, reused through a free list.
// Inline, as tweens are made, ended and killed inside the frame (Tween_Impl.h includes it last).
//   alloc          a slot taken for a new tween, listed as active
//   kill           a tween and its sequence children freed (later if a callback of theirs runs)
//   finishRelease  a freed slot's callables, children and owners let go
//   ensureActive   a restarted tween listed again
namespace pf {

inline uint32_t Tweens::Impl::alloc(Kind kind, Object* o) {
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

inline void Tweens::Impl::kill(uint32_t idx) {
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

inline void Tweens::Impl::finishRelease(uint32_t idx) {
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

inline void Tweens::Impl::ensureActive(uint32_t idx) {
    Node& n = at(idx);
    if (n.inActive && !advancing) return;
    if (n.inActive) stale = true;  // listed twice
    n.inActive = true;
    active.push_back({idx, n.gen});
}

}  // namespace pf
