// Tween sequences built: a timeline of children and callbacks (played by Tween.cpp's steps).
//   placing    openSequence, place (append, join, insert), addCallback
//   resetting  resetFlags, resetChildren: a tree made ready for another pass
#include "platform/tween/Tween_Impl.h"

namespace pf {

using namespace tween_parts;

// The walk starts at `of` itself, so a sequence also counts as its own ancestor. This keeps the
// tree free of cycles, on which kill and resetFlags would recurse without end.
bool Tweens::Impl::isAncestor(uint32_t candidate, uint32_t of) {
    for (uint32_t p = of; p != kNone; p = at(p).parent)
        if (p == candidate) return true;
    return false;
}

Tweens::Impl::Node* Tweens::Impl::openSequence(uint32_t idx, uint32_t gen) {
    Node* s = get(idx, gen);
    if (!s || kindOf(hot(idx)) != Kind::Sequence) return nullptr;
    if (s->begun) {
        world.log().warning("Tween sequence already started: change ignored");
        return nullptr;
    }
    return s;
}

void Tweens::Impl::place(uint32_t seqIdx, uint32_t seqGen, const TweenHandle& child, double atTime,
                         bool join) {
    Node* s = openSequence(seqIdx, seqGen);
    if (!s) return;
    Node* c = get(child.index(), child.generation());
    if (!c) return;
    if (c->parent != kNone || c->begun || c->state != State::Live || isAncestor(child.index(), seqIdx)) {
        world.log().warning("Tween cannot join this sequence: it already runs or belongs to one");
        return;
    }
    // A negative loop count becomes a single pass before spanOf measures the child for seqEnd.
    if (hot(child.index()).loops < 0) hot(child.index()).loops = 1;
    c->parent = seqIdx;
    stale = true;
    // Join shares the last start, a negative time appends at the end, any other time is used as
    // given. Appending a span of 2, joining one of 3, then appending one of 1, all without delay,
    // gives starts 0, 0 and 3 and an end of 4.
    double pos = join ? s->lastStart : (atTime < 0 ? s->seqEnd : sanitize(atTime));
    s->items.push_back(Item{child.index(), child.generation(), pos, nullptr, false});
    s->lastStart = pos;
    s->seqEnd = std::max(s->seqEnd, pos + c->delay + spanOf(child.index()));
}

void Tweens::Impl::addCallback(uint32_t seqIdx, uint32_t seqGen, double atTime, std::function<void()> fn) {
    Node* s = openSequence(seqIdx, seqGen);
    if (!s) return;
    double pos = atTime < 0 ? s->seqEnd : sanitize(atTime);
    s->items.push_back(Item{kNone, 0, pos, std::move(fn), false});
    // Only an appended callback becomes the start that a later join uses; one put at a given time
    // leaves it alone, unlike a child in place.
    if (atTime < 0) s->lastStart = pos;
    s->seqEnd = std::max(s->seqEnd, pos);
}

void Tweens::Impl::resetFlags(uint32_t idx) {
    Node& n = at(idx);
    n.begun = n.completed = false;
    n.curLoop = 0;
    n.elapsed = 0;
    for (Item& it : n.items) {
        it.fired = false;
        // The generation check skips a child already killed, whose slot may now hold an unrelated
        // tween. `captured` is left as it was throughout the tree.
        if (it.node != kNone && get(it.node, it.gen)) resetFlags(it.node);
    }
}

// Unlike resetFlags, this keeps the sequence's own begun, elapsed and curLoop, and clears only
// what lies below it.
void Tweens::Impl::resetChildren(uint32_t idx) {
    Node& n = at(idx);
    for (Item& it : n.items) {
        it.fired = false;
        if (it.node != kNone && get(it.node, it.gen)) resetFlags(it.node);
    }
}

}  // namespace pf
