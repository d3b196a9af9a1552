// The app driven headless, as the driver, the bots and the difficulty report use it.
//
// Reported:
//  - BM_GreedyLevel: the greedy bot plays a whole level; x_real_time = game seconds played per
//    second of CPU (the target is 5,000 or more on every level).
//  - BM_BoardFrameChipsFlying: one frame of the full board scene (board, jars, panels, offer,
//    input, sound) while chips jump between tiles and vanish. Frames are split in two:
//      steady: chips are flying but the tiles' bookkeeping did not change (no transfer, check
//        or completion started or ended): CPU per frame (target under 50 us) and heap
//        allocations per frame (target 0);
//      transfer: a frame in which the tiles' piles or busy flags changed, where new tweens and
//        timers are made: allocations reported apart.
//      settling: the board is calm again while the reward pictures fly to the jars and the jars
//        count (two seconds after the last chip): allocations per frame (target 0).
//    STACKISLES_ALLOC_SITES=1 prints, after the run, where the steady frames' allocations come
//    from (call stacks resolved with addr2line); 2 does the same for the transfer frames and 3
//    for the settling ones.
//  - BM_ExpertLevel: the same for the expert bot, which plans on a copy of the board before
//    every drop (bot_bench times one such decision alone).
//  - BM_Report100x20: `stackisles report --levels 1-100 --runs 20 --jobs 2` (expert, greedy and
//    random: 6000 plays), wall time (target under two minutes on two cores).
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/Bot_Driver.h"
#include "app/Options.h"
#include "app/Report.h"
#include "app/Script_Runner.h"
#include "app/Session.h"
#include "bench/support/Alloc_Counter.h"
#include "board/Grid_Controller.h"
#include "board/Grid_Tile.h"
#include "core/PP.h"
#include "platform/content/Content.h"
#include "scenes/Board_Content.h"

namespace {

// Allocation-site recording: fixed storage, so recording itself allocates nothing.
constexpr int kDepth = 20;
constexpr int kMaxSamples = 20000;
struct Sample {
    void* frames[kDepth];
    int depth;
};
Sample g_samples[kMaxSamples];
std::atomic<int> g_sampleCount{0};
bool g_recording = false;
thread_local bool t_inHook = false;

void Record() {
    if (!g_recording || t_inHook) return;
    t_inHook = true;
    const int i = g_sampleCount.fetch_add(1);
    if (i < kMaxSamples) g_samples[i].depth = backtrace(g_samples[i].frames, kDepth);
    t_inHook = false;
}

double Cpu_Seconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

std::shared_ptr<const game::Board_Content> Content() {
    static auto c =
        std::make_shared<const game::Board_Content>(game::Board_Content::Load(pf::Content::standard()));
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

void BM_ExpertLevel(benchmark::State& state) {
    const int level = int(state.range(0));
    double played = 0, cpu = 0;
    int passes = 0, plays = 0, moves = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        const double c0 = Cpu_Seconds();
        auto r = game::Play_Fresh(Content(), level, game::Bot_Kind::Expert, seed++);
        cpu += Cpu_Seconds() - c0;
        played += r.seconds;
        passes += r.passed;
        moves += r.moves;
        ++plays;
    }
    state.counters["x_real_time"] = played / cpu;
    state.counters["game_s_per_play"] = played / plays;
    state.counters["pass_rate"] = double(passes) / plays;
    state.counters["moves_per_play"] = double(moves) / plays;
}
BENCHMARK(BM_ExpertLevel)->Arg(1)->Arg(20)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);


// The tiles' bookkeeping; a frame that changes it started or ended a transfer or a completion.
std::vector<int> Board_State() {
    std::vector<int> s;
    if (auto grid = game::Grid_Controller::instance)
        for (auto* t : grid->get_Grid_Tiles()) {
            s.push_back(int(t->Chips.size()));
            s.push_back(t->get_Total_Top_Chips());
            s.push_back(t->Chips_Are_Being_Vanished);
        }
    return s;
}

bool Any_Busy() {
    auto grid = game::Grid_Controller::instance;
    if (!grid) return false;
    for (auto* t : grid->get_Grid_Tiles())
        if (t->Chips_Are_Being_Vanished) return true;
    return false;
}

std::string Resolve(void* address) {
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname) return "?";
    // Return addresses point after the call; step back into it.
    const auto offset =
        reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(info.dli_fbase) - 1;
    char cmd[1024];
    std::snprintf(cmd, sizeof cmd, "addr2line -C -f -i -p -e '%s' 0x%lx 2>/dev/null", info.dli_fname,
                  static_cast<unsigned long>(offset));
    std::string out;
    if (FILE* p = popen(cmd, "r")) {
        char line[1024];
        while (std::fgets(line, sizeof line, p)) out += std::string("      ") + line;
        pclose(p);
    }
    return out.empty() ? std::string("      ") + info.dli_fname + "\n" : out;
}

