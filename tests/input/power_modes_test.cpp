/*
 * Plays the gestures of the hammer, the hand and the board swipe, and taps on ad-locked tiles, and
 * checks the state they leave behind. For the two power-ups a test sets the stored number of uses
 * and the input mode, then taps or drags. A valid use takes one from the store, raises an event
 * and returns the mode to normal, while a refused gesture leaves all of that alone. Many effects
 * unfold over time, so the world is run for a chosen span or until it rests before the result is
 * read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "tests/input/PowerFixture.h"

namespace {

using game::Chip_Color;
using game::InputStates;
using game::PP;
using input_testing::PowerFixture;
using input_testing::Row_Layout;

// Tile 0 holds seven chips of alternating colours (no run to complete, nothing to merge into).
std::string Seven_Chips() {
    // Neighbouring chips differ in colour and the other tiles are empty, so nothing but the hammer
    // can change this tile while a test runs.
    return Row_Layout({R"({"q": -2, "r": 0, "Starting_Chips": [1, 2, 1, 2, 1, 2, 1]})"});
}

// ---------------------------------------------------------------------------------------------
// Hammer

TEST(Hammer, TappingAnEmptyTileOrOffTheBoardUsesNothingAndKeepsTheMode) {
    PowerFixture f(Seven_Chips());
    PP::PlayerHammerPowerUp(1);
    f.input->InputState = InputStates::HammerFeature;
    // Both misses use the same fixture, so the second tap also shows that the first left the mode
    // and the single use intact.
    for (glm::vec2 p : {f.tilePoint(3), glm::vec2(5, 5)}) {
        f.tap(p);
        EXPECT_EQ(f.input->InputState, InputStates::HammerFeature);
        EXPECT_EQ(PP::PlayerHammerPowerUp(), 1);
        EXPECT_EQ(f.hammerEvents, 0);
    }
}

TEST(Hammer, ClearsTheTileTopFirstFromTheStrikeOnAndScoresNothing) {
    PowerFixture f(Seven_Chips());
    PP::PlayerHammerPowerUp(1);
    f.input->InputState = InputStates::HammerFeature;
    auto* tile = f.tiles[0];
    // The objects are collected up front because the tile's own list empties at the strike, while
    // the chips go on flattening after it.
    std::vector<pf::Object*> chipObjects;
    for (auto* c : tile->Chips) chipObjects.push_back(&c->gameObject());

    f.press(f.tilePoint(0));
    // Read between press and release: the hammer is used as soon as the finger goes down, and this
    // moment is the zero point for the timings below.
    const double tapped = f.soundTimes("PowerUsed").at(0);
    f.release();
    EXPECT_EQ(f.input->InputState, InputStates::Normal);
    EXPECT_EQ(PP::PlayerHammerPowerUp(), 0);
    EXPECT_EQ(f.hammerEvents, 1);

    // The strike comes 1.2 seconds after the tap. 1.1 seconds stops just before it, and a further
    // 0.15 reaches 1.25, just behind it.
    f.world.runFor(1.1);
    EXPECT_EQ(f.chips(0).size(), 7u) << "the tile waits for the knife";
    f.world.runFor(0.15);  // just past the strike
    EXPECT_TRUE(f.chips(0).empty());
    EXPECT_FALSE(tile->ChipsPlaced) << "free again right after the strike";
    // The tile is already free in its data while the chips are still visible, so the state of the
    // tile must not be read from the chip objects.
    EXPECT_GT(chipObjects.front()->transform().localScale().x, 0.0f) << "the bottom chip flattens last";

    f.runToRest();
    auto vanish = f.soundTimes("Chip_Vanishing");
    ASSERT_EQ(vanish.size(), 7u);
    // The first chip vanishes 0.1 seconds after the strike, at 1.3, and the others follow 0.1
    // apart, so the seventh goes at 1.3 + 6 x 0.1 = 1.9. The tolerance of 0.02 allows for frame
    // steps.
    EXPECT_NEAR(vanish[0] - tapped, 1.2 + 0.1, 0.02);
    for (size_t k = 1; k < vanish.size(); ++k) EXPECT_NEAR(vanish[k] - vanish[k - 1], 0.1, 0.02);
    for (auto* o : chipObjects) EXPECT_FLOAT_EQ(o->transform().localScale().x, 0.0f);
    // Seven chips have gone, yet neither the score nor the list of completions may notice, since
    // chips removed by the hammer do not count towards the level.
    EXPECT_EQ(f.levels->Current_Level_Score, 0);
    EXPECT_TRUE(f.completions.empty());
}

// ---------------------------------------------------------------------------------------------
// Hand

TEST(Hand, MovingOntoAnEmptyTileEmptiesTheFirstAndCountsOneUse) {
    PowerFixture f(Row_Layout({R"({"q": -2, "r": 0, "Starting_Chips": [2, 2, 3]})"}));
    PP::PlayerHandPowerUp(1);
    f.input->InputState = InputStates::HandFeature;
    // The pointers are compared after the move, which shows that the same three stacks are still
    // offered and that the move did not count as a placement.
    std::vector<game::Chip_Stack*> offered = {f.offered(0), f.offered(1), f.offered(2)};

    f.drag(f.tilePoint(0), f.tilePoint(4));
    EXPECT_TRUE(f.chips(0).empty());
    EXPECT_FALSE(f.tiles[0]->ChipsPlaced);
    EXPECT_EQ(f.chips(4), f.colors({2, 2, 3}));
    EXPECT_EQ(PP::PlayerHandPowerUp(), 0);
    EXPECT_EQ(f.handEvents, 1);
    EXPECT_EQ(f.played("PowerUsed"), 1);
    EXPECT_EQ(f.input->InputState, InputStates::Normal);
    EXPECT_FALSE(f.input->isDragging_HandInput);
    EXPECT_FALSE(f.input->ChipStack) << "the carrier is gone";
    EXPECT_EQ((std::vector<game::Chip_Stack*>{f.offered(0), f.offered(1), f.offered(2)}), offered)
        << "the offering does not change";
}

TEST(Hand, SwappingKeepsBothStacksInOrderAndMergesFromBothTiles) {
    // Tile 1 waits with a 4 beside tile 0, tile 3 with a 2 beside tile 4.
    PowerFixture f(Row_Layout({R"({"q": -2, "r": 0, "Starting_Chips": [1, 1, 2]})",
                               R"({"q": -1, "r": 0, "Starting_Chips": [4]})", "",
                               R"({"q": 1, "r": 0, "Starting_Chips": [2]})",
                               R"({"q": 2, "r": 0, "Starting_Chips": [3, 3, 4]})"}));
    // Lets the starting board settle first. The two asserts then make sure that no merge happened
    // before the swap.
    f.runToRest();
    ASSERT_EQ(f.chips(0), f.colors({1, 1, 2}));
    ASSERT_EQ(f.chips(4), f.colors({3, 3, 4}));
    PP::PlayerHandPowerUp(2);
    f.input->InputState = InputStates::HandFeature;

    f.drag(f.tilePoint(0), f.tilePoint(4));
    f.runToRest();
    // Two stacks have moved, but a swap is a single use: 2 becomes 1 and one event is raised.
    EXPECT_EQ(PP::PlayerHandPowerUp(), 1);
    EXPECT_EQ(f.handEvents, 1);
    const auto b = f.board();
    // Bottoms keep their order; the tops have met their neighbours' colours.
    ASSERT_GE(b[0].size(), 2u);
    EXPECT_EQ(std::vector<Chip_Color>(b[0].begin(), b[0].begin() + 2), f.colors({3, 3}));
    // Guards the `begin() + 2` below, which would run past the end of a shorter stack.
    ASSERT_GE(b[4].size(), 2u);
    EXPECT_EQ(std::vector<Chip_Color>(b[4].begin(), b[4].begin() + 2), f.colors({1, 1}));
    // Accepts a merge in either direction: both chips of the colour must lie on one of the two
    // tiles and none on the other. One chip on each tile would mean that no merge took place.
    auto together = [&](Chip_Color c, int a, int z) {
        auto n = [&](int t) { return std::count(b[size_t(t)].begin(), b[size_t(t)].end(), c); };
        return (n(a) == 2 && n(z) == 0) || (n(a) == 0 && n(z) == 2);
    };
    EXPECT_TRUE(together(Chip_Color(4), 0, 1)) << "merged at the tile the stack came from";
    EXPECT_TRUE(together(Chip_Color(2), 3, 4)) << "merged at the tile it went to";
}

TEST(Hand, AReleaseThatIsNoValidDropPutsTheStackBackAndKeepsTheMode) {
    const std::string layout = Row_Layout({R"({"q": -2, "r": 0, "Starting_Chips": [2, 2, 3]})", "", "",
                                           R"({"q": 1, "r": 0, "IsAdBased": true})",
                                           R"({"q": 2, "r": 0, "IsScoreBased": true, "ScoreToUnlock": 50})"});
    struct Case {
        const char* name;
        int tile;  // -1: off the board
    };
    // Dropping a stack on its own tile counts as putting it back, so it costs no use, just like a
    // miss or a locked tile.
    for (Case c :
         {Case{"own tile", 0}, Case{"ad-locked", 3}, Case{"score-locked", 4}, Case{"off the board", -1}}) {
        SCOPED_TRACE(c.name);
        PowerFixture f(layout);
        PP::PlayerHandPowerUp(1);
        f.input->InputState = InputStates::HandFeature;
        const glm::vec2 to = c.tile >= 0 ? f.tilePoint(c.tile) : glm::vec2(5, 5);
        f.drag(f.tilePoint(0), to);
        EXPECT_EQ(f.chips(0), f.colors({2, 2, 3}));
        // Lifting the stack emptied the tile, so the flag has to be set again together with the
        // chips, or the tile would pass for free.
        EXPECT_TRUE(f.tiles[0]->ChipsPlaced);
        EXPECT_EQ(f.input->InputState, InputStates::HandFeature);
        EXPECT_EQ(PP::PlayerHandPowerUp(), 1);
        EXPECT_EQ(f.handEvents, 0);
        EXPECT_FALSE(f.input->isDragging_HandInput);
        // The remembered source tile must be cleared after a return as well, so that the next lift
        // starts without a leftover.
        EXPECT_FALSE(f.input->originalGridTile);
        if (c.tile == 3) {
            EXPECT_TRUE(f.tiles[3]->IsAdBased) << "a release offers no advertisement";
        }
    }
}

TEST(Hand, PressingAnEmptyTileLiftsNothing) {
    PowerFixture f(Row_Layout());
    PP::PlayerHandPowerUp(1);
    f.input->InputState = InputStates::HandFeature;
    // Both ends of the drag are empty tiles, so a carrier object made by mistake at the press
    // would still show up in the check below.
    f.drag(f.tilePoint(1), f.tilePoint(3));
    EXPECT_FALSE(f.input->ChipStack);
    EXPECT_EQ(f.input->InputState, InputStates::HandFeature);
    EXPECT_EQ(PP::PlayerHandPowerUp(), 1);
}

TEST(Hand, TheCarriedStackFollowsTheFingerAndTintsTheFreeTileUnderIt) {
    PowerFixture f(Row_Layout({R"({"q": -2, "r": 0, "Starting_Chips": [2, 2, 3]})"}));
    f.input->InputState = InputStates::HandFeature;
    f.press(f.tilePoint(0));
    f.moveTo(f.tilePoint(2));
    ASSERT_TRUE(f.input->ChipStack);
    // The position is read while the finger is down, because the carrier exists only between lift
    // and release.
    const glm::vec3 at = f.input->ChipStack->transform().position();
    const glm::vec3 tile = f.tiles[2]->transform().position();
    EXPECT_NEAR(at.x, tile.x, 0.01f);
    EXPECT_NEAR(at.y, f.gridData->stackHeight, 1e-5f);
    // The stack is shifted in depth by offsetInZ, yet the tint below belongs to tile 2, the one
    // under the finger.
    EXPECT_NEAR(at.z, tile.z + f.gridData->offsetInZ, 0.01f);
    EXPECT_EQ(f.tint(2), f.gridData->Tile_Color_Selected);
    f.moveTo(f.tilePoint(3));
    // Repeats the same point to pass one more frame, since the tile left behind gets its colour
    // back a frame late.
    f.moveTo(f.tilePoint(3));
    EXPECT_EQ(f.tint(2), f.gridData->Tile_Color_Unselected);
    f.release();
    EXPECT_EQ(f.tint(3), f.gridData->Tile_Color_Unselected);
}

// ---------------------------------------------------------------------------------------------
// Swipe

float BoardYaw(PowerFixture& f) {
    // Euler angles come back from 0 to 360, so a turn to the right reads as 330. Subtracting 360
    // above 180 gives -30, which can be compared with the signed steps.
    float y = f.grid->Grid_Tiles_Parent->transform().eulerAngles().y;
    return y > 180 ? y - 360 : y;
}

// Moves in four equal parts, so a swipe of 20 passes 5, 10 and 15 and reaches its full travel only
// with the last move before the release.
void Swipe(PowerFixture& f, glm::vec2 from, glm::vec2 by) {
    f.press(from);
    for (int k = 1; k <= 4; ++k) f.moveTo(from + by * (float(k) / 4.0f));
    f.release();
}

TEST(Swipe, TurnsTheBoardOnceTheFingerHasTravelledTheThresholdSideways) {
    struct Case {
        glm::vec2 by;
        float yaw;
    };
    // 19 and 20 sit on either side of the threshold, which is itself enough to turn. A turn goes
    // against the sign of the travel, 30 degrees per swipe however long: -300 turns no further
    // than -20. Vertical travel does not count.
    for (Case c : {Case{{19, 0}, 0}, Case{{20, 0}, -30}, Case{{-20, 0}, 30}, Case{{-300, 0}, 30},
                   Case{{0, 300}, 0}, Case{{0, -300}, 0}}) {
        SCOPED_TRACE(testing::Message() << c.by.x << "," << c.by.y);
        PowerFixture f(Row_Layout());
        Swipe(f, f.tilePoint(2), c.by);
        f.world.runFor(1.2);
        EXPECT_NEAR(BoardYaw(f), c.yaw, 0.01f);
        EXPECT_EQ(f.rotations, c.yaw != 0 ? 1 : 0);
    }
}

TEST(Swipe, TwoSwipesToTheRightTurnMinusSixtyAndRealignTheLabelsEachTime) {
    PowerFixture f(Row_Layout({R"({"q": -2, "r": 0, "Starting_Chips": [2, 2, 3]})"}));
    for (int turn = 1; turn <= 2; ++turn) {
        Swipe(f, f.tilePoint(2), {80, 0});
        // Half a second falls inside the turn and 1.2 seconds in total lie after its end, so the
        // counter must rise between the two readings.
        f.world.runFor(0.5);
        EXPECT_EQ(f.rotations, turn - 1) << "raised when the turn completes";
        f.world.runFor(0.7);
        EXPECT_EQ(f.rotations, turn);
        EXPECT_NEAR(BoardYaw(f), -30.0f * float(turn), 0.01f);
    }
}

TEST(Swipe, ASwipeThatStartsOnAnOfferedStackDragsItInstead) {
    PowerFixture f(Row_Layout());
    // 200 sideways is ten times the swipe threshold, so only the starting point on a stack can
    // keep the board still.
    Swipe(f, f.slotPoint(0), {200, 0});
    f.world.runFor(1.2);
    EXPECT_NEAR(BoardYaw(f), 0.0f, 0.01f);
    EXPECT_EQ(f.rotations, 0);
}

// Turns that overlap: each swipe adds its step to where the board was heading, so it always
// comes to rest on a whole number of steps, and the turn is announced once it rests.
TEST(Swipe, SwipesDuringARunningTurnAddUpToWholeSteps) {
    struct Case {
        const char* name;
        std::vector<float> swipes;  // sideways travel of each swipe, in quick succession
        float yaw;
    };
    // Right then left adds -30 and +30 and comes to rest at 0, and three to the right give -90. A
    // step counted from the angle reached so far would end between whole steps.
    for (const Case& c : {Case{"right, right", {80, 80}, -60}, Case{"right, left", {80, -80}, 0},
                          Case{"right three times", {80, 80, 80}, -90}}) {
        SCOPED_TRACE(c.name);
        PowerFixture f(Row_Layout());
        for (float by : c.swipes) {
            Swipe(f, f.tilePoint(2), {by, 0});
            // Shorter than a turn, so the next swipe meets a board that is still moving.
            f.world.runFor(0.2);
        }
        f.world.runFor(1.2);
        EXPECT_NEAR(BoardYaw(f), c.yaw, 0.01f);
        // Overlapping turns are announced together, once, even where the board ends at the angle
        // it started from.
        EXPECT_EQ(f.rotations, 1);
    }
}

TEST(Swipe, SwitchingTheInputOffDisarmsTheSwipe) {
    PowerFixture f(Row_Layout());
    f.press(f.tilePoint(2));
    ASSERT_TRUE(f.input->isDragging);
    // A dialog opens and closes while the finger is down; its release went to the dialog.
    f.input->setEnabled(false);
    // One frame passes while the input is off, and the release is not seen by it. The armed swipe
    // therefore has to be dropped by the switch-off itself.
    f.world.runFrames(1);
    f.input->setEnabled(true);
    EXPECT_FALSE(f.input->isDragging);
    // 80 is well past the threshold, so a swipe that was still armed would turn the board here.
    f.moveTo(f.tilePoint(2) + glm::vec2(80, 0));
    f.release();
    f.world.runFor(1.2);
    EXPECT_NEAR(BoardYaw(f), 0.0f, 0.01f);
    EXPECT_EQ(f.rotations, 0);
}

// A press on the interface belongs to it: whatever the mode, the board under it takes nothing.
TEST(InterfacePress, NeverReachesTheBoardInAnyMode) {
    auto layout = Row_Layout({R"({"q": -2, "r": 0, "Starting_Chips": [2, 2, 3]})", "", "",
                              R"({"q": 1, "r": 0, "IsAdBased": true})"});
    // Each case pairs a gesture with its own check, because what must not happen differs from mode
    // to mode.
    struct Case {
        const char* name;
        InputStates mode;
        std::function<void(PowerFixture&)> act;
        std::function<void(PowerFixture&)> check;
    };
    const Case cases[] = {
        {"drag from a slot", InputStates::Normal,
         [](PowerFixture& f) { f.drag(f.slotPoint(0), f.tilePoint(2)); },
         [](PowerFixture& f) {
             EXPECT_TRUE(f.chips(2).empty());
             EXPECT_EQ(f.played("StackPicked"), 0);
         }},
        {"swipe", InputStates::Normal, [](PowerFixture& f) { Swipe(f, f.tilePoint(2), {80, 0}); },
         [](PowerFixture& f) {
             f.world.runFor(1.2);
             EXPECT_NEAR(BoardYaw(f), 0.0f, 0.01f);
         }},
        {"hammer tap", InputStates::HammerFeature, [](PowerFixture& f) { f.tap(f.tilePoint(0)); },
         [](PowerFixture& f) { EXPECT_EQ(f.hammerEvents, 0); }},
        {"hand drag", InputStates::HandFeature, [](PowerFixture& f) { f.drag(f.tilePoint(0), f.tilePoint(2)); },
         [](PowerFixture& f) {
             EXPECT_EQ(f.chips(0).size(), 3u);
             EXPECT_EQ(f.handEvents, 0);
         }},
        {"ad-locked tile tap", InputStates::Normal, [](PowerFixture& f) { f.tap(f.tilePoint(3)); },
         [](PowerFixture& f) { EXPECT_FALSE(f.net->showing()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ads are switched on so that the tap on the locked tile could really open one. Both
        // power-ups also get a use below, so no gesture fails merely for lack of one.
        PowerFixture f(layout, {.ads = true});
        PP::PlayerHammerPowerUp(1);
        PP::PlayerHandPowerUp(1);
        f.input->InputState = c.mode;
        // Makes the whole screen count as interface, so each press of the gesture is covered
        // wherever it lands.
        f.pointer().setPointerOverUiQuery([] { return true; });
        c.act(f);
        c.check(f);
        // Hammer and hand go back to normal mode after a use, so an unchanged mode confirms that
        // the power-up was not spent.
        EXPECT_EQ(f.input->InputState, c.mode);
    }
}

TEST(Hand, NoTileTheCarriedStackPassedOverStaysLit) {
    PowerFixture f(Row_Layout({R"({"q": -2, "r": 0, "Starting_Chips": [2, 2, 3]})"}));
    PP::PlayerHandPowerUp(1);
    f.input->InputState = InputStates::HandFeature;
    // The release comes in the frame after the finger reached tile 4 from tile 3.
    f.press(f.tilePoint(0));
    // Every move reaches a new tile, so the late restore of tile 3 is still due when the finger
    // lifts. The release has to settle it along with the tint of tile 4.
    for (int t : {1, 2, 3, 4}) f.moveTo(f.tilePoint(t));
    f.release();
    ASSERT_EQ(f.chips(4), f.colors({2, 2, 3}));
    // Checks the source tile and the tiles in between too, not just the last pair.
    for (int t = 0; t < 5; ++t) EXPECT_EQ(f.tint(t), f.gridData->Tile_Color_Unselected) << "tile " << t;
}

// Lifting a stack and setting it down are heard, in the offering and with the hand alike.
TEST(StackSounds, ALiftAndALandingEachPlayTheirClip) {
    struct Case {
        const char* name;
        InputStates mode;
        int from, to;  // -1: offered slot 0
        int picked, dropped;
    };
    // The put-back cases differ on purpose: an offered stack that springs back from an occupied
    // tile plays no landing clip, while a hand stack set down on its own tile does.
    for (Case c : {Case{"offered stack placed", InputStates::Normal, -1, 2, 1, 1},
                   Case{"offered stack sprung back", InputStates::Normal, -1, 1, 1, 0},
                   Case{"hand move", InputStates::HandFeature, 1, 4, 1, 1},
                   Case{"hand put back", InputStates::HandFeature, 1, 1, 1, 1}}) {
        SCOPED_TRACE(c.name);
        PowerFixture f(Row_Layout({"", R"({"q": -1, "r": 0, "Starting_Chips": [2, 2, 3]})"}));
        PP::PlayerHandPowerUp(1);
        f.input->InputState = c.mode;
        f.drag(c.from < 0 ? f.slotPoint(0) : f.tilePoint(c.from), f.tilePoint(c.to));
        EXPECT_EQ(f.played("StackPicked"), c.picked);
        EXPECT_EQ(f.played("StackDropped"), c.dropped);
    }
}

// ---------------------------------------------------------------------------------------------
// Advertisement-locked tiles

TEST(AdLockedTile, StaysLockedWhenTheAdIsClosedEarlyAndOpensWhenWatchedToTheEnd) {
    PowerFixture f(Row_Layout({"", "", "", R"({"q": 1, "r": 0, "IsAdBased": true})"}), {.ads = true});
    auto* tile = f.tiles[3];

    f.tap(f.tilePoint(3));
    ASSERT_TRUE(f.net->showing());
    f.world.runFor(1);
    // Closing ends the ad before its reward is earned, so the tile must keep its lock and its
    // locked look.
    f.net->close();
    f.world.runFor(2);  // also lets the rewarded slot load again
    EXPECT_TRUE(tile->IsAdBased);
    EXPECT_TRUE(tile->Visual_AdBased->activeSelf());

    // The second tap shows that an ad closed early does not use up the offer: the same tile can
    // ask again once another ad has loaded.
    f.tap(f.tilePoint(3));
    ASSERT_TRUE(f.net->showing());
    f.net->watchToEnd();
    f.world.runFor(0.5);
    EXPECT_FALSE(tile->IsAdBased);
    EXPECT_FALSE(tile->Visual_AdBased->activeSelf());
    // The lock flag and the two visuals have to change together, or the tile would look locked
    // while taking stacks.
    EXPECT_TRUE(tile->Visual->activeSelf());

    f.drag(f.slotPoint(1), f.tilePoint(3));
    EXPECT_TRUE(tile->ChipsPlaced) << "an unlocked tile takes a stack";
}

TEST(AdLockedTile, WithoutAnAdsManagerATapLeavesItLocked) {
    // No ads option is passed, so the tap finds no manager and must pass without opening the tile
    // for free.
    PowerFixture f(Row_Layout({"", "", "", R"({"q": 1, "r": 0, "IsAdBased": true})"}));
    f.tap(f.tilePoint(3));
    f.world.runFor(1);
    EXPECT_TRUE(f.tiles[3]->IsAdBased);
}

}  // namespace
