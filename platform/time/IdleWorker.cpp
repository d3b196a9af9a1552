/*
 * Starts std::async's own thread and, on Linux, moves it to SCHED_IDLE before the work begins.
 */
#include "platform/time/IdleWorker.h"

#include <utility>

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

namespace pf {

std::future<void> runWhenIdle(std::function<void()> work) {
    return std::async(std::launch::async, [work = std::move(work)] {
#ifdef __linux__
        sched_param idle{};
        pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
#endif
        // An exception here is kept for the future's get().
        work();
    });
}

}  // namespace pf
