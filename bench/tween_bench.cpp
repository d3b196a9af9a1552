// Tween engine costs: advancing many running tweens, and heap traffic of a steady frame.
#include <benchmark/benchmark.h>

#include "bench/support/Alloc_Counter.h"
#include "platform/object/Object.h"
#include "platform/tween/Tween.h"
#include "tests/support/Harness.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Endless tweens of every common kind on `count` objects.
void populate(pf::World& world, pf::Tweens& tw, int count, float* sink) {
    for (int i = 0; i < count; ++i) {
        pf::Object& o = world.createObject("o");
        float d = 0.3f + 0.001f * float(i % 500);
        switch (i % 5) {
            case 0:
                tw.moveX(o, 5, d).loops(-1, pf::LoopType::Yoyo);
                break;
            case 1:
                tw.jump(o, {1, 0, 1}, 0.5f, 1, d).loops(-1);
                break;
            case 2:
                tw.rotate(o, {0, 180, 0}, d).loops(-1, pf::LoopType::Yoyo);
                break;
            case 3:
                tw.floatTo(
                      o.life(), [sink] { return *sink; }, [sink](float v) { *sink = v; }, 1, d)
                    .loops(-1, pf::LoopType::Yoyo);
                break;
            case 4: {
                auto seq = tw.sequence();
                seq.append(tw.scale(o, 1.2f, d)).append(tw.scale(o, 1.0f, d)).loops(-1);
                break;
            }
        }
    }
}

void BM_AdvanceTenThousandTweens(benchmark::State& state) {
    testing_support::Harness h;
    auto& tw = h.world.service<pf::Tweens>();
    float sink = 0;
    const int n = 10000;
    populate(h.world, tw, n, &sink);
    for (int i = 0; i < 5; ++i) h.world.step(kFrame);
    for (auto _ : state) {
        h.world.clock().advance(kFrame);
        tw.advance();
    }
    benchmark::DoNotOptimize(sink);
    state.counters["tweens"] = n;
    state.counters["ns_per_tween"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AdvanceTenThousandTweens)->Unit(benchmark::kMicrosecond);

void BM_SteadyFrameAllocations(benchmark::State& state) {
    testing_support::Harness h;
    auto& tw = h.world.service<pf::Tweens>();
    float sink = 0;
    populate(h.world, tw, 2000, &sink);
    pf::Life owner = std::make_shared<pf::LifeToken>();
    long ticks = 0;
    for (int i = 0; i < 20; ++i)
        h.world.scheduler().repeating(
            owner, "tick", 0.01 * i, 0.05 + 0.01 * i, [&ticks] { ++ticks; },
            i % 2 ? pf::TimeKind::Real : pf::TimeKind::Game);
    for (int i = 0; i < 120; ++i) h.world.step(kFrame);  // every pool and list at its working size
    long before = bench_support::Allocations();
    long frames = 0;
    for (auto _ : state) {
        h.world.step(kFrame);
        ++frames;
    }
    long allocs = bench_support::Allocations() - before;
    benchmark::DoNotOptimize(ticks);
    state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0;
}
BENCHMARK(BM_SteadyFrameAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
