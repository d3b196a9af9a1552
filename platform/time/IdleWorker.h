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
std::future<void> runWhenIdle(std::function<void()> work);

}  // namespace pf
