// The longest cascade a 37-tile board allows: a snake through every tile of a radius-3
// hexagon. Tile i of the snake holds [c(i), c(i+1) x 4]; a drop of c(36) on the last tile pulls
// the four chips of tile 35 over, which uncovers c(35) and pulls tile 34's four, and so on down
// to tile 0: 36 transfers of four chips one after the other, each followed by the neighbour
// checks (and their busy retries) of both tiles. Colours were chosen so that tiles touching on
// the board but not along the snake never share a colour, so every check finds one match.
//
// Reported: CPU per simulated second, per frame, and heap allocations per frame while chips fly.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/Alloc_Counter.h"
#include "tests/board/BoardFixture.h"

namespace {

const int kSnake[37][2] = {{0, -3},  {1, -3},  {2, -3},  {3, -3}, {3, -2}, {2, -2}, {1, -2}, {0, -2},
                           {-1, -2}, {-2, -1}, {-1, -1}, {0, -1}, {1, -1}, {2, -1}, {3, -1}, {3, 0},
                           {2, 0},   {1, 0},   {0, 0},   {-1, 0}, {-2, 0}, {-3, 0}, {-3, 1}, {-2, 1},
                           {-1, 1},  {0, 1},   {1, 1},   {2, 1},  {1, 2},  {0, 2},  {-1, 2}, {-2, 2},
                           {-3, 2},  {-3, 3},  {-2, 3},  {-1, 3}, {0, 3}};
const int kColor[37] = {1, 2, 1, 2, 1, 3, 4, 3, 4, 3, 1, 2, 1, 2, 5, 2, 1, 3, 4,
                        3, 4, 5, 2, 1, 2, 1, 2, 5, 4, 3, 4, 3, 4, 5, 1, 2, 1};
constexpr int kRun = 4;

std::string Snake_Layout() {
    std::string s = "{\"tiles\": [";
    for (int i = 0; i < 37; ++i) {
        if (i) s += ", ";
        s += "{\"q\": " + std::to_string(kSnake[i][0]) + ", \"r\": " + std::to_string(kSnake[i][1]);
        if (i < 36) {
            s += ", \"Starting_Chips\": [" + std::to_string(kColor[i]);
            for (int k = 0; k < kRun; ++k) s += ", " + std::to_string(kColor[i + 1]);
            s += "]";
        }
        s += "}";
    }
    return s + "]}";
}

void BM_FullCascade37(benchmark::State& state) {
    const std::string layout = Snake_Layout();
    double simulated = 0, cpu = 0, flyingCpu = 0;
    long frames = 0, flyingFrames = 0, flyingAllocs = 0, quietAllocFrames = 0, quietAllocs = 0,
         quietFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto b = std::make_unique<board_testing::BoardFixture>(layout);
        b->world.log().setEcho(false);
        state.ResumeTiming();

        b->place(36, {kColor[36]});
        const auto start = std::chrono::steady_clock::now();
        double quiet = 0, ran = 0;
        while (quiet < 0.7 && ran < 120) {
            const long a0 = bench_support::Allocations();
            const auto f0 = std::chrono::steady_clock::now();
            b->world.step(1.0 / 60);
            const auto f1 = std::chrono::steady_clock::now();
            const long allocs = bench_support::Allocations() - a0;
            ran += 1.0 / 60;
            ++frames;
            const bool moving = b->busy() || b->flying() > 0;
            if (moving) {
                ++flyingFrames;
                flyingAllocs += allocs;
                // One allocation a frame is the engine's own (see allocs_per_resting_frame).
                quietAllocFrames += allocs <= 1;
                flyingCpu += std::chrono::duration<double>(f1 - f0).count();
            }
            quiet = moving ? 0 : quiet + 1.0 / 60;
        }
        cpu += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += ran;

        // The engine's own cost of a frame on this board with nothing moving, for comparison.
        const long q0 = bench_support::Allocations();
        for (int f = 0; f < 60; ++f) b->world.step(1.0 / 60);
        quietAllocs += bench_support::Allocations() - q0;
        quietFrames += 60;

        state.PauseTiming();
        // The cascade must have run to the end: tile 0 keeps its bottom chip only.
        if (b->chips(0).size() != 1 || b->chips(36).size() != size_t(kRun + 1))
            state.SkipWithError("the cascade did not run through the board");
        b.reset();
        state.ResumeTiming();
    }
    state.counters["sim_s"] = simulated / double(state.iterations());
    state.counters["cpu_ms_per_sim_s"] = 1000.0 * cpu / simulated;
    state.counters["us_per_flying_frame"] = 1e6 * flyingCpu / double(flyingFrames);
    state.counters["allocs_per_flying_frame"] = double(flyingAllocs) / double(flyingFrames);
    state.counters["flying_frames_without_board_allocs_pct"] =
        100.0 * double(quietAllocFrames) / double(flyingFrames);
    state.counters["allocs_per_resting_frame"] = double(quietAllocs) / double(quietFrames);
    (void)frames;
}

BENCHMARK(BM_FullCascade37)->Unit(benchmark::kMillisecond);

// Building a board of N tiles (a parallelogram of axial coordinates) through to its first
// frame: the layout template, every tile's neighbours and set-up. The time per tile should stay
// flat as N grows to the largest board the loader accepts (Layout_Loader::Max_Tiles).
void BM_BuildBoard(benchmark::State& state) {
    const int n = int(state.range(0));
    const int side = 20;
    std::string s = "{\"tiles\": [";
    for (int i = 0; i < n; ++i)
        s += (i ? ", " : "") + std::string("{\"q\": ") + std::to_string(i % side - side / 2) +
             ", \"r\": " + std::to_string(i / side - side / 2) + "}";
    s += "]}";
    for (auto _ : state) {
        board_testing::BoardFixture b(s);
        benchmark::DoNotOptimize(b.tiles.data());
    }
    // Seconds of build per tile.
    state.counters["per_tile"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildBoard)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
