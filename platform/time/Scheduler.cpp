/*
 * Keeps delayed calls in one unsorted list and fires the due ones from runDue(), which rescans for
 * the earliest until none is left. Each way of adding a call goes through add(), which fixes the
 * due instant and hands out rising ids. Cancelling only marks an entry dead; runDue() erases the
 * marked ones at its end, so indexes stay valid while callbacks run. Owners are held weakly and
 * checked when a call falls due.
 */
#include "platform/time/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace pf {

Scheduler::Id Scheduler::add(const Life& owner, std::string name, double delay, double interval, Fn fn,
                             TimeKind kind) {
    Entry e;
    e.id = next_++;
    // Inside a callback now() is the instant that callback was due: a 0.5 s delay started by a
    // call due at 1.0 falls due at 1.5, even if the frame stands at 1.02. A negative or NaN delay
    // counts as zero.
    e.due = clock_.now(kind) + (delay > 0 ? delay : 0);
    e.interval = interval;
    e.kind = kind;
    e.owner = owner;
    e.hasOwner = bool(owner);
    e.name = std::move(name);
    e.fn = std::move(fn);
    entries_.push_back(std::move(e));
    return entries_.back().id;
}

Scheduler::Id Scheduler::after(const Life& owner, double seconds, Fn fn, TimeKind kind) {
    return add(owner, {}, seconds, -1, std::move(fn), kind);
}

Scheduler::Id Scheduler::named(const Life& owner, std::string name, double seconds, Fn fn, TimeKind kind) {
    return add(owner, std::move(name), seconds, -1, std::move(fn), kind);
}

Scheduler::Id Scheduler::repeating(const Life& owner, std::string name, double firstDelay, double interval,
                                   Fn fn, TimeKind kind) {
    // A zero or negative interval would fire forever inside one frame.
    if (interval <= 0) interval = 1e-3;
    return add(owner, std::move(name), firstDelay, interval, std::move(fn), kind);
}

bool Scheduler::ownerAlive(const Entry& e) const {
    if (!e.hasOwner) return true;
    auto o = e.owner.lock();
    return o && o->alive;
}

void Scheduler::cancel(Id id) {
    for (auto& e : entries_)
        if (e.id == id) e.dead = true;
}

void Scheduler::cancel(const Life& owner, const std::string& name) {
    // Calls added without an owner never match here; they can be cancelled only by id.
    for (auto& e : entries_)
        if (!e.dead && e.name == name && e.hasOwner && e.owner.lock() == owner) e.dead = true;
}

void Scheduler::cancelAll(const Life& owner) {
    for (auto& e : entries_)
        if (e.hasOwner && e.owner.lock() == owner) e.dead = true;
}

bool Scheduler::isPending(const Life& owner, const std::string& name) const {
    for (auto& e : entries_)
        if (!e.dead && e.name == name && e.hasOwner && e.owner.lock() == owner && ownerAlive(e)) return true;
    return false;
}

bool Scheduler::isPending(Id id) const {
    for (auto& e : entries_)
        if (e.id == id) return !e.dead && ownerAlive(e);
    return false;
}

size_t Scheduler::size() const {
    // A call whose owner has died still counts until it falls due and runDue() marks it.
    return size_t(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return !e.dead; }));
}

void Scheduler::runDue() {
    // A callback that gets here returns at once: an inner pass would erase entries and shift the
    // index the outer one holds.
    if (running_) return;
    running_ = true;
    // Repeatedly take the earliest due entry; callbacks may add entries (possibly due in this frame).
    for (;;) {
        size_t best = entries_.size();
        for (size_t i = 0; i < entries_.size(); ++i) {
            const Entry& e = entries_[i];
            if (e.dead) continue;
            if (e.due > clock_.frameTime(e.kind) + kTimeEpsilon) continue;
            // Instants within kTimeEpsilon count as equal, and then the lower id, added first,
            // wins.
            if (best == entries_.size() || e.due < entries_[best].due - kTimeEpsilon ||
                (std::abs(e.due - entries_[best].due) <= kTimeEpsilon && e.id < entries_[best].id))
                best = i;
        }
        if (best == entries_.size()) break;
        Entry& e = entries_[best];
        if (!ownerAlive(e)) {
            e.dead = true;
            continue;
        }
        double due = e.due;
        TimeKind kind = e.kind;
        // The callable leaves the entry while it runs: the vector may grow under the callback.
        // A repeating one goes back afterwards (entries are only erased below, so `best` still
        // names it), unless the call cancelled it.
        Fn fn = std::move(e.fn);
        const bool repeats = e.interval >= 0;
        // Stepping from the due instant, not the frame's, catches up on missed calls: due at 1.0
        // with interval 0.25, a frame at 1.6 runs it for 1.0, 1.25 and 1.5.
        if (repeats)
            e.due += e.interval;
        else
            e.dead = true;
        struct PutBack {
            Scheduler& s;
            size_t at;
            Fn& fn;
            bool repeats;
            ~PutBack() {
                if (repeats && !s.entries_[at].dead) s.entries_[at].fn = std::move(fn);
            }
        } putBack{*this, best, fn, repeats};
        Clock::EventScope scope(clock_, kind, due);
        fn();
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; }),
                   entries_.end());
    running_ = false;
}

}  // namespace pf
