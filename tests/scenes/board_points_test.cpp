// The projection the driver's scripts and the test harness aim with: a point a finger cannot
// reach (off the screen, behind the camera, no such tile or slot) is no point at all.
#include <gtest/gtest.h>

#include <memory>

#include "platform/camera/Camera.h"
#include "platform/content/Content.h"
#include "scenes/Board_Content.h"
#include "scenes/Board_Points.h"
#include "tests/support/game/Headless_Game.h"

namespace {

using game::Headless_Game;
using game::Standard_Content;

TEST(BoardPoints, OnlyPointsOnTheScreenAreGiven) {
    Headless_Game g({.content = Standard_Content()});
    // The first set is still sliding in from beyond the right edge.
    EXPECT_FALSE(game::Slot_Screen_Point(g.world, 2));
    EXPECT_EQ(g.Slot_Point(2), Headless_Game::kNowhere);
    g.world.runFor(1.1);
    for (int slot = 0; slot < 3; ++slot) EXPECT_TRUE(game::Slot_Screen_Point(g.world, slot)) << slot;
    const int tiles = int(g.Tiles().size());
    for (int t = 0; t < tiles; ++t) {
        auto p = game::Tile_Screen_Point(g.world, t);
        ASSERT_TRUE(p) << t;
        EXPECT_EQ(g.Tile_Point(t), *p);
    }
    for (int bad : {-1, tiles}) EXPECT_FALSE(game::Tile_Screen_Point(g.world, bad));
    for (int bad : {-1, 3}) EXPECT_FALSE(game::Slot_Screen_Point(g.world, bad));

    // Behind the camera and beside the screen.
    auto* cam = pf::Camera::main(g.world);
    ASSERT_NE(cam, nullptr);
    const glm::vec3 eye = cam->transform().position(), ahead = cam->transform().forward();
    EXPECT_FALSE(game::Board_Screen_Point(g.world, eye - ahead * 2.0f));
    EXPECT_TRUE(game::Board_Screen_Point(g.world, eye + ahead * 2.0f));
    EXPECT_FALSE(game::Board_Screen_Point(g.world, eye + ahead * 2.0f + cam->transform().right() * 50.0f));
}

}  // namespace
