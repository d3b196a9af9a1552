/*
 * Checks that chip colours and drawn pictures can be told apart: chips by colour and symbol,
 * pictures by their pixels. The picture test registers the game's pictures in an empty library and
 * then walks every name in it, so a newly registered picture is covered without touching the test.
 * Failures in these loops carry the name of the colour or picture at fault.
 */
#include <gtest/gtest.h>

#include <set>

#include "art/Chip_Palette.h"
#include "art/Game_Pictures.h"
#include "platform/picture/PictureLibrary.h"

namespace {

TEST(Palette, TenChipColoursAreDistinctWithDistinctSymbols) {
    std::set<int> symbols;
    for (int a = 1; a <= 10; ++a) {
        ASSERT_NE(game::palette::chip(a), nullptr);
        symbols.insert(int(game::palette::chip(a)->symbol));
        // Starting at a + 1 takes each pair once; the distance is between RGB vectors, alpha left
        // out.
        for (int b = a + 1; b <= 10; ++b)
            EXPECT_GT(
                glm::length(glm::vec3(game::palette::chip(a)->color) - glm::vec3(game::palette::chip(b)->color)),
                0.2f)
                << game::palette::chip(a)->name << " vs " << game::palette::chip(b)->name;
    }
    EXPECT_EQ(symbols.size(), 10u);
    EXPECT_EQ(game::palette::chip(0), nullptr);
    EXPECT_EQ(game::palette::chip(11), nullptr);
    EXPECT_EQ(game::palette::chip(1)->name, "Red");
    EXPECT_EQ(game::palette::chip(10)->name, "Black");
}

TEST(Game_Pictures, EveryPictureIsDrawnOnceAndHasContent) {
    pf::PictureLibrary lib;
    game::Register_Game_Pictures(lib);
    // Fingerprints, not the bytes: GCC's optimiser warns falsely on sets of byte vectors.
    std::set<uint64_t> seen;
    // Folds the bytes in order into 64 bits; equal pictures get equal values, so the insert below
    // fails on a repeat.
    auto fingerprint = [](const std::vector<uint8_t>& bytes) {
        uint64_t h = 1469598103934665603ull;
        for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
        return h;
    };
    for (const auto& name : lib.names()) {
        const pf::Bitmap* p = lib.get(name);
        ASSERT_NE(p, nullptr) << name;
        // The splash's picture fills most of a screen: it is painted four times as large.
        const int size = name == "splash_scene" ? 4 * pf::PictureLibrary::kSize : pf::PictureLibrary::kSize;
        EXPECT_EQ(p->width, size) << name;
        int opaque = 0;
        // RGBA holds four bytes a pixel, so starting at 3 and stepping by 4 visits the alpha bytes
        // alone.
        for (size_t i = 3; i < p->rgba.size(); i += 4) opaque += p->rgba[i] > 128;
        EXPECT_GT(opaque, 300) << name << " is nearly empty";
        EXPECT_LT(opaque, p->width * p->height) << name << " covers its whole square";
        EXPECT_TRUE(seen.insert(fingerprint(p->rgba)).second) << name << " looks like another picture";
        // A second get must hand back the same bitmap, not a new drawing.
        EXPECT_EQ(lib.get(name), p) << name << " was drawn again";
    }
    for (const char* needed :
         {"coin",         "jar",           "hammer", "hand",     "renew",     "star",     "lock",
          "ad_badge",     "sparkle",       "gear",   "sound_on", "sound_off", "music_on", "music_off",
          "vibration_on", "vibration_off", "button", "fruit_1",  "fruit_10",  "symbol_1", "symbol_10"})
        EXPECT_TRUE(lib.knows(needed)) << needed;
    EXPECT_EQ(lib.get("no such picture"), nullptr);
    EXPECT_FALSE(lib.size("no such picture"));
}

}  // namespace
