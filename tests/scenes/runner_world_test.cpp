// The runner world inside the board scene: opened from the board's runner button, played to
// the finish line, and back to the board.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/Chip_Stack.h"
#include "core/Game_Controller.h"
#include "core/PP.h"
#include "input/Chip_Stack_Generator.h"
#include "input/Input_Manager.h"
#include "platform/camera/Camera.h"
#include "platform/content/Content.h"
#include "platform/path/PathFollower.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "runner/Character_Controller.h"
#include "runner/Old_Level.h"
#include "runner/Runner_Level_Manager.h"
#include "scenes/Board_Content.h"
#include "shell/ExitGame.h"
#include "tests/support/game/Headless_Game.h"
#include "ui/UI_Manager.h"

namespace {

using game::Headless_Game;
using game::PP;
using game::Standard_Content;

// The fatal assertions need a function that returns void, and they leave this function only. After
// a failed press the test goes on, so its later failures may merely follow from the first one. The
// message names the hidden button to make that first one easy to find.
void Click(Headless_Game& g, const pf::Ref<pf::Button>& b) {
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->gameObject().activeInHierarchy()) << b->gameObject().name << " is not showing";
    auto [lo, hi] = b->gameObject().getComponent<pf::RectTransform>()->screenBounds();
    g.Press((lo + hi) * 0.5f);
    g.Release();
    g.world.runFrames(2);
}

// The flag makes the search take in inactive objects as well. An object that does not exist and
// one that is switched off, itself or through a parent, both count as not active.
bool Active(Headless_Game& g, const char* name) {
    pf::Object* o = g.world.find(name, true);
    return o && o->activeInHierarchy();
}

TEST(RunnerWorld, TheRunnerButtonOpensTheShownTrackWithItsPickupsLaid) {
    Headless_Game g({.level = 2, .content = Standard_Content()});
    // With an argument this stores the runner's level, and without one it reads it. It has to be
    // stored before the runner button is pressed, as that press opens the track.
    PP::CurrenRunnertLevel(5);
    g.world.runFor(3);  // past the level-start pop-up
    auto* ui = game::UI_Manager::instance.get();
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(Active(g, "Runner_Object"));
    // Kept from before the press so that the main camera can be shown to have changed, not just to
    // have a certain name.
    pf::Camera* boardCamera = pf::Camera::main(g.world);
    ASSERT_NE(boardCamera, nullptr);

    Click(g, ui->Button_SpawnRunner);
    EXPECT_TRUE(Active(g, "Runner_Object"));
    EXPECT_TRUE(ui->Panel_RunnerHome->activeInHierarchy());
    EXPECT_FALSE(game::Input_Manager::instance->enabled());
    EXPECT_FALSE(game::Chip_Stack_Generator::Instance->enabled());
    EXPECT_FALSE(Active(g, "Board_Overlays")) << "the jars and the caption give way to the track";
    pf::Camera* camera = pf::Camera::main(g.world);
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera, boardCamera);
    EXPECT_EQ(camera->gameObject().name, "Runner_Camera");

    const auto& tracks = *Standard_Content()->Runner_Tracks;
    // The stored level wraps round the number of tracks: with 4 tracks, level 5 shows track 5 % 4
    // = 1. The test therefore holds when tracks are added, as long as there is at least one.
    const int shown = 5 % int(tracks.levels.size());
    auto manager = game::Runner_Level_Manager::Instance;
    ASSERT_TRUE(manager);
    ASSERT_EQ(manager->Shown_Level(), shown);
    // Checks the whole list, so that a second track left switched on would fail as surely as the
    // right one left off.
    for (int i = 0; i < int(manager->Levels.size()); ++i)
        EXPECT_EQ(manager->Levels[size_t(i)]->activeSelf(), i == shown) << "level " << i;
    pf::Object& level = *manager->Levels[size_t(shown)];
    const auto stacks = level.getComponentsInChildren<game::Chip_Stack>();
    EXPECT_EQ(stacks.size(), tracks.levels[size_t(shown)].stacks.size());
    for (auto* s : stacks) EXPECT_GE(s->chip_stack.size(), 3u);
    size_t chips = 0;
    for (auto* rows : level.getComponentsInChildren<game::Old_Level>()) chips += rows->Laid_Chips().size();
    size_t expected = 0;
    // The integer division drops an unfinished group, and each remaining line holds three chips.
    // With 10 lines in groups of 4, 10 / 4 * 4 gives 8 lines and so 24 chips. The order of the
    // operations matters, and linesPerGroup must not be zero.
    for (const auto& r : tracks.levels[size_t(shown)].rows)
        expected += 3 * size_t(r.numberOfLines / r.linesPerGroup * r.linesPerGroup);
    EXPECT_EQ(chips, expected);
}

