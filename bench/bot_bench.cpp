// The app driven headless, as the driver, the bots and the difficulty report use it.
//
// Reported:
//  - BM_GreedyLevel: the greedy bot plays a whole level; x_real_time = game seconds played per
//    second of CPU (the target is 1000 or more).
//  - BM_BoardFrameChipsFlying: one frame of the full board scene (jars, panels, offer) while
//    chips jump between tiles: CPU per frame (target under 50 us) and heap allocations per
//    frame (target 0).
//  - BM_Report50x20: `stackisles report --levels 1-50 --runs 20 --jobs 2`, wall time (target
//    under a minute on two cores).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <new>

#include "app/Bot.h"
#include "app/Options.h"
#include "app/Report.h"
#include "app/Script_Runner.h"
#include "app/Session.h"
#include "board/Grid_Controller.h"
#include "board/Grid_Tile.h"
#include "core/PP.h"
#include "platform/content/Content.h"
#include "scenes/Board_Content.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

double Cpu_Seconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

std::shared_ptr<const game::Board_Content> Content() {
    static auto c = std::make_shared<const game::Board_Content>(game::Board_Content::Load(pf::Content::standard()));
    return c;
}

void BM_GreedyLevel(benchmark::State& state) {
    const int level = int(state.range(0));
    double played = 0, cpu = 0;
    int passes = 0, plays = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        const double c0 = Cpu_Seconds();
        auto r = game::Play_Fresh(Content(), level, game::Bot_Kind::Greedy, seed++);
        cpu += Cpu_Seconds() - c0;
        played += r.seconds;
        passes += r.passed;
        ++plays;
    }
    state.counters["x_real_time"] = played / cpu;
    state.counters["game_s_per_play"] = played / plays;
    state.counters["pass_rate"] = double(passes) / plays;
}
BENCHMARK(BM_GreedyLevel)->Arg(1)->Arg(9)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

bool Any_Busy() {
    auto grid = game::Grid_Controller::instance;
    if (!grid) return false;
    for (auto* t : grid->get_Grid_Tiles())
        if (t->Chips_Are_Being_Vanished) return true;
    return false;
}

void BM_BoardFrameChipsFlying(benchmark::State& state) {
    long flyingFrames = 0, allocs = 0;
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game::Session::Setup setup;
        setup.store = std::make_shared<pf::MemoryStore>();
        setup.content = Content();
        setup.services.analyticsPath.clear();
        setup.startScene = game::Scene_Index::Board;
        setup.store->setInt(game::PP::CurrentLevel.key, 2);
        game::Session s(std::move(setup));
        game::Script_Runner run(s);
        std::string error;
        s.frames(240);  // the jars' pop-up
        // Two stacks of one colour side by side, then a third of the same colour beside them:
        // ten chips jump and then vanish, run by run.
        run.offer(0, {1, 1, 1, 1, 1}, error);
        run.offer(1, {1, 1, 1, 1, 1}, error);
        run.offer(2, {1, 1, 1}, error);
        run.dragOffer(0, 0, error);
        run.dragOffer(1, 1, error);
        run.dragOffer(2, 4, error);
        state.ResumeTiming();
        for (int f = 0; f < 600 && Any_Busy(); ++f) {
            const long a0 = g_allocations.load();
            const double c0 = Cpu_Seconds();
            s.frame();
            cpu += Cpu_Seconds() - c0;
            allocs += g_allocations.load() - a0;
            ++flyingFrames;
        }
    }
    state.counters["us_per_flying_frame"] = flyingFrames ? 1e6 * cpu / double(flyingFrames) : 0;
    state.counters["allocs_per_flying_frame"] = flyingFrames ? double(allocs) / double(flyingFrames) : 0;
    state.counters["flying_frames"] = double(flyingFrames) / double(state.iterations());
}
BENCHMARK(BM_BoardFrameChipsFlying)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Report50x20(benchmark::State& state) {
    game::Options o;
    o.report = true;
    o.reportFrom = 1;
    o.reportTo = 50;
    o.reportRuns = 20;
    o.reportJobs = 2;
    o.reportOut = (std::filesystem::temp_directory_path() / "stackisles-bench-report").string();
    for (auto _ : state) benchmark::DoNotOptimize(game::Run_Report(o));
    std::filesystem::remove_all(o.reportOut);
}
BENCHMARK(BM_Report50x20)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
