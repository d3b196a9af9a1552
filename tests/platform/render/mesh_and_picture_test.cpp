/*
 * Checks the geometry and text pictures that are made on the CPU, so no window or GL context is
 * needed. Each mesh kind is built and examined for size, unit normals and winding, and then for
 * how its triangles are split into flat and curved ones. The text checks compare bitmaps with one
 * another instead of with fixed sizes, because the system font differs between machines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/render/MeshBuilder.h"
#include "platform/render/TextRasterizer.h"

namespace {

TEST(MeshBuilder, UnitMeshesWindOutwardAndFitTheirSizes) {
    // The hex prism reaches 0.5 along x, where its corners lie, but only 0.5 * sin 60° = 0.433
    // along z, where its sides are flat.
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
            // Absolute values make this the farthest reach from the origin on each axis, which is
            // the half size the cases list.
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
            // The cross product points to the side from which a, b, d run anticlockwise: (1,0,0)
            // and (0,1,0) give (0,0,1).
            glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            // A triangle with next to no area has no usable direction, so its winding cannot be
            // judged.
            if (glm::length(face) < 1e-7f) continue;
            EXPECT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0) << c.name << " triangle " << i / 3;
        }
    }
}

TEST(MeshBuilder, HexagonHasItsCornersOnTheXAxis) {
    pf::MeshData m = pf::buildHexPrism();
    // Turned by 30 degrees, the hexagon would reach only 0.433 along x and have no vertex at x =
    // 0.5, z = 0.
    bool cornerOnX = false;
    for (auto& v : m.vertices)
        if (std::abs(v.position.x - 0.5f) < 1e-5f && std::abs(v.position.z) < 1e-5f) cornerOnX = true;
    EXPECT_TRUE(cornerOnX);
}

// A renderer lights the flat part of a mesh with one normal per triangle: the split must keep
// every triangle, winding included, and put exactly the flat ones first.
TEST(MeshBuilder, FlatTrianglesComeFirstAndNoneIsLost) {
    // With both flags false the mesh must hold flat and curved triangles alike.
    struct Case {
        pf::MeshKind kind;
        const char* name;
        bool allFlat, noneFlat;
    } cases[] = {
        {pf::MeshKind::Box, "box", true, false},
        {pf::MeshKind::HexPrism, "hex prism", true, false},
        {pf::MeshKind::Quad, "quad", true, false},
        {pf::MeshKind::Sphere, "sphere", false, true},
        {pf::MeshKind::Cylinder, "cylinder (flat caps, round side)", false, false},
    };
    using Tri = std::array<uint16_t, 3>;
    // Keeps the index order inside each triple. The sort further down moves whole triples only, so
    // a flipped triangle {0, 2, 1} would not match {0, 1, 2}.
    auto triangles = [](const pf::MeshData& m) {
        std::vector<Tri> t;
        for (size_t i = 0; i < m.indices.size(); i += 3)
            t.push_back({m.indices[i], m.indices[i + 1], m.indices[i + 2]});
        return t;
    };
    for (const Case& c : cases) {
        pf::MeshData m = pf::buildMesh(c.kind);
        std::vector<Tri> before = triangles(m);
        // The result counts indices, not triangles: 36 would mean that triangles 0 to 11 are flat.
        const size_t flat = pf::flatTrianglesFirst(m);
        std::vector<Tri> after = triangles(m);
        ASSERT_EQ(flat % 3, 0u) << c.name;
        // A mixed mesh has no fixed count here, so it is compared with itself and the next check
        // demands a split strictly between none and all.
        const size_t want = c.allFlat ? m.indices.size() : c.noneFlat ? 0 : flat;
        EXPECT_EQ(flat, want) << c.name;
        EXPECT_TRUE(c.allFlat || c.noneFlat || (flat > 0 && flat < m.indices.size())) << c.name;
        for (size_t i = 0; i < after.size(); ++i) {
            const Tri& t = after[i];
            const glm::vec3 n = m.vertices[t[0]].normal;
            // Flat means exactly equal normals at the three corners, without a tolerance.
            const bool same = m.vertices[t[1]].normal == n && m.vertices[t[2]].normal == n;
            EXPECT_EQ(same, i < flat / 3) << c.name << " triangle " << i;
        }
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(before, after) << c.name;
    }
}

TEST(TextRasterizer, RendersWithASystemFont) {
    // Declared outside the try block so that it outlives it; the constructor throws when no font
    // is found.
    std::unique_ptr<pf::TextRasterizer> text;
    try {
        text = std::make_unique<pf::TextRasterizer>();
    } catch (const pf::NoFontError& e) {
        GTEST_SKIP() << e.what();
    }
    pf::Bitmap one = text->render("1", 32, true), many = text->render("12345", 32, true);
    ASSERT_FALSE(one.empty());
    // Five digits need not be five times as wide as one, so three times leaves room for the font's
    // spacing.
    EXPECT_GT(many.width, one.width * 3);
    EXPECT_GT(text->render("1", 64, true).height, one.height);
    // Text without visible marks gives an empty bitmap, and callers must expect that.
    EXPECT_TRUE(text->render("", 32, false).empty());
    EXPECT_TRUE(text->render("   ", 32, false).empty());
    // Wrapping a long line makes it taller and no wider than the wrap width.
    pf::Bitmap wrapped = text->render("a long line of words to wrap", 24, false, 120);
    EXPECT_LE(wrapped.width, 120);
    EXPECT_GT(wrapped.height, text->render("a", 24, false).height);
    // An outline grows the picture on every side and darkens its edge.
    pf::Bitmap rimmed = text->render("1", 32, true, 0, 3);
    // Three pixels of outline on the left and three on the right make 6.
    EXPECT_EQ(rimmed.width, one.width + 6);
}

}  // namespace
