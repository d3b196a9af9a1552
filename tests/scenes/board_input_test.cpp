/*
 * Plays short sessions on the board scene and checks how it answers taps, drags and the Back key.
 * Each test builds its own Headless_Game and lets the clock run before it touches anything, since
 * screen points are worked out from where things lie at that moment. Helpers turn object names
 * into points to press; the tests then run the world on and read back the board's yaw, the tiles
 * that hold chips or the state of the hint. The board, the quit dialog and the jars are reached
 * through static instances, so they belong to whichever game is alive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "board/Grid_Controller.h"
#include "board/Grid_Tile.h"
#include "core/PP.h"
#include "input/Input_Manager.h"
#include "platform/content/Content.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "scenes/Board_Content.h"
#include "shell/ExitGame.h"
#include "tests/support/game/Headless_Game.h"
#include "ui/All_Jars_References.h"
#include "ui/First_Level_Hint.h"
#include "board/Chip.h"
#include "board/Chip_Stack.h"

// What the board takes from the pointer while the interface is over it, and the first level's
// hand hint, on the real board scene.
namespace {

using game::Headless_Game;
using game::PP;
using game::Standard_Content;

// Inactive objects are found too. A missing name is recorded as a failure but does not stop the
// test, because ASSERT cannot be used in a function that returns a value; the caller then gets
// (-1, -1), a point off the screen.
glm::vec2 Centre(const std::string& name, Headless_Game& g) {
    pf::Object* o = g.world.find(name, true);
    EXPECT_NE(o, nullptr) << name;
    if (!o) return {-1, -1};
    auto [lo, hi] = o->getComponent<pf::RectTransform>()->screenBounds();
    return (lo + hi) * 0.5f;
}

void Tap(Headless_Game& g, glm::vec2 p) {
    g.Press(p);
    g.Release();
}

// Angles above 180 are wrapped to negative ones, so a board at 330 degrees reads as -30 and can be
// compared with a signed turn.
float Board_Yaw() {
    auto* grid = game::Grid_Controller::instance.get();
    const float y = grid->Grid_Tiles_Parent->transform().eulerAngles().y;
    return y > 180 ? y - 360 : y;
}

// Counts tiles, not chips: a pile of several chips adds one, and so does a pile the level starts
// with.
int Placed(Headless_Game& g) {
    int n = 0;
    for (auto* t : g.Tiles()) n += t->ChipsPlaced ? 1 : 0;
    return n;
}

TEST(BoardInput, OpeningAndClosingTheSettingsLeavesTheBoardUnturned) {
    Headless_Game g({.content = Standard_Content()});
    g.world.runFor(1.1);
    Tap(g, Centre("Button_Settings", g));
    ASSERT_TRUE(g.world.find("Panel_Settings", true)->activeInHierarchy());
    Tap(g, Centre("Button_Close_Settings", g));
    ASSERT_FALSE(g.world.find("Panel_Settings", true)->activeInHierarchy());
    // The next press lands on the board and travels sideways a little, as a tap's finger does.
    g.Press(g.Tile_Point(0));
    // These 60 pixels are the whole swipe. Had the press kept the close button as its starting
    // point, the distance from there to the tile would be added and the yaw would not come out at
    // -30.
    g.Move(g.Tile_Point(0) + glm::vec2(60, 0));
    g.Release();
    // A press without any travel, on another tile: the gap between the two tiles must not count as
    // a swipe either.
    g.Press(g.Tile_Point(1));
    g.Release();
    g.world.runFor(1.5);
    EXPECT_NEAR(Board_Yaw(), -30.0f, 0.01f) << "only the swipe made on the board turns it";

    // The same round through the settings, now followed by a plain tap, so the yaw has to stay
    // exactly where the swipe left it.
    Tap(g, Centre("Button_Settings", g));
    Tap(g, Centre("Button_Close_Settings", g));
    Tap(g, g.Tile_Point(2));
    g.world.runFor(1.5);
    EXPECT_NEAR(Board_Yaw(), -30.0f, 0.01f);
}

TEST(BoardInput, WithTheQuitDialogOpenADragOntoTheBoardPlacesNothing) {
    Headless_Game g({.content = Standard_Content()});
    g.world.runFor(1.1);
    g.world.service<pf::Input>().tapKey(pf::Key::Back);
    g.world.runFrames(2);
    ASSERT_TRUE(game::ExitGame::instance && game::ExitGame::instance->IsPanelOpen);
    // The same drag is repeated after the dialog closes and places a stack there, which shows that
    // it is the dialog that stops it here and not a bad aim.
    g.Drag(g.Slot_Point(0), g.Tile_Point(4));
    g.world.runFor(1.0);
    EXPECT_EQ(Placed(g), 0);
    // The stack must still be on offer in its slot, not lost between slot and board.
    EXPECT_NE(g.Offered(0), nullptr);

    Tap(g, Centre("NoButton", g));
    ASSERT_FALSE(game::ExitGame::instance->IsPanelOpen);
    g.Drag(g.Slot_Point(0), g.Tile_Point(4));
    g.world.runFor(1.0);
    EXPECT_EQ(Placed(g), 1) << "once it is closed the board plays again";
}

// Also false when the scene has no hint component, so a test that expects the hint must check for
// the component itself, as the next one does.
bool Hint_Showing(Headless_Game& g) {
    auto* hint = g.world.findObjectOfType<game::First_Level_Hint>(true);
    return hint && hint->Showing();
}

// The screen bounds of an interface object, in pixels.
std::pair<glm::vec2, glm::vec2> Bounds(Headless_Game& g, const std::string& name) {
    return g.world.find(name, true)->getComponent<pf::RectTransform>()->screenBounds();
}

// Expects the lower corner first and the upper one second; a point on the edge counts as inside.
bool Inside(const std::pair<glm::vec2, glm::vec2>& box, glm::vec2 p) {
    return p.x >= box.first.x && p.x <= box.second.x && p.y >= box.first.y && p.y <= box.second.y;
}

TEST(FirstLevelHint, TheGuidedFirstMoveEndsInAClearTheJarReceivesAndNeverComesBack) {
    Headless_Game g({.content = Standard_Content(), .firstLevelGuide = true});
    auto* hint = g.world.findObjectOfType<game::First_Level_Hint>(true);
    ASSERT_NE(hint, nullptr);
    g.world.runFor(1.1);
    EXPECT_EQ(g.world.find("Text_Goal", true)->getComponent<pf::Text>()->text, "Stack 10 of a colour to fill the jar");
    EXPECT_FALSE(Hint_Showing(g)) << "not over the intro card";
    EXPECT_EQ(Placed(g), 0);

    g.world.runFor(2.3);  // the card has gone
    ASSERT_TRUE(Hint_Showing(g));
    // Both indices are read while the hint is up and kept, since the checks after the drop need
    // them when it is gone.
    const int target = hint->Target_Tile(), partner = hint->Partner_Tile();
    ASSERT_GE(partner, 0);
    auto* stack = g.Offered(game::First_Level_Hint::Guided_Slot);
    ASSERT_NE(stack, nullptr);
    // The last chip in the list is the top one. Its colour has to match the partner's top chip, or
    // the drop would set off no merge and no clear.
    const auto colour = stack->chip_stack.back()->Chip_Color;
    EXPECT_EQ(g.Tiles()[size_t(partner)]->get_Top_Chip_Color(), colour) << "the stack's top colour waits beside";
    EXPECT_TRUE(g.Tiles()[size_t(target)]->Is_Open());
    EXPECT_TRUE(g.world.find("Hint_Caption", true)->activeInHierarchy());

    // Over a whole glide the hand never hides the stack, the tile or the partner it shows.
    float travel = 0;
    const glm::vec2 first = Centre("Hint_Hand", g);
    for (int k = 0; k < 20; ++k) {
        g.world.runFor(0.1);
        const auto hand = Bounds(g, "Hint_Hand");
        // Keeps the greatest distance seen over the two seconds, so a hand that has glided back to
        // its start by the last step still counts as moving.
        travel = std::max(travel, glm::length(Centre("Hint_Hand", g) - first));
        EXPECT_FALSE(Inside(hand, g.Slot_Point(game::First_Level_Hint::Guided_Slot))) << "step " << k;
        EXPECT_FALSE(Inside(hand, g.Tile_Point(target))) << "step " << k;
        EXPECT_FALSE(Inside(hand, g.Tile_Point(partner))) << "step " << k;
    }
    EXPECT_GT(travel, 60.0f) << "it glides";

    g.Drag(g.Slot_Point(game::First_Level_Hint::Guided_Slot), g.Tile_Point(target));
    g.world.runFor(0.2);
    EXPECT_FALSE(Hint_Showing(g));
    EXPECT_EQ(PP::FirstStackHintPlayed(), 1);
    g.world.runFor(6);
    auto* jars = game::All_Jars_References::instance.get();
    ASSERT_NE(jars, nullptr);
    EXPECT_EQ(jars->current_Score[0], 10) << "the two runs flowed together into one full run, into the jar";
    // The full run must have left the board: neither of the two tiles may still hold ten chips.
    EXPECT_TRUE(g.Tiles()[size_t(target)]->get_Total_Chips() < 10 && g.Tiles()[size_t(partner)]->get_Total_Chips() < 10);

    g.Load_Board(0);  // the first level again: a restart after the guided move
    // Four seconds outlast the 3.4 (1.1 + 2.3) after which the hint was up on the first load, so a
    // hint that came back would be seen.
    g.world.runFor(4);
    EXPECT_FALSE(Hint_Showing(g));
    EXPECT_EQ(Placed(g), 0) << "no chips set out for a guide";
}

TEST(FirstLevelHint, NeverShowsBeyondTheFirstLevel) {
    // The second level's own board, as it starts without the guide (its starting piles).
    int own = 0;
    {
        // Levels count from zero, so 1 is the second level. The inner braces end this game before
        // the guided one is built, and only its count is carried over.
        Headless_Game plain({.level = 1, .content = Standard_Content()});
        plain.world.runFor(4);
        own = Placed(plain);
    }
    Headless_Game g({.level = 1, .content = Standard_Content(), .firstLevelGuide = true});
    g.world.runFor(4);
    EXPECT_FALSE(Hint_Showing(g));
    EXPECT_EQ(Placed(g), own) << "no chips set out for a guide";
    // A hint that was never shown must not be marked as played either.
    EXPECT_EQ(PP::FirstStackHintPlayed(), 0);
}

}  // namespace
