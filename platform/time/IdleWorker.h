#pragma once
#include <functional>
#include <future>

namespace pf {

// Runs `work` on a worker thread of its own that gets a core only when nothing else wants it
// (on Linux; elsewhere at the usual priority): work done ahead of time, such as pictures or
// sounds the coming frames will want, never takes a core from the game's own thread.
//
//   ahead_ = runWhenIdle([this] { for (Slot* s : slots) paint(*s); });
//   ahead_.wait();  // or drop the future, which waits for the work too
//
// A build without threads (STACKISLES_NO_THREADS, the browser's) has no worker: the work is
// left undone and runs only if the future is waited for, so whatever it would have made ahead
// is made by the game's thread the first time it is needed. Work handed here must therefore
// only ever be ahead of time, never the one place something gets done.
std::future<void> runWhenIdle(std::function<void()> work);

// Whether this build runs work on threads of its own.
constexpr bool Has_Threads =
#ifdef STACKISLES_NO_THREADS
    false;
#else
    true;
#endif

}  // namespace pf
