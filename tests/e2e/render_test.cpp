// The real app in an offscreen window: a board frame written to a PNG and read back.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "art/Chip_Palette.h"
#include "tests/e2e/App_Fixture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using e2e::Read;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    glm::vec3 at(size_t i) const { return glm::vec3(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]) / 255.0f; }
    size_t size() const { return size_t(width) * size_t(height); }
};

// Pixels showing `colour` as a lit surface does: the colour scaled by a light factor near one,
// each channel within a small distance of it (labels, symbols and shadows do not count).
int Lit_Pixels(const Picture& p, glm::vec3 colour) {
    int n = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const glm::vec3 px = p.at(i);
        const float k = glm::dot(px, colour) / glm::dot(colour, colour);
        if (k < 0.7f || k > 1.25f) continue;
        const glm::vec3 d = glm::abs(px - colour * k);
        if (std::max({d.r, d.g, d.b}) < 0.05f) ++n;
    }
    return n;
}

class Render : public e2e::App_Fixture {
protected:
    // Runs the app in an offscreen window; returns its exit status, its error text in `err`.
    // ASAN_OPTIONS: under the sanitizers the GL driver's allocations that live until exit would
    // read as leaks of the game (ignored by other builds).
    int App(const std::vector<std::string>& args, std::string& err) {
        const e2e::Outcome r = App_Fixture::App(
            args, "", "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
        err = r.err;
        return r.status;
    }
};

TEST_F(Render, ABoardFrameShowsTheTilesAndTheOfferedChipsInTheirColours) {
    std::string err;
    const int status = App({"--save", "save.db", "--seed", "3", "--level", "1", "--frames", "150", "--size",
                            "540x960", "--screenshot", "board.png", "--dump", "dump.json"},
                           err);
    if (status == 1 && err.find("no window") != std::string::npos)
        GTEST_SKIP() << "no GL context can be made here (offscreen SDL video): " << err;
    ASSERT_EQ(status, 0) << err;

    Picture pic;
    int channels = 0;
    unsigned char* data = stbi_load((dir_ / "board.png").c_str(), &pic.width, &pic.height, &channels, 3);
    ASSERT_NE(data, nullptr) << "the screenshot does not read as a PNG";
    pic.rgb.assign(data, data + pic.size() * 3);
    stbi_image_free(data);
    ASSERT_EQ(pic.width, 540);
    ASSERT_EQ(pic.height, 960);

    // Not blank: no single colour covers almost all of it, and there is plenty of detail.
    std::map<unsigned, int> counts;
    for (size_t i = 0; i < pic.size(); ++i)
        ++counts[unsigned(pic.rgb[i * 3]) << 16 | unsigned(pic.rgb[i * 3 + 1]) << 8 | pic.rgb[i * 3 + 2]];
    int most = 0;
    for (const auto& [c, n] : counts) most = std::max(most, n);
    EXPECT_LT(most, int(pic.size() * 0.9)) << "one colour fills the frame";
    EXPECT_GT(counts.size(), 200u) << "too few colours for a board with chips and widgets";

    // A top face of an offered stack is some thousands of pixels at this size; a tile's too.
    const int enough = 400;
    const json grid = json::parse(Read(content_ / "tuning" / "Grid_Data.json"));
    const auto tile = grid["Tile_Color_Unselected"];
    EXPECT_GT(Lit_Pixels(pic, {tile[0].get<float>(), tile[1].get<float>(), tile[2].get<float>()}),
              enough * 10)
        << "the board's tiles";

    const json dump = json::parse(Read(dir_ / "dump.json"));
    std::vector<int> offered;
    for (const auto& stack : dump["offer"]) {
        ASSERT_FALSE(stack.is_null() || stack.empty()) << "the level starts with three offered stacks";
        const int top = stack.back().get<int>();
        offered.push_back(top);
        const auto* c = game::palette::chip(top);
        ASSERT_NE(c, nullptr) << top;
        EXPECT_GT(Lit_Pixels(pic, glm::vec3(c->color)), enough) << "offered top colour " << c->name;
    }
    // A colour that is nowhere in play is not painted either (a chip drawn in a wrong colour).
    for (int colour : {6, 7}) {  // pink, purple: not in level 1's colours
        bool inPlay = false;
        for (const auto& stack : dump["offer"])
            for (const auto& chip : stack) inPlay |= chip.get<int>() == colour;
        if (inPlay) continue;
        EXPECT_LT(Lit_Pixels(pic, glm::vec3(game::palette::chip(colour)->color)), enough / 4)
            << game::palette::chip(colour)->name;
    }
}

// --measure counts the start from the launcher's own clock when it gives one, and leaves that
// line out when what it gives is not a time.
TEST_F(Render, MeasureCountsTheStartFromTheLaunchTimeGiven) {
    struct Case {
        std::string launchedAt;
        bool counted;
    };
    const Case cases[] = {{"$(date +%s.%N)", true}, {"$(date +%s)", true}, {"yesterday", false}, {"", false},
                          {"12.5e", false}};
    for (const Case& c : cases) {
        const e2e::Outcome r = App_Fixture::App(
            {"--save", Path("m.db").string(), "--frames", "1", "--measure"}, "",
            "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy STACKISLES_LAUNCHED_AT=\"" +
                c.launchedAt + "\"");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("exec to first frame: "), std::string::npos) << r.out;
        const size_t at = r.out.find("launch to first frame: ");
        EXPECT_EQ(at != std::string::npos, c.counted) << c.launchedAt << "\n" << r.out;
        if (at == std::string::npos) continue;
        const double ms = std::stod(r.out.substr(at + std::string("launch to first frame: ").size()));
        EXPECT_GT(ms, 0) << c.launchedAt;
        // Whole seconds of launch time read up to a second early; a minute is past any start.
        EXPECT_LT(ms, 60000) << c.launchedAt;
    }
}

}  // namespace