TEST(RunnerWorld, ARunFromPlayToTheFinishAndBackToTheBoard) {
    Headless_Game g({.level = 0, .content = Standard_Content()});
    g.world.runFor(3);
    auto* ui = game::UI_Manager::instance.get();
    Click(g, ui->Button_SpawnRunner);
    auto character = game::Character_Controller::instance;
    ASSERT_TRUE(character);
    // Copied as a value before the run, to measure both that the runner leaves and that it is
    // later put back.
    const glm::vec3 start = character->transform().position();
    Click(g, ui->Button_Play);
    EXPECT_FALSE(ui->Panel_RunnerHome->activeInHierarchy());
    EXPECT_TRUE(character->canControl);
    g.world.runFor(2);
    EXPECT_GT(glm::distance(character->transform().position(), start), 5.0f) << "it runs by itself";

    const auto& track = Standard_Content()->Runner_Tracks->levels[0];
    const double seconds = track.finish / Standard_Content()->Runner_Tracks->followerSpeed;
    // Runs in half-second steps until control is taken away, with a limit so that a run that never
    // ends fails instead of hanging. A finish at 100 with a speed of 10 would take 10 seconds, and
    // the loop would give up after 15.
    for (double t = 0; t < seconds + 5 && character->canControl; t += 0.5) g.world.runFor(0.5);
    EXPECT_FALSE(character->canControl) << "the finish line ends the run";
    EXPECT_EQ(PP::CurrenRunnertLevel(), 1);
    EXPECT_LT(glm::distance(character->transform().position(), start), 1e-3f) << "back at the start";
    EXPECT_TRUE(ui->Panel_ChipStackShowcase->activeInHierarchy());

    // Leaving the results undoes what the runner button did: the runner world goes off, and the
    // board's input, overlays and camera come back.
    Click(g, ui->Button_Continue);
    EXPECT_FALSE(Active(g, "Runner_Object"));
    EXPECT_TRUE(game::Input_Manager::instance->enabled());
    EXPECT_TRUE(Active(g, "Board_Overlays"));
    pf::Camera* camera = pf::Camera::main(g.world);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->gameObject().name, "Main Camera");
}

// Describes the three slots by the colours they hold, with a dash for an empty one. Offers
// compared this way are equal when their contents and places match, even if the stack objects were
// made anew.
std::vector<std::string> Offer_Texts() {
    std::vector<std::string> out;
    for (int i = 0; i < 3; ++i) {
        auto* s = game::Chip_Stack_Generator::Instance->Offered(i);
        out.push_back(s ? game::Runner_Set_Text(s->chip_stack) : "-");
    }
    return out;
}

TEST(RunnerWorld, TurningBackFromTheRunnerHomeKeepsTheOfferAndPlayTradesIt) {
    Headless_Game g({.level = 0, .content = Standard_Content()});
    g.world.runFor(3);
    auto* ui = game::UI_Manager::instance.get();
    // Playing slot 1 first leaves a gap in the offer. The gap tells the two outcomes apart later:
    // an offer that was kept still has it, while a newly dealt one is full.
    g.Drag(g.Slot_Point(1), g.Tile_Point(4));  // one slot already used
    g.world.runFor(1);
    const auto offer = Offer_Texts();
    ASSERT_EQ(offer[1], "-");

    Click(g, ui->Button_SpawnRunner);
    ASSERT_TRUE(ui->Panel_RunnerHome->activeInHierarchy());
    Click(g, ui->Button_RunnerBack);
    EXPECT_FALSE(Active(g, "Runner_Object"));
    EXPECT_TRUE(game::Input_Manager::instance->enabled());
    EXPECT_EQ(Offer_Texts(), offer) << "the same stacks in the same slots";

    Click(g, ui->Button_SpawnRunner);
    Click(g, ui->Button_Play);
    g.world.runFor(0.5);
    game::Game_Controller::instance->Home();  // the run abandoned: nothing of the old offer returns
    g.world.runFrames(2);
    // This does not hang on the colours drawn. The old offer has a dash in slot 1 and a full new
    // set has none, so the two differ even if the other slots happened to match.
    EXPECT_NE(Offer_Texts(), offer);
    EXPECT_NE(Offer_Texts()[1], "-") << "a full new set";
}

TEST(RunnerWorld, TheQuitDialogHoldsTheRunWhereItIs) {
    Headless_Game g({.level = 0, .content = Standard_Content()});
    g.world.runFor(3);
    auto dialog = game::ExitGame::instance;  // the board makes one when no splash has
    ASSERT_TRUE(dialog && dialog->Panel_Exit);
    auto* ui = game::UI_Manager::instance.get();
    Click(g, ui->Button_SpawnRunner);
    Click(g, ui->Button_Play);
    g.world.runFor(1);
    auto follower = game::Character_Controller::instance->pathFollower;
    const float along = follower->distance();
    // The run must be well under way first, or standing still behind the dialog would prove
    // nothing.
    ASSERT_GT(along, 1.0f);

    dialog->OpenPanel();
    g.world.runFor(2);
    // The tolerance allows for a little movement as the dialog opens. The panel must reach its
    // full scale in the same two seconds, so its opening may not wait on whatever holds the
    // runner.
    EXPECT_NEAR(follower->distance(), along, 0.5f) << "the runner waits for the answer";
    EXPECT_NEAR(dialog->Panel_Exit->transform().localScale().x, game::ExitGame::kOpenScale, 1e-3f)
        << "the dialog still opens";
    // Read again after the wait, so that the distance gained once the dialog closes is measured
    // from where the runner was held.
    const float held = follower->distance();
    dialog->ClosePanel();
    g.world.runFor(1);
    EXPECT_GT(follower->distance(), held + 1.0f) << "and runs on from there";
    EXPECT_EQ(g.world.clock().timeScale(), 1.0);
}

}  // namespace
