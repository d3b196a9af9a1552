#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>

#include "platform/picture/Bitmap.h"
#include "platform/picture/Canvas.h"
#include "platform/picture/PictureLibrary.h"

namespace {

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

TEST(PictureLibrary, PaintsARegisteredPictureOnceAndRepaintsWhenReplaced) {
    pf::PictureLibrary lib;
    int painted = 0;
    lib.add("dot", [&] {
        ++painted;
        pf::paint::Canvas c(32);
        c.fill(pf::paint::circle({16, 16}, 8), {1, 0, 0, 1});
        return c.done();
    });
    EXPECT_TRUE(lib.knows("dot"));
    EXPECT_EQ(painted, 0) << "painted only when first asked for";
    const pf::Bitmap* dot = lib.get("dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->at(16, 16), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(dot->at(1, 1).a, 0);
    EXPECT_EQ(lib.get("dot"), dot);
    EXPECT_EQ(painted, 1);
    // The size of what the painter makes, not a fixed square.
    EXPECT_EQ(lib.size("dot"), glm::vec2(32, 32));

    lib.add("dot", [] { return pf::Bitmap(8, 4); });
    ASSERT_NE(lib.get("dot"), nullptr);
    EXPECT_EQ(lib.get("dot")->width, 8) << "a replaced picture is painted anew";
    EXPECT_EQ(lib.size("dot"), glm::vec2(8, 4));

    EXPECT_EQ(lib.get("no such picture"), nullptr);
    EXPECT_FALSE(lib.size("no such picture"));
    // The engine's own tintable disc is always there.
    ASSERT_NE(lib.get("circle"), nullptr);
    EXPECT_EQ(lib.get("circle")->at(64, 64), glm::u8vec4(255, 255, 255, 255));
}

TEST(PictureLibrary, PaintingAheadPaintsEachPictureOnceAndTheSame) {
    // Pictures asked for while the worker paints ahead: each painted once, by whichever thread
    // comes first, and the same as a library that paints only on use.
    auto disc = [](int r) {
        return [r] {
            pf::paint::Canvas c(64);
            c.fill(pf::paint::circle({32, 32}, float(r)), {0, 1, 0, 1});
            return c.done();
        };
    };
    pf::PictureLibrary ahead, onUse;
    std::atomic<int> painted{0};
    for (int r = 4; r < 30; ++r) {
        const std::string name = "disc_" + std::to_string(r);
        ahead.add(name, [&painted, paint = disc(r)] {
            ++painted;
            return paint();
        });
        onUse.add(name, disc(r));
    }
    ahead.paintAhead();
    ahead.paintAhead();  // once is enough
    for (int r = 29; r >= 4; --r) {  // from the end of the worker's order, to meet it midway
        const std::string name = "disc_" + std::to_string(r);
        const pf::Bitmap* a = ahead.get(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->rgba, onUse.get(name)->rgba) << name;
    }
    EXPECT_EQ(painted, 26);

    // A picture registered meanwhile stops the worker first; the library still paints on use.
    pf::PictureLibrary later;
    for (int r = 4; r < 30; ++r) later.add("disc_" + std::to_string(r), disc(r));
    later.paintAhead();
    later.add("disc_4", [] { return pf::Bitmap(8, 4); });
    EXPECT_EQ(later.get("disc_4")->width, 8);
    EXPECT_EQ(later.get("disc_29")->rgba, onUse.get("disc_29")->rgba);
}

TEST(Canvas, OverKeepsTheBaseWhereTheTopIsClear) {
    pf::paint::Canvas base(16), top(16);
    base.fill(pf::paint::roundRect({0, 0}, {16, 16}, 0), {0, 0, 1, 1});
    top.fill(pf::paint::roundRect({0, 0}, {8, 16}, 0), {1, 0, 0, 1});
    pf::Bitmap out = pf::paint::over(base.done(), top.done());
    EXPECT_EQ(out.at(2, 8), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(out.at(12, 8), glm::u8vec4(0, 0, 255, 255));
}

}  // namespace

// Painting visits only the box a shape gives for a distance; a box too small would clip the
// shape's edge. Every point outside it must be at least that far from the shape.
TEST(PaintShapes, NoPointOutsideAShapesBoxIsNearerThanItSays) {
    using namespace pf::paint;
    struct Case {
        const char* name;
        Sdf shape;
    } cases[] = {
        {"circle", circle({40, 50}, 20)},
        {"flat ellipse", ellipse({64, 64}, {44, 6})},
        {"tall ellipse", ellipse({30, 60}, {5, 40})},
        {"round rect", roundRect({10, 20}, {90, 40}, 8)},
        {"round rect, radius past half", roundRect({10, 20}, {30, 30}, 12)},
        {"segment", segment({10, 100}, {100, 10}, 6)},
        {"polygon", polygon(starPoints({64, 64}, 50, 20, 5))},
        {"ring", ring({64, 64}, 30, 4)},
        {"arc", arc({64, 64}, 40, 6, 20, 300)},
        {"union", unite(circle({20, 20}, 10), circle({100, 100}, 10))},
        {"subtraction", subtract(circle({64, 64}, 30), circle({64, 64}, 20))},
        {"intersection", intersect(circle({50, 64}, 30), circle({80, 64}, 30))},
        {"grown", grow(ellipse({64, 64}, {30, 8}), 4)},
        {"shrunk", grow(circle({64, 64}, 30), -6)},
        {"grown arc", grow(arc({64, 64}, 40, 6, 90, 180), 3)},
    };
    for (const auto& c : cases)
        for (float within : {0.5f, 3.0f}) {
            const Box b = c.shape.bounds(within);
            for (float y = -20; y < 150; y += 0.5f)
                for (float x = -20; x < 150; x += 0.5f) {
                    if (x >= b.lo.x && x <= b.hi.x && y >= b.lo.y && y <= b.hi.y) continue;
                    ASSERT_GE(c.shape({x, y}), within - 1e-3f) << c.name << " at " << x << "," << y;
                }
        }
}
