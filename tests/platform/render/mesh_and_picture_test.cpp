#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/render/MeshBuilder.h"
#include "platform/render/Palette.h"
#include "platform/render/PictureLibrary.h"
#include "platform/render/TextRasterizer.h"

namespace {

TEST(MeshBuilder, UnitMeshesWindOutwardAndFitTheirSizes) {
    struct Case {
        pf::MeshKind kind;
        glm::vec3 extent;  // half size along x, y, z
        const char* name;
    } cases[] = {
        {pf::MeshKind::HexPrism, {0.5f, 0.5f, 0.433f}, "hex prism"},
        {pf::MeshKind::Box, {0.5f, 0.5f, 0.5f}, "box"},
        {pf::MeshKind::Sphere, {0.5f, 0.5f, 0.5f}, "sphere"},
        {pf::MeshKind::Cylinder, {0.5f, 0.5f, 0.5f}, "cylinder"},
        {pf::MeshKind::Quad, {0.5f, 0.5f, 0.0f}, "quad"},
    };
    for (auto& c : cases) {
        pf::MeshData m = pf::buildMesh(c.kind);
        ASSERT_FALSE(m.indices.empty()) << c.name;
        ASSERT_EQ(m.indices.size() % 3, 0u) << c.name;
        glm::vec3 hi(-1e9f);
        for (auto& v : m.vertices) {
            hi = glm::max(hi, glm::abs(v.position));
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << c.name;
        }
        EXPECT_NEAR(hi.x, c.extent.x, 2e-3f) << c.name;
        EXPECT_NEAR(hi.y, c.extent.y, 2e-3f) << c.name;
        EXPECT_NEAR(hi.z, c.extent.z, 2e-3f) << c.name;
        // Every triangle faces the way its vertices' normals point: culling keeps the outside.
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            auto& a = m.vertices[m.indices[i]];
            auto& b = m.vertices[m.indices[i + 1]];
            auto& d = m.vertices[m.indices[i + 2]];
            glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            if (glm::length(face) < 1e-7f) continue;
            EXPECT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0) << c.name << " triangle " << i / 3;
        }
    }
}

TEST(MeshBuilder, HexagonHasItsCornersOnTheXAxis) {
    pf::MeshData m = pf::buildHexPrism();
    bool cornerOnX = false;
    for (auto& v : m.vertices)
        if (std::abs(v.position.x - 0.5f) < 1e-5f && std::abs(v.position.z) < 1e-5f) cornerOnX = true;
    EXPECT_TRUE(cornerOnX);
}

TEST(Palette, TenChipColoursAreDistinctWithDistinctSymbols) {
    std::set<int> symbols;
    for (int a = 1; a <= 10; ++a) {
        ASSERT_NE(pf::palette::chip(a), nullptr);
        symbols.insert(int(pf::palette::chip(a)->symbol));
        for (int b = a + 1; b <= 10; ++b)
            EXPECT_GT(
                glm::length(glm::vec3(pf::palette::chip(a)->color) - glm::vec3(pf::palette::chip(b)->color)),
                0.2f)
                << pf::palette::chip(a)->name << " vs " << pf::palette::chip(b)->name;
    }
    EXPECT_EQ(symbols.size(), 10u);
    EXPECT_EQ(pf::palette::chip(0), nullptr);
    EXPECT_EQ(pf::palette::chip(11), nullptr);
    EXPECT_EQ(pf::palette::chip(1)->name, "Red");
    EXPECT_EQ(pf::palette::chip(10)->name, "Black");
}

