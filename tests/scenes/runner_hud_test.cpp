// The run's screen on the board scene: the way to the finish, what the runner carries, the cue
// of a stack knocked off, the run's sounds and the note of a run that brought nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/Chip.h"
#include "board/Chips_Prefabs.h"
#include "core/Game_Controller.h"
#include "input/Chip_Stack_Generator.h"
#include "platform/audio/Audio.h"
#include "platform/camera/Camera.h"
#include "platform/path/PathFollower.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "runner/Character_Controller.h"
#include "runner/ChipsFollower.h"
#include "runner/ChipsShowcaseAdjuster.h"
#include "runner/Runner_Hud.h"
#include "scenes/Board_Content.h"
#include "tests/support/game/Headless_Game.h"
#include "ui/UI_Manager.h"

namespace {

using game::Headless_Game;
using game::Runner_Hud;
using game::Standard_Content;

// Each test makes its own run, already past the board and the Play button. The game is the first
// member because the other two point into its world: it is built before them and outlives them.
struct A_Run {
    Headless_Game g{{.level = 0, .content = Standard_Content()}};
    game::UI_Manager* ui = nullptr;
    Runner_Hud* hud = nullptr;

    // The presses follow the player's order, and neither can be left out: Button_SpawnRunner
    // brings up the runner's home panel, and only there can Button_Play be pressed. The three
    // seconds beforehand let the board's opening pass.
    A_Run() {
        g.world.runFor(3);
        ui = game::UI_Manager::instance.get();
        hud = g.world.findObjectOfType<Runner_Hud>(true);
        click(ui->Button_SpawnRunner);
        click(ui->Button_Play);
    }
    void click(const pf::Ref<pf::Button>& b) {
        // A fatal assertion leaves only the function it stands in. A button that is missing or
        // hidden is therefore recorded as a failure and not pressed, while the calling test
        // carries on.
        ASSERT_TRUE(b && b->gameObject().activeInHierarchy());
        // The bounds are two opposite corners, and the press lands halfway between them: corners
        // (100, 40) and (300, 120) give (200, 80). The button is thus reached through the input
        // path, not by calling its handler.
        auto [lo, hi] = b->gameObject().getComponent<pf::RectTransform>()->screenBounds();
        g.Press((lo + hi) * 0.5f);
        g.Release();
        g.world.runFrames(2);
    }
    // A stack of these colours run into, as the track's pickup raises it.
    void pick(const std::vector<int>& colors) {
        pf::World::BuildScope scope(g.world);
        auto& root = g.world.createObject("Pickup");
        std::vector<game::Chip*> chips;
        for (int c : colors)
            chips.push_back(g.world.instantiate(*g.content->Chips_Prefabs->Template_For(game::Chip_Color(c)), &root)
                                .getComponent<game::Chip>());
        // The chips are handed over while their temporary parent still exists, and the parent is
        // destroyed only afterwards. Turning the two round would pass on chips that had gone with
        // it.
        game::Game_Controller::instance->ChipStackPickedInRunner(chips);
        g.world.destroy(&root);
    }
    pf::RecordingAudioBackend& recording() { return *g.world.service<pf::Audio>().recording(); }
    std::vector<std::string> played() { return recording().oneShots(); }
    bool showing(const pf::Ref<pf::Text>& t) const { return t && t->gameObject().activeInHierarchy(); }
};

// The fill is compared with the follower's distance divided by the track's finish, so 12 along a
// track of 60 should show 0.2. The second half counts pickups and then lets the run end by itself.
TEST(RunnerHud, ShowsTheWayToTheFinishAndWhatTheRunnerCarries) {
    A_Run r;
    ASSERT_NE(r.hud, nullptr);
    ASSERT_TRUE(r.hud->Panel_RunnerHud->activeInHierarchy());
    r.g.world.runFor(1);
    const auto follower = game::Character_Controller::instance->pathFollower;
    const float finish = Standard_Content()->Runner_Tracks->levels[0].finish;
    EXPECT_NEAR(r.hud->Image_RunnerProgress->fillAmount(), follower->distance() / finish, 0.01f);
    // Without this check a runner that never set off would pass the comparison above, with zero on
    // both sides.
    EXPECT_GT(r.hud->Image_RunnerProgress->fillAmount(), 0.0f);

    // Forgets the sounds made by opening and starting the run, so that the exact list below holds
    // the pickups alone.
    r.recording().clear();
    r.pick({1, 1, 2});
    // A second pickup of a single chip keeps the two counters apart: 3 + 1 makes 4 chips but 2
    // stacks. It also shows that the sound comes once for a stack, not once for a chip.
    r.pick({4});
    r.g.world.runFrames(1);
    EXPECT_EQ(r.hud->Text_RunnerStacks->text, "2 stacks");
    EXPECT_EQ(r.hud->Text_RunnerChips->text, "4 chips");
    EXPECT_EQ(r.played(), (std::vector<std::string>{"RunnerStackPicked", "RunnerStackPicked"}));

    r.g.world.runFor(60);  // to the finish
    EXPECT_FALSE(r.hud->Panel_RunnerHud->activeInHierarchy()) << "the results take over";
    // Each call of played() returns a new list, so one copy is kept here for both ends of the
    // search to come from.
    const auto played = r.played();
    EXPECT_NE(std::find(played.begin(), played.end(), "RunnerFinished"), played.end());
}

TEST(RunnerHud, AHurdleThatTakesAStackFlashesAndSaysSoOnlyThen) {
    A_Run r;
    auto* hub = game::Game_Controller::instance.get();
    r.recording().clear();
    // The hub is told of the hurdle directly, without steering the runner into one. With nothing
    // carried the hit is heard, but neither the text nor the flash appears.
    hub->HurdleCollisionBelow();  // nothing to lose yet
    r.g.world.runFrames(1);
    EXPECT_FALSE(r.showing(r.hud->Text_StackLost));
    EXPECT_FALSE(r.hud->Image_HurdleFlash->gameObject().activeInHierarchy());
    EXPECT_EQ(r.played(), std::vector<std::string>{"RunnerHurdleHit"}) << "a hurdle always sounds";

    r.pick({3, 3, 3});
    // The stacks differ in size so that the counters tell which one was lost. Of 3 and 2 chips, 2
    // remain after the hit, so it is the stack picked first that goes.
    r.pick({5, 5});
    hub->HurdleCollisionBelow();
    r.g.world.runFrames(1);
    EXPECT_TRUE(r.showing(r.hud->Text_StackLost));
    // The sign is the true minus, U+2212, not the hyphen of the keyboard, and the comparison tells
    // them apart.
    EXPECT_EQ(r.hud->Text_StackLost->text, "\u2212" "1 stack");
    EXPECT_TRUE(r.hud->Image_HurdleFlash->gameObject().activeInHierarchy());
    EXPECT_EQ(r.hud->Text_RunnerStacks->text, "1 stack");
    EXPECT_EQ(r.hud->Text_RunnerChips->text, "2 chips");
    // Cue_Seconds is the cue's whole life, and the extra tenth of a second puts the check just
    // past its end.
    r.g.world.runFor(Runner_Hud::Cue_Seconds + 0.1);
    EXPECT_FALSE(r.showing(r.hud->Text_StackLost)) << "the cue fades away";
    EXPECT_FALSE(r.hud->Image_HurdleFlash->gameObject().activeInHierarchy());
}

// However tall the column on the runner grows, the track some way ahead shows above its top.
TEST(RunnerHud, TheCameraKeepsTheTrackAheadInSightAboveTheColumn) {
    // Each height gets a fresh run, so columns never add up from one case to the next. At six
    // chips a stack the cases are 0, 24 and 60 chips, the first being a bare runner.
    for (int stacks : {0, 4, 10}) {
        A_Run r;
        for (int i = 0; i < stacks; ++i) r.pick({1, 2, 3, 4, 5, 6});
        r.g.world.runFor(3);
        auto* camera = pf::Camera::main(r.g.world);
        auto* trail = r.g.world.findObjectOfType<game::ChipsFollower>(true);
        const auto follower = game::Character_Controller::instance->pathFollower;
        ASSERT_TRUE(camera && trail && follower);
        ASSERT_EQ(trail->chips.size(), size_t(6 * stacks));
        // Chips are numbered from 0, so asking for the slot at chips.size() gives the one just
        // past the last chip; with no chips it is slot 0. The added 0.2 raises the mark a little
        // further.
        const glm::vec3 top = trail->Slot_Goal(trail->chips.size()) + glm::vec3(0, 0.2f, 0);
        for (float ahead : {12.0f, 25.0f}) {
            const glm::vec3 road = follower->pointAt(follower->distance() + ahead);
            const glm::vec3 seen = camera->worldToScreenPoint(road);
            // Screen y grows downwards, so the smaller value is the higher point. The road must
            // lie above the column's top and still below the screen's upper edge at 0.
            EXPECT_LT(seen.y, camera->worldToScreenPoint(top).y) << stacks << " stacks, " << ahead << " ahead";
            EXPECT_GT(seen.y, 0.0f) << "and on the screen";
        }
    }
}

TEST(RunnerHud, ARunThatBroughtNothingSaysSoBeforeTheBoardReturns) {
    A_Run r;
    auto* show = r.g.world.findObjectOfType<game::ChipsShowcaseAdjuster>(true);
    ASSERT_TRUE(show && show->Panel_NoStacks);
    // Ends the run through the hub with nothing picked up, without waiting for the finish line.
    game::Game_Controller::instance->RunnerCompleted();
    r.g.world.runFrames(1);
    EXPECT_TRUE(show->Panel_NoStacks->activeInHierarchy());
    EXPECT_FALSE(r.ui->Panel_ChipStackShowcase->activeInHierarchy()) << "no empty results behind it";
    EXPECT_FALSE(r.ui->Panel_Gameplay->activeInHierarchy());
    // The note is checked on both sides of its end: 0.2 seconds before it, and then, after 0.4
    // more, 0.2 seconds past it. The board must be back by the second check, with a stack in its
    // first slot.
    r.g.world.runFor(game::ChipsShowcaseAdjuster::No_Stacks_Seconds - 0.2);
    EXPECT_TRUE(show->Panel_NoStacks->activeInHierarchy()) << "long enough to read";
    r.g.world.runFor(0.4);
    EXPECT_FALSE(show->Panel_NoStacks->activeInHierarchy());
    EXPECT_TRUE(r.ui->Panel_Gameplay->activeInHierarchy()) << "back on the board";
    EXPECT_NE(r.g.Offered(0), nullptr);
}

// However many stacks come home, each shows whole between the results' title card and the
// Continue button, and inside the screen's sides.
TEST(RunnerResults, AnyNumberOfStacksStaysClearOfTheTitleAndContinue) {
    for (int n : {1, 3, 5, 8, 13, 20}) {
        A_Run r;
        auto* gen = game::Chip_Stack_Generator::Instance.get();
        // The sets are written straight into the generator in their text form, one string of six
        // chips for each stack. This gives exact counts up to 20 without running over that many
        // pickups.
        gen->Chips_Sets.assign(size_t(n), "1,2,3,4,5,6");
        game::Game_Controller::instance->RunnerCompleted();
        r.g.world.runFrames(3);
        auto* show = r.g.world.findObjectOfType<game::ChipsShowcaseAdjuster>(true);
        ASSERT_TRUE(show && show->Camera);
        ASSERT_EQ(show->Chip_Stacks.size(), size_t(n));
        // Both bounds are pairs of corners, upper left first. With y growing downwards, second.y
        // is the card's lower edge and first.y further down is the button's upper edge, and the
        // stacks must fit between the two.
        const auto card = r.ui->Panel_ChipStackShowcase->find("Card")->getComponent<pf::RectTransform>()->screenBounds();
        const auto button = r.ui->Button_Continue->gameObject().getComponent<pf::RectTransform>()->screenBounds();
        const glm::vec2 screen = show->Camera->pixelSize();
        for (auto& stack : show->Chip_Stacks) {
            // The plate's rim and the top chip's face.
            const auto& t = stack->transform();
            for (glm::vec3 local : {glm::vec3(-0.22f, 0, 0), glm::vec3(0.22f, 0, 0), glm::vec3(0, 0, -0.22f),
                                    glm::vec3(0, 0, 0.22f), glm::vec3(0, 0.2f, 0.2f)}) {
                // The points are local to the stack, so transformPoint brings in its position,
                // turn and scale before the camera projects them. The depth is dropped, as only
                // the place on the screen is compared.
                const glm::vec2 p(show->Camera->worldToScreenPoint(t.transformPoint(local)));
                EXPECT_GT(p.y, card.second.y) << n << " stacks: under the title";
                EXPECT_LT(p.y, button.first.y) << n << " stacks: over Continue";
                EXPECT_GT(p.x, 0.0f) << n;
                EXPECT_LT(p.x, screen.x) << n;
            }
        }
    }
}

}  // namespace
