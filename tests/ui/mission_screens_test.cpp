/*
 * Drives the mission screens through hub calls and button clicks, then checks panels, stored
 * values, sounds and scene loads. Most tests build a UiFixture, write the PP values they depend on
 * and only then trigger the pass, the failure or the click, because the screens work from what is
 * stored at that moment. Animated parts and advertisements are followed by running the world's
 * clock, and a scene load appears in f.loads once the world has run on. The difficulty tests hand
 * text straight to the screen and read back the stored number.
 */
#include <gtest/gtest.h>

#include <limits>

#include "tests/support/Batch_Recording_Store.h"
#include "tests/ui/UiFixture.h"

namespace {

using game::PP;
using ui_testing::UiFixture;

// Flags in the order that panels() reports them: index 2 is the pass screen, 3 the fail screen, 4
// the runner's home and 5 the runner's results.
const std::vector<bool> kPassOnly = {false, false, true, false, false, false};

// ---------------------------------------------------------------------------------------------
// Pass screen

TEST(PassScreen, AdvancesTheLevelPaysTheScoreTargetInBallsAndShowsOnlyThePassScreen) {
    UiFixture f;
    PP::CurrentLevel(0);
    PP::PlayerBalls(7);
    f.hub()->MissionPass();
    EXPECT_EQ(PP::CurrentLevel(), 1);
    EXPECT_EQ(PP::PlayerBalls(), 7 + 35);
    // The caption names the level just played, although the stored index has already moved on to
    // 1.
    EXPECT_EQ(f.ui()->Text_Level_Number_Passed->text, "Level 1");
    EXPECT_EQ(f.ui()->Text_Level_Coins->text, "5");
    EXPECT_EQ(f.ui()->Text_Level_Chips->text, "35");
    EXPECT_EQ(f.panels(), kPassOnly);
}

TEST(PassScreen, LevelAndBallsAreSavedInOneCommit) {
    UiFixture f;
    testing_support::Batch_Recording_Store recorder;
    // Replaces the fixture's store for the length of the pass, so that each write is recorded with
    // the batch it belonged to.
    PP::bind(recorder);
    f.hub()->MissionPass();
    ASSERT_EQ(recorder.batchOf.count("_CurrentLevel"), 1u);
    // Batch 0 marks a write outside any batch. Without this check two unbatched writes would also
    // compare as equal below.
    EXPECT_NE(recorder.batchOf.at("_CurrentLevel"), 0);
    EXPECT_EQ(recorder.batchOf.at("_CurrentLevel"), recorder.batchOf.at("_PlayerBalls"));
    EXPECT_FALSE(recorder.inBatch());
    // The recorder is declared after the fixture and so is destroyed first; PP must point back to
    // the fixture's store before that happens.
    PP::bind(*f.h.store);
}

// Each row puts one stored value at the top of the 32-bit range, and the last row several
// together. Plain addition would overflow there, for example 2147483640 + 35.
TEST(PassScreen, StoredValuesNearTheTopSaturateInsteadOfWrapping) {
    constexpr int32_t Max = std::numeric_limits<int32_t>::max();
    struct Case {
        int32_t level, balls, starting, interval;
        int32_t levelAfter, ballsAfter;
    };
    const Case cases[] = {
        {0, Max - 7, 4, 4, 1, Max},        // balls 2147483640 plus a pass of 35
        {Max, 0, 4, 4, Max, 35},           // the last level stays the last
        {3, 0, Max, 4, 4, 35},             // a tuned start of 2^31 - 1 colours
        {3, 0, 4, Max, 4, 35},             // a tuned interval of 2^31 - 1
        {Max - 1, Max, Max, 1, Max, Max},  // everything at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.balls << " " << c.starting << " " << c.interval);
        UiFixture f;
        PP::CurrentLevel(c.level);
        PP::PlayerBalls(c.balls);
        PP::SpawnMode_Level_StartingChips(c.starting);
        PP::LevelsIntervalForNewChip(c.interval);
        f.hub()->MissionPass();
        // Lets the fruit bar animate too, so its arithmetic also runs with the extreme start and
        // interval.
        f.h.run(2);
        EXPECT_EQ(PP::CurrentLevel(), c.levelAfter);
        EXPECT_EQ(PP::PlayerBalls(), c.ballsAfter);
    }
}

TEST(PassScreen, TheNextFruitBarFillsTowardTheNextColourAndAnnouncesItWhenReached) {
    struct Case {
        int levelPlayed;  // index before the pass
        int starting;     // S
        int interval;     // I
        float from, to;
        int fruit;
        bool popup;
        bool fillShown;
    };
    // For L = 5 with S = 4 and I = 4, the remainder is 0 and the quotient 1: the bar goes from 0
    // to 0.25 on fruit_5. For L = 41 the picture would be 14 and is held at 9.
    const Case cases[] = {
        {3, 4, 4, 0.75f, 1.0f, 4, true, true},   // L = 4
        {4, 4, 4, 0.0f, 0.25f, 5, false, true},  // L = 5
        {5, 4, 4, 0.25f, 0.5f, 5, false, true},  // L = 6
        {1, 4, 3, 1.0f / 3, 2.0f / 3, 4, false, true},
        {19, 4, 4, 0.75f, 1.0f, 8, true, true},    // L = 20: the last but one picture
        {23, 4, 4, 0.75f, 1.0f, 9, true, false},   // L = 24: f reaches the last picture
        {40, 4, 4, 0.0f, 0.25f, 9, false, false},  // past the last picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "L = " << c.levelPlayed + 1 << ", I = " << c.interval);
        UiFixture f;
        PP::CurrentLevel(c.levelPlayed);
        PP::SpawnMode_Level_StartingChips(c.starting);
        PP::LevelsIntervalForNewChip(c.interval);
        auto* ui = f.ui();
        f.hub()->MissionPass();
        const std::string picture = "fruit_" + std::to_string(c.fruit);
        EXPECT_EQ(ui->Image_NewFruit_BG->sprite, picture);
        EXPECT_EQ(ui->Image_NewFruit_ForPopup->sprite, picture);
        EXPECT_EQ(ui->Image_NewFruit_ToFill->sprite, picture);
        // The filling copy is hidden once the last picture is reached, but its amount still
        // changes, so the checks below hold for those rows as well.
        EXPECT_EQ(ui->Image_NewFruit_ToFill->gameObject().activeSelf(), c.fillShown);
        EXPECT_NEAR(ui->Image_NewFruit_ToFill->fillAmount(), c.from, 1e-5f);
        // Halfway through the animation the amount lies strictly between its ends, and the
        // announcement must not be up yet, even for a bar that will reach 1.
        f.world.runFor(0.75);
        const float mid = ui->Image_NewFruit_ToFill->fillAmount();
        EXPECT_GT(mid, c.from);
        EXPECT_LT(mid, c.to);
        EXPECT_FALSE(ui->Panel_NewChipUnlocked->activeSelf());
        f.world.runFor(0.8);
        EXPECT_NEAR(ui->Image_NewFruit_ToFill->fillAmount(), c.to, 1e-5f);
        EXPECT_EQ(ui->Panel_NewChipUnlocked->activeSelf(), c.popup);
        // The sound has to come exactly once with the popup and be absent without it; a repeat on
        // later frames would show up as a higher count.
        const auto shots = f.oneShots();
        EXPECT_EQ(std::count(shots.begin(), shots.end(), "NewChipUnlocked"), c.popup ? 1 : 0);
    }
}

// An interval of 0 would otherwise be a division by zero. With an interval of 1 each pass fills
// the whole bar and announces a colour.
TEST(PassScreen, ARemotelyTunedZeroIntervalCountsAsOneLevelPerColour) {
    for (int interval : {0, -3}) {
        SCOPED_TRACE(interval);
        UiFixture f;
        PP::CurrentLevel(1);
        PP::SpawnMode_Level_StartingChips(4);
        PP::LevelsIntervalForNewChip(interval);
        f.hub()->MissionPass();
        auto* ui = f.ui();
        EXPECT_EQ(PP::CurrentLevel(), 2);
        // Here S is 4 and L is 2, which gives 5.
        EXPECT_EQ(ui->Image_NewFruit_BG->sprite, "fruit_5");  // S + L - 1
        EXPECT_NEAR(ui->Image_NewFruit_ToFill->fillAmount(), 0.0f, 1e-5f);
        f.world.runFor(1.6);
        EXPECT_NEAR(ui->Image_NewFruit_ToFill->fillAmount(), 1.0f, 1e-5f);
        EXPECT_TRUE(ui->Panel_NewChipUnlocked->activeSelf());
        EXPECT_EQ(f.panels(), kPassOnly);
    }
}

TEST(PassScreen, AnEmptyFruitTableShowsNoPictureAndStillPasses) {
    // The pass has to finish with no entry to look up, and running past the end of the bar
    // animation covers the later steps too.
    UiFixture f(ui_testing::UiSetup{.fruits = std::make_shared<game::Fruits_Images>()});
    f.hub()->MissionPass();
    f.world.runFor(1.6);
    EXPECT_EQ(PP::CurrentLevel(), 1);
    EXPECT_EQ(f.ui()->Image_NewFruit_BG->sprite, "");
    EXPECT_EQ(f.panels(), kPassOnly);
}

// ---------------------------------------------------------------------------------------------
// Pass-screen buttons: five coins, or ten after a rewarded advertisement, never both

TEST(PassButtons, NextPaysFiveCoinsAndContinuesToTheSceneNumber) {
    UiFixture f;
    PP::PlayerCash(3);
    f.hub()->MissionPass();
    // Chosen before the click, because Next loads whatever number the screen holds when it is
    // pressed.
    f.ui()->SceneNumber = 1;
    f.ui()->Button_Next->click();
    EXPECT_EQ(PP::PlayerCash(), 8);
    EXPECT_EQ(f.oneShots().back(), "ButtonPressed");
    f.world.runFrames(1);
    EXPECT_EQ(f.loads, std::vector<int>{1});
    EXPECT_EQ(PP::CurrentLevel(), 1) << "the pass counted the level once";
}

TEST(PassButtons, TheDoubledRewardPaysTenOnlyWhenTheAdIsWatchedToTheEnd) {
    UiFixture f({.ads = true});
    PP::PlayerCash(0);
    f.hub()->MissionPass();
    f.world.runFor(2);  // the end-of-level interstitial
    // An interstitial still on show would satisfy the check for the rewarded one below, so it is
    // closed first and given time to go.
    if (f.net->showing()) f.net->close();
    f.world.runFor(2);
    f.ui()->Button_X2_Reward->click();
    ASSERT_TRUE(f.net->showing());
    f.world.runFor(1);
    // Closing early must pay nothing and load nothing, and the button must still work for the
    // second try below.
    f.net->close();
    f.world.runFor(2);
    EXPECT_EQ(PP::PlayerCash(), 0);
    EXPECT_TRUE(f.loads.empty());
    EXPECT_EQ(f.panels(), kPassOnly) << "the pass screen stays";

    f.ui()->Button_X2_Reward->click();
    ASSERT_TRUE(f.net->showing());
    f.net->watchToEnd();
    f.world.runFor(0.5);
    EXPECT_EQ(PP::PlayerCash(), 10);
    EXPECT_EQ(f.loads, std::vector<int>{1});
}

// Next is pressed in the gap between the end of the advertisement and the arrival of its reward.
// The late reward must add neither its ten coins nor a second scene load.
TEST(PassButtons, NextPressedBeforeTheRewardArrivesPaysOnlyTheFiveCoins) {
    UiFixture f({.ads = true});
    PP::PlayerCash(0);
    f.hub()->MissionPass();
    f.world.runFor(2);
    if (f.net->showing()) f.net->close();
    f.world.runFor(2);
    f.ui()->Button_X2_Reward->click();
    f.net->watchToEnd();  // the reward reaches the game 0.15 s later
    f.ui()->Button_Next->click();
    f.world.runFor(1);
    EXPECT_EQ(PP::PlayerCash(), 5);
    EXPECT_EQ(f.loads, std::vector<int>{1});
}

TEST(PassButtons, WithoutAnAdsManagerTheDoubledRewardOnlyClicks) {
    UiFixture f;
    f.hub()->MissionPass();
    // Drops the sounds of the pass itself, so that the list below holds just those caused by the
    // click.
    f.recording().clear();
    f.ui()->Button_X2_Reward->click();
    f.world.runFor(1);
    EXPECT_EQ(f.oneShots(), std::vector<std::string>{"ButtonPressed"});
    EXPECT_EQ(PP::PlayerCash(), 0);
    EXPECT_TRUE(f.loads.empty());
}

// ---------------------------------------------------------------------------------------------
// Fail screen, spawn-chips panel, runner hand-off, difficulty field

TEST(FailScreen, ShowsAloneAndRetryReplaysTheSameLevel) {
    UiFixture f;
    PP::CurrentLevel(6);
    f.hub()->MissionFail();
    EXPECT_EQ(f.panels(), (std::vector<bool>{false, false, false, true, false, false}));
    f.ui()->Button_Retry->click();
    f.world.runFrames(1);
    EXPECT_EQ(f.loads, std::vector<int>{ui_testing::kBoardScene});
    // Failing leaves the stored index alone, which is why loading the board again replays the same
    // level.
    EXPECT_EQ(PP::CurrentLevel(), 6);
}

TEST(Panels, TurnPanelsOnOffFollowsItsSixSwitches) {
    struct Case {
        std::vector<bool> in, shown;
    };
    // The second panel depends on the first: asking for it alone shows the first instead, and it
    // takes both switches to show both. The other four follow their own switch.
    const Case cases[] = {
        {{true, false, false, false, false, false}, {true, false, false, false, false, false}},
        {{false, true, false, false, false, false}, {true, false, false, false, false, false}},
        {{true, true, false, false, false, false}, {true, true, false, false, false, false}},
        {{false, false, false, false, true, true}, {false, false, false, false, true, true}},
        {{false, false, true, true, false, false}, {false, false, true, true, false, false}},
    };
    // One fixture serves all rows, so each call must also switch off what the row before left on.
    UiFixture f;
    for (const Case& c : cases) {
        f.ui()->Turn_Panels_On_Off(c.in[0], c.in[1], c.in[2], c.in[3], c.in[4], c.in[5]);
        EXPECT_EQ(f.panels(), c.shown);
    }
}

// Follows one full round: the runner's home, the run, the results and back to the board. The
// counters check that each click raises its hub event once.
TEST(Panels, TheRunnerButtonsHandOverAndBack) {
    UiFixture f;
    auto* ui = f.ui();
    int runnerHome = 0, started = 0, home = 0, prefs = 0;
    f.hub()->OnRunnerHome.subscribe(nullptr, [&] { ++runnerHome; });
    f.hub()->OnRunnerStarted.subscribe(nullptr, [&] { ++started; });
    f.hub()->OnHome.subscribe(nullptr, [&] { ++home; });
    ui->ChipsShowcaseAdjuster = [&] { ++prefs; };

    ui->Button_SpawnRunner->click();
    EXPECT_EQ(runnerHome, 1);
    EXPECT_EQ(f.panels(), (std::vector<bool>{false, false, false, false, true, false}));
    // The showcase camera is off while the runner's home is up and comes on with the results.
    EXPECT_FALSE(ui->Camera_ChipStackShowcase->activeSelf());
    ui->Button_Play->click();
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(ui->Panel_RunnerHome->activeSelf());
    f.hub()->RunnerCompleted();
    EXPECT_EQ(f.panels(), (std::vector<bool>{false, false, false, false, false, true}));
    EXPECT_TRUE(ui->Camera_ChipStackShowcase->activeSelf());
    ui->Button_Continue->click();
    EXPECT_EQ(prefs, 1);
    EXPECT_EQ(home, 1);
    EXPECT_EQ(f.panels(), (std::vector<bool>{true, false, false, false, false, false}));
    // Three buttons were clicked in this round, each with one sound; RunnerCompleted adds none.
    EXPECT_EQ(f.oneShots(), std::vector<std::string>(3, "ButtonPressed"));

    // Both the callback and the camera are optional, so the round must still reach OnHome without
    // them.
    ui->ChipsShowcaseAdjuster = nullptr;  // a scene without the showcase
    ui->Camera_ChipStackShowcase.reset();
    f.hub()->RunnerHome();
    f.hub()->RunnerCompleted();
    ui->Button_Continue->click();
    EXPECT_EQ(home, 2);
}

// With nothing collected the showcase sends the board back at once: the results screen must not
// stay up over the board waiting for a Continue that would hand back nothing.
TEST(Panels, AHomeRightAfterTheFinishTakesTheResultsScreenDown) {
    UiFixture f;
    auto* ui = f.ui();
    ui->Button_SpawnRunner->click();
    ui->Button_Play->click();
    f.hub()->RunnerCompleted();
    f.hub()->Home();
    EXPECT_EQ(f.panels(), (std::vector<bool>{true, false, false, false, false, false}));
    // The camera has to go off together with the results panel, even though Continue was not
    // pressed.
    EXPECT_FALSE(ui->Camera_ChipStackShowcase->activeSelf());
}

TEST(Panels, TheSpawnChipsPanelOpensAndItsButtonHidesIt) {
    UiFixture f;
    auto* ui = f.ui();
    ui->TurnSpawnChip_Panel(true);
    EXPECT_TRUE(ui->Panel_SpawnChips->activeSelf());
    ui->Button_SpawnChips->click();  // no stack generator in this scene: only the panel changes
    EXPECT_FALSE(ui->Panel_SpawnChips->activeSelf());
    EXPECT_EQ(f.oneShots(), std::vector<std::string>{"ButtonPressed"});
}

TEST(Difficulty, OnlyWholeDecimalNumbersAreStored) {
    struct Case {
        const char* text;
        int stored;
    };
    // Refused text leaves the 3 stored beforehand. Blanks around the number and a sign are
    // accepted, but a lone sign is not. "2.5" and "5x" start with digits yet must not be stored as
    // 2 or 5, and 99999999999 does not fit an int.
    for (Case c : {Case{"2", 2}, Case{" 7 ", 7}, Case{"+4", 4}, Case{"-1", -1}, Case{"", 3}, Case{"abc", 3},
                   Case{"2.5", 3}, Case{"5x", 3}, Case{"99999999999", 3}, Case{"+", 3}}) {
        SCOPED_TRACE(c.text);
        UiFixture f;
        PP::TreisInterval_ForgridOpenTopChips(3);
        f.ui()->Set_Difficulty(c.text);
        EXPECT_EQ(PP::TreisInterval_ForgridOpenTopChips(), c.stored);
    }
}

}  // namespace
