/*
 * Drives the input manager with simulated presses, moves and releases over a small mixed board,
 * then checks where the stack ended, how tiles are tinted and how often the device pulsed. Each
 * test builds its own fixture, so boards, stacks and pulse counts start afresh. The ad test also
 * needs a test network and a mediation manager, whose static instance it clears itself.
 */
#include <gtest/gtest.h>

#include "platform/sdk/Sdk.h"
#include "platform/sdk/TestAdsNetwork.h"
#include "tests/support/Quiet_Services.h"
#include "services/MediationManager.h"
#include "tests/input/OfferingFixture.h"

namespace {

using game::Chip_Color;
using input_testing::OfferingFixture;
using input_testing::Row_Layout;

// Tiles: 0 free, 1 occupied (Red), 2 free, 3 ad-locked, 4 score-locked (50), 5 free (north of 2).
std::string Mixed_Board() {
    // The five entries are tiles 0 to 4, and where `q` is written it equals the index minus 2, so
    // entry 3 has q 1. Tile 5 is not in this list and is added by Row_Layout.
    return Row_Layout({"", R"({"q": -1, "r": 0, "Starting_Chips": [1]})", "",
                       R"({"q": 1, "r": 0, "IsAdBased": true})",
                       R"({"q": 2, "r": 0, "IsScoreBased": true, "ScoreToUnlock": 50})"});
}

// A point well outside the board and the offering.
constexpr glm::vec2 kOffBoard{1000, 300};

TEST(InputManager, DropsPlaceOnFreeTilesOnlyAndPulseAsTheyShould) {
    struct Case {
        const char* name;
        int tile;  // -1: off the board
        bool placed;
        int pulses;  // with vibration on: the pick, plus the release unless the tile was locked
    };
    const Case cases[] = {
        {"free", 0, true, 2},          {"occupied", 1, false, 2},       {"ad-locked", 3, false, 1},
        {"score-locked", 4, false, 1}, {"off the board", -1, false, 2},
    };
    // Five cases with vibration on and off give ten runs, each with a new world, so a stack placed
    // in one can't affect the next.
    for (const Case& c : cases)
        for (bool vibration : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (vibration ? " vibration on" : " vibration off"));
            OfferingFixture f(Mixed_Board(), {.vibration = vibration});
            // Position and colours are read before the drag, because after a successful drop the
            // slot no longer has a stack to ask.
            const glm::vec3 home = f.offered(1)->transform().position();
            const auto stack = f.offeredColors(1);
            // Off the board there is no tile to read, as -1 is not an index. The empty list is
            // then never compared.
            const auto before = c.tile >= 0 ? f.chips(c.tile) : std::vector<Chip_Color>{};
            f.drag(f.slotPoint(1), c.tile >= 0 ? f.tilePoint(c.tile) : kOffBoard);
            EXPECT_EQ(f.haptics().count(), vibration ? c.pulses : 0);
            if (c.placed) {
                EXPECT_EQ(f.offered(1), nullptr) << "the slot empties";
                EXPECT_EQ(f.chips(c.tile), stack);
            } else {
                // An assert, because the lines below dereference the stack.
                ASSERT_NE(f.offered(1), nullptr) << "sent back";
                // The stack must be the anchor's child again, not merely lie at the same spot. The
                // zero local position below checks the same from the parent's side.
                EXPECT_EQ(&f.offered(1)->gameObject(), f.anchors[1]->child(0));
                EXPECT_EQ(f.offered(1)->transform().position(), home);
                EXPECT_EQ(f.offered(1)->transform().localPosition(), glm::vec3(0));
                EXPECT_EQ(f.offeredColors(1), stack);
                if (c.tile >= 0) {
                    EXPECT_EQ(f.chips(c.tile), before);
                }
            }
            // Holds after a placed and a refused drop alike: no stack stays selected.
            EXPECT_FALSE(f.input->selectedStackObject);
        }
}

TEST(InputManager, ADragHoldsTheStackAboveTheFingerAndTheTileUnderTheFingerTakesIt) {
    // Stack drawn a whole tile deeper than the finger: right over tile 5 while the finger is on 2.
    OfferingFixture f(Mixed_Board(), {.offsetInZ = 0.2f});
    const auto stack = f.offeredColors(0);
    f.press(f.slotPoint(0));
    f.moveTo(f.tilePoint(2));
    // The point at height 0 under the finger, from which the held stack's offset is measured.
    const glm::vec3 finger = *f.camera->screenPointOnPlane(f.tilePoint(2), 0);
    const glm::vec3 held = f.offered(0)->transform().position();
    // Sideways the stack follows the finger exactly, while in depth it is 0.2 further: a finger at
    // z 0 holds it at z 0.2.
    EXPECT_NEAR(held.x, finger.x, 1e-4f);
    EXPECT_FLOAT_EQ(held.y, 0.25f);
    EXPECT_NEAR(held.z, finger.z + 0.2f, 1e-4f);
    // Proves the stack really hangs over tile 5. Without this, the drop below could not tell
    // choosing by finger from choosing by stack.
    EXPECT_NEAR(held.z, f.tiles[5]->transform().position().z, 1e-3f);
    f.release();
    EXPECT_EQ(f.chips(2), stack);
    EXPECT_TRUE(f.chips(5).empty());
}

