// The bots' planning alone, on a board made here (bench/bot_bench.cmake: it links bots/ only;
// whole levels played through the app are in level_bench).
//
// Reported:
//  - BM_ExpertMove: one expert decision on a half-full board of 37 tiles with three stacks on
//    offer (every offered stack tried on every open tile, and the best followed further).
//  - BM_BoardCopyPlace: one drop on the planning copy of that board, with the merges, cascades
//    and completions it leads to run to rest (what the expert does for every trial).
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

#include "bots/Bot.h"
#include "bots/Bot_Board.h"

namespace {

// A hexagon of radius 3 in axial coordinates, neighbours in the board's order (NE, N, NW, SW,
// S, SE); about half the tiles hold a pile of two or three colours.
game::Bot_View Half_Full_Board() {
    constexpr int R = 3;
    constexpr std::array<std::array<int, 2>, 6> kAround{{{1, -1}, {0, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 0}}};
    std::vector<std::array<int, 2>> at;
    for (int q = -R; q <= R; ++q)
        for (int r = -R; r <= R; ++r)
            if (std::abs(q + r) <= R) at.push_back({q, r});
    game::Bot_View v;
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<int> colour(1, 5), len(1, 4), coin(0, 1);
    for (const auto& p : at) {
        game::Bot_View::Tile t;
        for (const auto& d : kAround)
            for (size_t k = 0; k < at.size(); ++k)
                if (at[k][0] == p[0] + d[0] && at[k][1] == p[1] + d[1]) t.neighbours.push_back(int(k));
        if (coin(rng)) {
            const int layers = 1 + coin(rng) + coin(rng);
            for (int l = 0; l < layers; ++l) {
                const int c = colour(rng), n = len(rng);
                for (int i = 0; i < n; ++i) t.chips.push_back(c);
            }
        }
        t.open = t.chips.empty();
        v.tiles.push_back(std::move(t));
    }
    v.offer = {{1, 1, 2}, {3, 3, 3, 4}, {2, 5, 5}};
    v.jars = {{0, 40, {1, 2}}, {0, 40, {3}}};
    return v;
}

void BM_ExpertMove(benchmark::State& state) {
    const game::Bot_View view = Half_Full_Board();
    std::mt19937_64 rng(3);
    for (auto _ : state) benchmark::DoNotOptimize(game::Choose_Move(game::Bot_Kind::Expert, view, rng));
}
BENCHMARK(BM_ExpertMove)->Unit(benchmark::kMicrosecond);

void BM_BoardCopyPlace(benchmark::State& state) {
    const game::Bot_View view = Half_Full_Board();
    const game::Bot_Board start = game::Bot_Board::From_View(view);
    // The first open tile beside a red top, so the drop merges.
    const uint8_t stack[] = {2, 1, 1};
    int tile = -1;
    for (int t = 0; t < int(view.tiles.size()) && tile < 0; ++t)
        if (start.Is_Open(t))
            for (int n : view.tiles[size_t(t)].neighbours)
                if (!view.tiles[size_t(n)].chips.empty() && view.tiles[size_t(n)].chips.back() == 1) tile = t;
    if (tile < 0) {
        state.SkipWithError("no open tile beside a red top");
        return;
    }
    game::Bot_Board b;
    for (auto _ : state) {
        b = start;
        b.Place(tile, stack, 3);
        benchmark::DoNotOptimize(b.settleSeconds);
    }
}
BENCHMARK(BM_BoardCopyPlace)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
