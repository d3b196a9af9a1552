#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/time/Life.h"

namespace pf {

// Hands work from any thread to the main thread, the one that steps the World. The scheduler,
// events and objects are not locked; a network's or a worker's thread posts here instead:
//
//   world.mainThread().post(life(), [this, result] { onLoaded(result); });  // any thread
//
// The World runs what was posted at the start of its next frame, on the main thread, in the
// order posted, skipping calls whose owner has died by then. A call posted while the queue is
// being run waits for the frame after. post() is the only member safe off the main thread.
class MainThreadQueue {
public:
    using Fn = std::function<void()>;

    // The owner's token is only read on the main thread, when the call is due.
    void post(const Life& owner, Fn fn);
    // Runs every call posted before this one began (main thread); returns how many ran.
    size_t runPosted();
    // Calls waiting for the next frame.
    size_t pending() const;

private:
    struct Entry {
        std::weak_ptr<LifeToken> owner;
        bool hasOwner;
        Fn fn;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> posted_;
    std::vector<Entry> running_;  // the batch being run; its storage is reused frame to frame
    bool inRun_ = false;
};

}  // namespace pf
