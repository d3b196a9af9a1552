/*
 * Starts work through std::async; on Linux the new thread lowers its own priority first.
 */
#include "platform/time/IdleWorker.h"

#include <utility>

#if defined(__linux__) && !defined(STACKISLES_NO_THREADS)
#include <pthread.h>
#include <sched.h>
#endif

namespace pf {

std::future<void> runWhenIdle(std::function<void()> work) {
#ifdef STACKISLES_NO_THREADS
    return std::async(std::launch::deferred, std::move(work));
#else
    return std::async(std::launch::async, [work = std::move(work)] {
#ifdef __linux__
        // SCHED_IDLE requires priority 0, which the empty braces give.
        sched_param idle{};
        // The result is ignored, so if this fails work still runs, at the inherited priority.
        pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
#endif
        work();
    });
#endif
}

}  // namespace pf