TEST(PictureLibrary, EveryPictureIsDrawnOnceAndHasContent) {
    pf::PictureLibrary lib;
    // Fingerprints, not the bytes: GCC's optimiser warns falsely on sets of byte vectors.
    std::set<uint64_t> seen;
    auto fingerprint = [](const std::vector<uint8_t>& bytes) {
        uint64_t h = 1469598103934665603ull;
        for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
        return h;
    };
    for (const auto& name : lib.names()) {
        const pf::Bitmap* p = lib.get(name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(p->width, pf::PictureLibrary::kSize) << name;
        int opaque = 0;
        for (size_t i = 3; i < p->rgba.size(); i += 4) opaque += p->rgba[i] > 128;
        EXPECT_GT(opaque, 300) << name << " is nearly empty";
        EXPECT_LT(opaque, p->width * p->height) << name << " covers its whole square";
        EXPECT_TRUE(seen.insert(fingerprint(p->rgba)).second) << name << " looks like another picture";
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

TEST(Bitmap, HalvingAveragesTwoByTwoAndEndsAtOnePixel) {
    struct Case {
        int w, h, halfW, halfH;
    } cases[] = {{4, 4, 2, 2}, {5, 3, 2, 1}, {1, 7, 1, 3}, {1, 1, 1, 1}, {300, 1, 150, 1}};
    for (auto c : cases) {
        pf::Bitmap b(c.w, c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) b.set(x, y, glm::u8vec4((x + y) % 2 ? 200 : 100, 50, 0, 255));
        pf::Bitmap half = b.halved();
        EXPECT_EQ(half.width, c.halfW) << c.w << "x" << c.h;
        EXPECT_EQ(half.height, c.halfH) << c.w << "x" << c.h;
        EXPECT_EQ(half.at(0, 0).g, 50) << c.w << "x" << c.h;
        EXPECT_EQ(half.at(0, 0).a, 255) << c.w << "x" << c.h;
        // Every level down to one pixel: a texture missing its last level samples as black.
        int levels = 1;
        for (pf::Bitmap l = b; l.width > 1 || l.height > 1; l = l.halved()) ++levels;
        EXPECT_EQ(levels, 1 + int(std::floor(std::log2(std::max(c.w, c.h))))) << c.w << "x" << c.h;
    }
    // Where the square holds both shades the result is their mean.
    pf::Bitmap checker(2, 2);
    for (int i = 0; i < 4; ++i)
        checker.set(i % 2, i / 2, glm::u8vec4(i == 0 || i == 3 ? 200 : 100, 0, 0, 255));
    EXPECT_EQ(checker.halved().at(0, 0).r, 150);
    // On an odd size every source pixel counts: the level spans the whole picture, not all but
    // its last column.
    pf::Bitmap row(3, 1);
    for (int x = 0; x < 3; ++x) row.set(x, 0, glm::u8vec4(uint8_t(90 * x), 0, 0, 255));
    EXPECT_EQ(row.halved().at(0, 0).r, 90);
    pf::Bitmap wide(5, 2);
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 2; ++y) wide.set(x, y, glm::u8vec4(x < 2 ? 0 : 250, 0, 0, 255));
    pf::Bitmap halfWide = wide.halved();
    EXPECT_EQ(halfWide.at(0, 0).r, 50);   // pixels 0, 1 and half of pixel 2
    EXPECT_EQ(halfWide.at(1, 0).r, 250);  // the rest of pixel 2, then 3 and 4
}

TEST(TextRasterizer, RendersWithASystemFont) {
    std::unique_ptr<pf::TextRasterizer> text;
    try {
        text = std::make_unique<pf::TextRasterizer>();
    } catch (const pf::NoFontError& e) {
        GTEST_SKIP() << e.what();
    }
    pf::Bitmap one = text->render("1", 32, true), many = text->render("12345", 32, true);
    ASSERT_FALSE(one.empty());
    EXPECT_GT(many.width, one.width * 3);
    EXPECT_GT(text->render("1", 64, true).height, one.height);
    EXPECT_TRUE(text->render("", 32, false).empty());
    EXPECT_TRUE(text->render("   ", 32, false).empty());
    // Wrapping a long line makes it taller and no wider than the wrap width.
    pf::Bitmap wrapped = text->render("a long line of words to wrap", 24, false, 120);
    EXPECT_LE(wrapped.width, 120);
    EXPECT_GT(wrapped.height, text->render("a", 24, false).height);
    // An outline grows the picture on every side and darkens its edge.
    pf::Bitmap rimmed = text->render("1", 32, true, 0, 3);
    EXPECT_EQ(rimmed.width, one.width + 6);
}

}  // namespace