void Print_Sites(const char* what, long frames) {
    const int n = std::min(g_sampleCount.load(), kMaxSamples);
    std::map<std::vector<void*>, int> stacks;
    // Skip Record() and operator new themselves.
    for (int i = 0; i < n; ++i)
        stacks[std::vector<void*>(g_samples[i].frames + std::min(2, g_samples[i].depth),
                                  g_samples[i].frames + g_samples[i].depth)]++;
    std::vector<std::pair<int, std::vector<void*>>> sorted;
    for (auto& [k, v] : stacks) sorted.emplace_back(v, k);
    std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.first > b.first; });
    std::fprintf(stderr, "\n%d allocations in %ld %s frames, %zu call stacks\n", n, frames, what,
                 sorted.size());
    int shown = 0;
    for (auto& [count, stack] : sorted) {
        if (++shown > 25) break;
        std::fprintf(stderr, "\n  %d x\n", count);
        for (size_t f = 0; f < stack.size() && f < 12; ++f)
            std::fprintf(stderr, "%s", Resolve(stack[f]).c_str());
    }
}

void BM_BoardFrameChipsFlying(benchmark::State& state) {
    const char* env = std::getenv("STACKISLES_ALLOC_SITES");
    const int trace = env ? std::atoi(env) : 0;
    if (trace) {
        bench_support::onAllocate = Record;
        void* warm[4];
        backtrace(warm, 4);  // loads the unwinder before anything is recorded
    }
    // Frame kinds: steady, transfer, and settling (the board is calm again while the reward
    // pictures fly to the jars and the jars count, for two seconds after the last chip).
    enum Kind { Steady, Transfer, Settling };
    long frames[3] = {}, allocs[3] = {};
    double cpu[3] = {};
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
        std::vector<int> before = Board_State();
        for (int f = 0, calm = 0; f < 900 && calm < 120; ++f) {
            state.PauseTiming();
            std::vector<int> now = Board_State();
            before.swap(now);
            state.ResumeTiming();
            // Samples are kept only for the kind asked for: a frame of another kind drops its own.
            const int samples0 = g_sampleCount.load();
            g_recording = trace != 0;
            const long a0 = bench_support::Allocations();
            const double c0 = Cpu_Seconds();
            s.frame();
            const double c = Cpu_Seconds() - c0;
            const long n = bench_support::Allocations() - a0;
            g_recording = false;
            state.PauseTiming();
            const bool busy = Any_Busy();
            const Kind kind = Board_State() != before ? Transfer : busy ? Steady : Settling;
            calm = busy ? 0 : calm + 1;
            state.ResumeTiming();
            ++frames[kind];
            allocs[kind] += n;
            cpu[kind] += c;
            if (trace && trace != kind + 1) g_sampleCount.store(samples0);
        }
    }
    auto per = [](double v, long n) { return n ? v / double(n) : 0.0; };
    const double runs = double(state.iterations());
    state.counters["us_per_steady_frame"] = 1e6 * per(cpu[Steady], frames[Steady]);
    state.counters["allocs_per_steady_frame"] = per(double(allocs[Steady]), frames[Steady]);
    state.counters["allocs_per_transfer_frame"] = per(double(allocs[Transfer]), frames[Transfer]);
    state.counters["allocs_per_settling_frame"] = per(double(allocs[Settling]), frames[Settling]);
    state.counters["steady_frames"] = double(frames[Steady]) / runs;
    state.counters["transfer_frames"] = double(frames[Transfer]) / runs;
    if (trace) {
        static const char* names[] = {"steady", "transfer", "settling"};
        const int k = std::clamp(trace, 1, 3) - 1;
        Print_Sites(names[k], frames[k]);
    }
}
BENCHMARK(BM_BoardFrameChipsFlying)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Report100x20(benchmark::State& state) {
    game::Options o;
    o.report = true;
    o.reportFrom = 1;
    o.reportTo = 100;
    o.reportRuns = 20;
    o.reportJobs = 2;
    o.reportOut = (std::filesystem::temp_directory_path() / "stackisles-bench-report").string();
    for (auto _ : state) benchmark::DoNotOptimize(game::Run_Report(o));
    std::filesystem::remove_all(o.reportOut);
}
BENCHMARK(BM_Report100x20)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