TEST(InputManager, TheFreeTileUnderTheFingerIsTintedAndRestoredWhenLeft) {
    OfferingFixture f(Mixed_Board());
    const glm::vec4 on = f.gridData->Tile_Color_Selected, off = f.gridData->Tile_Color_Unselected;
    // The tint tile 1 starts with, read apart from `off` because the tile has not been given
    // either colour yet.
    const glm::vec4 untouched = f.tint(1);
    f.press(f.slotPoint(2));
    f.moveTo(f.tilePoint(0));
    EXPECT_EQ(f.tint(0), on);
    f.moveTo(f.tilePoint(1));  // occupied: never tinted
    EXPECT_EQ(f.tint(1), untouched);
    EXPECT_EQ(f.tint(0), on) << "the tile left behind is restored one frame later";
    // The same point again, only to let the next frame come in which tile 0 gets its colour back.
    f.moveTo(f.tilePoint(1));
    EXPECT_EQ(f.tint(0), off);
    f.moveTo(f.tilePoint(2));
    EXPECT_EQ(f.tint(2), on);
    f.moveTo(kOffBoard);
    EXPECT_EQ(f.tint(2), off);
    f.moveTo(f.tilePoint(0));
    EXPECT_EQ(f.tint(0), on);
    f.moveTo(f.tilePoint(1));
    // Tile 1 was left by the earlier move to tile 2, so by now it has the unselected colour in
    // place of its first tint.
    EXPECT_EQ(f.tint(1), off) << "an occupied tile is restored when left, like any other";
    f.moveTo(f.tilePoint(0));
    f.release();  // over the free tile: placed, and its tint restored
    EXPECT_EQ(f.tint(0), off);
    EXPECT_EQ(f.tint(1), off);
}

TEST(InputManager, APressAwayFromTheStacksArmsASwipeAndLiftsNothing) {
    OfferingFixture f(Mixed_Board());
    f.press(f.tilePoint(2));
    EXPECT_TRUE(f.input->isDragging);
    // The start is kept in screen coordinates, with z set to 0.
    EXPECT_EQ(f.input->startPosition, glm::vec3(f.tilePoint(2), 0));
    EXPECT_FALSE(f.input->selectedStackObject);
    EXPECT_EQ(f.haptics().count(), 0);
    f.release();
}

TEST(InputManager, AfterThePassOrTheFailInputStops) {
    for (bool pass : {true, false}) {
        SCOPED_TRACE(pass ? "pass" : "fail");
        OfferingFixture f(Mixed_Board());
        // A stack held when the level ends stays where it is.
        f.press(f.slotPoint(0));
        f.moveTo(f.tilePoint(0));
        // Taken after the move, so it is the place in mid-drag and not the slot. Neither the later
        // move nor the release may change it.
        const glm::vec3 held = f.offered(0)->transform().position();
        pass ? f.hub->MissionPass() : f.hub->MissionFail();
        f.moveTo(f.tilePoint(2));
        f.release();
        EXPECT_EQ(f.offered(0)->transform().position(), held);
        EXPECT_TRUE(f.chips(2).empty());
        // A fresh drag must fail too, not only the one that was under way when the level ended.
        f.drag(f.slotPoint(1), f.tilePoint(2));
        EXPECT_TRUE(f.chips(2).empty());
        EXPECT_NE(f.offered(1), nullptr);
        EXPECT_EQ(f.haptics().count(), 1) << "only the pick before the end";
    }
}

TEST(InputManager, NormalDraggingIsOffInThePowerUpModes) {
    for (auto mode : {game::InputStates::HammerFeature, game::InputStates::HandFeature}) {
        OfferingFixture f(Mixed_Board());
        // Set before the press, so the whole drag runs in the mode. Tile 0 is free and would take
        // a stack in normal play, so only the mode can explain the refusal.
        f.input->InputState = mode;
        f.drag(f.slotPoint(0), f.tilePoint(0));
        EXPECT_TRUE(f.chips(0).empty());
        EXPECT_NE(f.offered(0), nullptr);
    }
}

TEST(InputManager, ADropOnAnAdLockedTileOffersTheAdWhoseRewardOpensTheTile) {
    OfferingFixture f(Mixed_Board());
    auto& net = testing_support::Quiet_Ads(f.world);
    {
        pf::World::BuildScope scope(f.world);
        f.world.createObject("MediationManager").addComponent<game::MediationManager>();
    }
    // Runs past the load delay, so an ad is ready when the stack is dropped.
    f.world.runFor(net.config.loadDelay + 0.1);
    f.drag(f.slotPoint(0), f.tilePoint(3));
    // An assert, since there must be an ad on show for the test to watch to its end.
    ASSERT_TRUE(net.showing());
    EXPECT_NE(f.offered(0), nullptr) << "sent back while the ad shows";
    // Showing the ad is not enough: the tile stays locked until the reward.
    EXPECT_TRUE(f.tiles[3]->IsAdBased);
    net.watchToEnd();
    // Gives the world time to act on the reward before the tile is checked.
    f.world.runFor(0.3);
    EXPECT_FALSE(f.tiles[3]->IsAdBased);
    EXPECT_TRUE(f.tiles[3]->Visual->activeSelf());
    EXPECT_FALSE(f.tiles[3]->Visual_AdBased->activeSelf());
    const auto stack = f.offeredColors(0);
    f.drag(f.slotPoint(0), f.tilePoint(3));
    EXPECT_EQ(f.chips(3), stack) << "an opened tile takes stacks";
    // The instance is static and would outlive this test's world, so it is cleared by hand while
    // the fixture still exists.
    game::MediationManager::instance.reset();
}

}  // namespace
