#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "board/Chip.h"
#include "board/Grid_Controller.h"
#include "board/Grid_Tile.h"
#include "core/Game_Controller.h"
#include "platform/content/Content.h"
#include "platform/ui/Text.h"
#include "scenes/Board_Content.h"
#include "tests/support/game/Headless_Game.h"

namespace {

using game::Headless_Game;

std::shared_ptr<const game::Board_Content> Standard() {
    static auto content =
        std::make_shared<const game::Board_Content>(game::Board_Content::Load(pf::Content::standard()));
    return content;
}

// The count on a tile's top chip must lie on its top face and read the right way up from the
// player's side however the board is turned; standing up, half of it sinks into the chip.
TEST(BoardLook, CountLabelsOnTheBoardLieFlatAndFaceThePlayerAfterEveryTurn) {
    Headless_Game g({.content = Standard()});
    g.world.runFor(1.1);
    g.Drag(g.Slot_Point(0), g.Tile_Point(9));
    g.world.runFor(1.0);
    auto* tile = g.Tiles()[9];
    ASSERT_FALSE(tile->Chips.empty());
    auto* label = tile->Chips.back()->gameObject().getComponentInChildren<pf::WorldText>();
    ASSERT_NE(label, nullptr);
    auto* grid = game::Grid_Controller::instance.get();
    ASSERT_TRUE(grid && grid->Grid_Tiles_Parent);

    for (float yaw : {0.0f, 40.0f, 135.0f, 290.0f}) {
        SCOPED_TRACE(yaw);
        grid->Grid_Tiles_Parent->transform().setRotation(glm::quat(glm::radians(glm::vec3(0, yaw, 0))));
        game::Game_Controller::instance->GridRotated();
        const glm::quat r = label->transform().rotation();
        const glm::vec3 normal = r * glm::vec3(0, 0, 1), right = r * glm::vec3(1, 0, 0);
        EXPECT_NEAR(std::abs(normal.y), 1.0f, 1e-4f) << "the text plane is horizontal";
        EXPECT_NEAR(right.x, 1.0f, 1e-4f) << "the text runs left to right across the screen";
    }
}

}  // namespace
