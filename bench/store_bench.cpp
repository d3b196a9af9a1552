// Cost of one save-store write as the game makes them: each call is its own commit.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/SqliteStore.h"

namespace fs = std::filesystem;

namespace {

// Gives a benchmark its own database in a fresh temporary directory, with 100 ready-made key
// strings so that building keys stays out of the timed loops.
struct TempStore {
    TempStore() {
        std::string tmpl = (fs::temp_directory_path() / "stackisles-bench-XXXXXX").string();
        // mkdtemp fills in the trailing Xs in place, so tmpl holds the real path afterwards.
        if (!mkdtemp(tmpl.data())) std::abort();
        dir = tmpl;
        auto opened = pf::SqliteStore::open(dir / "save.db", log);
        if (!opened.persistent) std::abort();
        store = opened.store;
        for (int i = 0; i < 100; ++i) keys.push_back("Key_" + std::to_string(i));
    }
    ~TempStore() {
        // Lets go of the store before its directory is deleted underneath it.
        store.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
    pf::Log log;
    std::shared_ptr<pf::KeyValueStore> store;
    std::vector<std::string> keys;
};

void BM_StoreSetInt(benchmark::State& state) {
    TempStore t;
    std::vector<double> micros;
    micros.reserve(1 << 16);
    int32_t i = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        // Write number 100 returns to Key_0 with the value 100 in place of 0, so a repeated key
        // still gets a new value.
        t.store->setInt(t.keys[size_t(i) % t.keys.size()], i);
        auto end = std::chrono::steady_clock::now();
        // Stops at the reserved 65,536 samples, so push_back does not reallocate during the run.
        if (micros.size() < micros.capacity())
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        ++i;
    }
    // nth_element puts the middle value in place without a full sort; four samples give index 2,
    // the upper of the middle two.
    std::nth_element(micros.begin(), micros.begin() + long(micros.size() / 2), micros.end());
    state.counters["median_us"] = micros.empty() ? 0 : micros[micros.size() / 2];
}
BENCHMARK(BM_StoreSetInt)->Repetitions(5)->DisplayAggregatesOnly();

void BM_StoreGetInt(benchmark::State& state) {
    TempStore t;
    for (auto& k : t.keys) t.store->setInt(k, 1);
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(t.store->getInt(t.keys[i++ % t.keys.size()]));
}
BENCHMARK(BM_StoreGetInt);

void BM_StoreSetString(benchmark::State& state) {
    TempStore t;
    for (auto _ : state) t.store->setString("0_2", "2024-03-07 09:05:01");
}
BENCHMARK(BM_StoreSetString);

}  // namespace

BENCHMARK_MAIN();
