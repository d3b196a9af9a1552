#include "platform/time/MainThreadQueue.h"

namespace pf {

void MainThreadQueue::post(const Life& owner, Fn fn) {
    if (!fn) return;
    Entry e{owner, bool(owner), std::move(fn)};
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(e));
}

size_t MainThreadQueue::runPosted() {
    if (inRun_) return 0;  // a call that runs the queue itself waits like any other poster
    {
        std::lock_guard lock(mutex_);
        if (posted_.empty()) return 0;
        running_.swap(posted_);
    }
    // Run outside the lock: a call may post again (it lands in the next frame) and another
    // thread never waits for the game's work.
    inRun_ = true;
    struct Done {
        MainThreadQueue& q;
        ~Done() {
            q.running_.clear();
            q.inRun_ = false;
        }
    } done{*this};
    size_t ran = 0;
    for (Entry& e : running_) {
        if (e.hasOwner) {
            auto o = e.owner.lock();
            if (!o || !o->alive) continue;
        }
        e.fn();
        ++ran;
    }
    return ran;
}

size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return posted_.size();
}

}  // namespace pf
