// Every screen the renderer draws, compared with a reference picture of it: the scripts in
// bench/screens lead the real app to each screen, at a small window size so a run is quick.
// A changed renderer must draw the same pictures (within rounding); after a change meant to
// show, write new references with the command the failure message gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "tests/e2e/App_Fixture.h"

namespace fs = std::filesystem;

namespace {

struct Rgb {
    int width = 0, height = 0;
    std::vector<unsigned char> px;
    bool load(const fs::path& p) {
        int channels = 0;
        unsigned char* data = stbi_load(p.c_str(), &width, &height, &channels, 3);
        if (!data) return false;
        px.assign(data, data + size_t(width) * size_t(height) * 3);
        stbi_image_free(data);
        return true;
    }
};

struct Difference {
    double meanChannel = 0;  // mean absolute difference per channel, 0..255
    double farShare = 0;     // share of pixels with a channel off by more than 24
};

Difference Compare(const Rgb& a, const Rgb& b) {
    Difference d;
    const size_t n = a.px.size() / 3;
    size_t far = 0;
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int e = std::abs(int(a.px[i * 3 + c]) - int(b.px[i * 3 + c]));
            sum += e;
            worst = std::max(worst, e);
        }
        if (worst > 24) ++far;
    }
    d.meanChannel = n ? sum / double(n * 3) : 0;
    d.farShare = n ? double(far) / double(n) : 0;
    return d;
}

class Screens : public e2e::App_Fixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(Screens, LookAsTheirReferencePicture) {
    const std::string name = GetParam();
    const fs::path source = content_.parent_path();
    const fs::path script = source / "bench" / "screens" / (name + ".txt");
    const fs::path reference = source / "tests" / "e2e" / "screens" / (name + ".png");
    ASSERT_TRUE(fs::exists(script)) << script;
    std::vector<std::string> args = {"--save", "save.db", "--seed", "3",     "--level", "1",
                                     "--size", "270x480", "--script", script.string(), "--frames",
                                     "30"};
    // A screen with content of its own (the big board's layout) has it in a folder of its name.
    const fs::path content = source / "bench" / "screens" / name;
    if (fs::is_directory(content)) args.insert(args.end(), {"--content", content.string()});
    std::vector<std::string> run = args;
    run.insert(run.end(), {"--screenshot", "shot.png"});
    const e2e::Outcome r =
        App(run, "", "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
    if (r.status == 1 && r.err.find("no window") != std::string::npos)
        GTEST_SKIP() << "no GL context can be made here (offscreen SDL video): " << r.err;
    ASSERT_EQ(r.status, 0) << r.err;

    Rgb shot, ref;
    ASSERT_TRUE(shot.load(Path("shot.png"))) << "the screenshot does not read as a PNG";
    ASSERT_TRUE(ref.load(reference)) << reference;
    ASSERT_EQ(shot.width, ref.width);
    ASSERT_EQ(shot.height, ref.height);
    const Difference d = Compare(shot, ref);
    std::string remake = "SDL_VIDEODRIVER=offscreen build/stackisles";
    for (const auto& a : args) remake += " " + a;
    remake += " --screenshot " + reference.string();
    const fs::path kept = fs::temp_directory_path() / ("stackisles-screen-" + name + ".png");
    if (d.meanChannel >= 1.0 || d.farShare >= 0.004) fs::copy_file(Path("shot.png"), kept, fs::copy_options::overwrite_existing);
    EXPECT_LT(d.meanChannel, 1.0) << name << ": kept as " << kept << "; a meant change: " << remake;
    EXPECT_LT(d.farShare, 0.004) << name << ": kept as " << kept << "; a meant change: " << remake;
}

INSTANTIATE_TEST_SUITE_P(Game, Screens,
                         ::testing::Values("board", "board97", "bigboard", "pass", "fail", "settings", "quit",
                                           "island", "building", "runner", "running"),
                         [](const auto& info) { return std::string(info.param); });

// A screen added to the benchmarks is compared too.
TEST(ScreenScripts, EveryBenchmarkedScreenHasAReferencePicture) {
    const char* src = std::getenv("STACKISLES_SOURCE_DIR");
    const fs::path source = src ? fs::path(src) : fs::current_path();
    int scripts = 0;
    for (const auto& e : fs::directory_iterator(source / "bench" / "screens")) {
        if (e.path().extension() != ".txt") continue;
        ++scripts;
        const std::string name = e.path().stem().string();
        EXPECT_TRUE(fs::exists(source / "tests" / "e2e" / "screens" / (name + ".png"))) << name;
    }
    EXPECT_GT(scripts, 0);
}

}  // namespace
