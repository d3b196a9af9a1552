// Tween engine costs: advancing many running tweens, and heap traffic of a steady frame.
#include <benchmark/benchmark.h>

#include <vector>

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
        // Durations run from 0.3 s to 0.799 s in 500 steps, so loop ends fall on different frames
        // instead of all together. Since 500 is a multiple of 5, one kind of tween sees 100 of
        // them.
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
                // Grows to 1.2 and returns to 1.0, so a restart begins at the scale where the last
                // pass ended; one pass takes 2d.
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
    // Runs a few frames first so that the tweens' start-up work is not timed.
    for (int i = 0; i < 5; ++i) h.world.step(kFrame);
    for (auto _ : state) {
        // Moves the clock and calls the tween service directly rather than stepping the world, so
        // other systems stay out of the figure. The clock goes first, since advance takes no time
        // argument.
        h.world.clock().advance(kFrame);
        tw.advance();
    }
    benchmark::DoNotOptimize(sink);
    state.counters["tweens"] = n;
    // The rate is tweens times iterations over time, and kInvert turns it into time per tween:
    // 10,000 tweens in 500 us come to 50 ns.
    state.counters["ns_per_tween"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AdvanceTenThousandTweens)->Unit(benchmark::kMicrosecond);

// A frame as the game makes it, 10,000 tweens at once: chips hopping and flipping onto tiles
// (sequences, ended and made again), chips landing (ended and made again), board turns,
// picture spins, idle bobs and pulses that belong to a component, colour and fill tweens (some
// with an update callback), offering slides, and delayed calls made again when they fire.
struct FrameMix {
    FrameMix(pf::World& w, pf::Tweens& t) : world(w), tw(t) {}
    pf::World& world;
    pf::Tweens& tw;
    pf::Life owner = std::make_shared<pf::LifeToken>();
    std::vector<pf::Object*> objects;
    glm::vec4 colour{1, 1, 1, 1};
    float fill = 0;
    long updates = 0, fired = 0;

    // Jump and flip run together for d seconds; the completion callback then restores the pose and
    // calls hop again, which builds a new sequence. Without the reset the next hop would begin 0.1
    // higher than the last.
    void hop(pf::Object& o, float d) {
        auto seq = tw.sequence();
        seq.append(tw.jumpLocal(o, {0, 0.1f, 0}, 0.5f, 1, d));
        seq.join(tw.rotateLocal(o, {180, 0, 0}, d, pf::RotateMode::Fast));
        seq.onComplete([this, &o, d] {
            o.transform().setLocalPosition(glm::vec3(0));
            o.transform().setLocalRotation(glm::quat(1, 0, 0, 0));
            hop(o, d);
        });
    }
    // Resets the position on entry, which covers both the first call and the calls made from its
    // own completion callback.
    void land(pf::Object& o, float d) {
        o.transform().setLocalPosition(glm::vec3(0));
        tw.jumpLocal(o, {0.5f, 0.2f, 0}, 0.4f, 1, d).onComplete([this, &o, d] { land(o, d); });
    }
    // Fires once after d seconds, counts itself and schedules the next, so one call stays pending.
    void call(float d) {
        tw.delayedCall(owner, d, [this, d] {
            ++fired;
            call(d);
        });
    }

    // Fills the world with a mix that repeats every 20 objects. The callbacks capture this, so the
    // FrameMix must stay at the same address while its tweens run.
    void populate(int count) {
        pf::Object* tile = nullptr;
        for (int i = 0; i < count; ++i) {
            if (i % 10 == 0) tile = &world.createObject("tile");
            pf::Object& o = world.createObject("o");
            // World-space tweens move whole groups (the board, the offering); the rest move
            // objects inside their parent.
            bool world = i % 20 == 4 || i % 20 >= 15;
            // Ten consecutive objects share a tile, but some stay outside it: of 0 to 9 only 4
            // does, leaving nine children, while 10 to 19 leaves five, 10 to 14.
            if (!world) o.setParent(tile, false);
            objects.push_back(&o);
            float d = 0.3f + 0.001f * float(i % 500);
            // In 10,000 objects this gives 1,000 hops, 1,000 landings, 500 delayed calls and, from
            // the default branch for 15 to 19, 2,500 plain moves.
            switch (i % 20) {
                case 0:
                case 1:
                    hop(o, d);
                    break;
                case 2:
                case 3:
                    land(o, d);
                    break;
                case 4:
                    tw.rotate(o, {0, -30, 0}, d, pf::RotateMode::Fast)
                        .ease(pf::Ease::Linear)
                        .loops(-1, pf::LoopType::Yoyo);
                    break;
                case 5:
                    tw.rotateLocal(o, {0, 0, 360}, d, pf::RotateMode::FastBeyond360)
                        .ease(pf::Ease::Linear)
                        .loops(-1);
                    break;
                case 6:
                case 7:
                case 8:
                    tw.moveLocalY(o, 0.2f, d).owner(owner).autoKill(false).loops(-1, pf::LoopType::Yoyo);
                    break;
                case 9:
                case 10:
                    tw.scale(o, 1.2f, d).owner(owner).autoKill(false).loops(-1, pf::LoopType::Yoyo);
                    break;
                case 11:
                case 12:
                    tw.vec4To(
                          o.life(), [this] { return colour; }, [this](glm::vec4 c) { colour = c; },
                          {0.5f, 0.8f, 1, 1}, d)
                        .loops(-1, pf::LoopType::Yoyo);
                    break;
                case 13:
                    tw.floatTo(
                          owner, [this] { return fill; }, [this](float f) { fill = f; }, 1, d)
                        .onUpdate([this] { ++updates; })
                        .loops(-1, pf::LoopType::Yoyo);
                    break;
                case 14:
                    call(d);
                    break;
                default:
                    tw.moveX(o, 5, d).loops(-1, pf::LoopType::Yoyo);
                    break;
            }
        }
    }
};

void BM_AdvanceFrameMix(benchmark::State& state) {
    testing_support::Harness h;
    auto& tw = h.world.service<pf::Tweens>();
    FrameMix mix{h.world, tw};
    const int n = 10000;
    mix.populate(n);
    // Sixty frames make one second, longer than the longest duration of 0.799 s, so hops, landings
    // and delayed calls have been remade at least once.
    for (int i = 0; i < 60; ++i) h.world.step(kFrame);  // every pool at its working size
    for (auto _ : state) {
        h.world.clock().advance(kFrame);
        tw.advance();
    }
    benchmark::DoNotOptimize(mix.fill);
    benchmark::DoNotOptimize(mix.colour);
    state.counters["tweens"] = n;
    state.counters["ns_per_tween"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AdvanceFrameMix)->Unit(benchmark::kMicrosecond);

// Steps the whole world, unlike the two timing benchmarks, so allocations by the scheduler count
// as well as those of the tweens.
void BM_SteadyFrameAllocations(benchmark::State& state) {
    testing_support::Harness h;
    auto& tw = h.world.service<pf::Tweens>();
    float sink = 0;
    populate(h.world, tw, 2000, &sink);
    pf::Life owner = std::make_shared<pf::LifeToken>();
    long ticks = 0;
    // Twenty timers with spread-out times, ten on game time and ten on real time, put the
    // scheduler to work too.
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
    // Read before state.counters is touched, because adding a counter can allocate and the count
    // covers the whole process.
    long allocs = bench_support::Allocations() - before;
    benchmark::DoNotOptimize(ticks);
    state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0;
}
BENCHMARK(BM_SteadyFrameAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
