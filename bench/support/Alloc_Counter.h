// Counts every heap allocation the process makes, for the benchmarks' allocations-per-frame
// figures. The replaced global operators below are ordinary (non-inline) definitions, as the
// language requires of them: include this header from exactly one source file of a benchmark
// executable.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench_support {

inline std::atomic<long> allocations{0};

// Called on each counted allocation when set (allocation-site sampling). It must not allocate.
inline void (*onAllocate)() = nullptr;

inline long Allocations() {
    return allocations.load(std::memory_order_relaxed);
}

// Folded into each operator so that a sampled call stack starts at the hook, then the operator.
[[gnu::always_inline]] inline void* Counted_Malloc(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (onAllocate) onAllocate();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace bench_support

// The counting hook pairs malloc with free on purpose; GCC cannot see that through inlining.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t n) {
    return bench_support::Counted_Malloc(n);
}
void* operator new[](std::size_t n) {
    return bench_support::Counted_Malloc(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
