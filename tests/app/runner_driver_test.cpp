// The driver on the runner: the dump's "runner" object, `steer`, and the greedy bot playing a
// runner visit from the board's runner button to the finish line.
#include "app/Bot_Driver.h"
#include "app/Runner_Driver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Script.h"
#include "app/Script_Runner.h"
#include "app/Session.h"
#include "app/State_Dump.h"
#include "core/Game_Controller.h"
#include "core/PP.h"
#include "platform/content/Content.h"
#include "scenes/Board_Content.h"
#include "shell/Scene_Index.h"
#include "tests/app/Board_Run.h"

namespace {

using game::PP;
using game::Runner_View;

using app_testing::Board_Run;
using game::Standard_Content;

TEST(RunnerDriver, SteerLinesAreReadOrRefused) {
    // A stroke may be as wide as the 1080 px screen in either direction, so -1080 reads and 1200
    // does not, and it must last at least one frame.
    struct Case {
        const char* line;
        const char* error;  // "" when it reads
    } cases[] = {
        {"steer 300 20", ""},
        {"steer -1080 1", ""},
        {"steer 1200 5", "line 1: usage: steer DX FRAMES"},
        {"steer 10 0", "line 1: usage: steer DX FRAMES"},
        {"steer 10", "line 1: usage: steer DX FRAMES"},
    };
    for (const auto& c : cases) {
        const auto r = game::parseScript(c.line);
        if (*c.error) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test: the message may go on after the usage text.
            EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << c.line << ": " << r.error;
        } else {
            ASSERT_TRUE(r.error.empty()) << c.line << ": " << r.error;
            EXPECT_EQ(game::formatCommand(r.commands.at(0)), c.line);
        }
    }
}

TEST(RunnerDriver, AScriptedVisitFromTheRunnerButtonToTheFinishLine) {
    Board_Run run;
    EXPECT_EQ(run.runnerDump()["mode"], "off");
    run.script("wait 3\nclick Button_SpawnRunner\nwait 0.5\n");
    auto home = run.runnerDump();
    EXPECT_EQ(home["mode"], "home");
    EXPECT_EQ(home["trackLevel"], 0);
    EXPECT_EQ(home["progress"], 0.0);
    // Kept as the baseline for the count after the finish.
    const int laid = home["pickupsLeft"];
    EXPECT_GT(laid, 0);

    // 270 px is a quarter of the width: 5 x 25 / 60 per frame, all in one stroke.
    run.script("click Button_Play\nsteer 270 10\nwait 1\n");
    auto running = run.runnerDump();
    EXPECT_EQ(running["mode"], "running");
    EXPECT_NEAR(double(running["x"]), 5.0 * 25 / 60, 1e-3);
    EXPECT_GT(double(running["progress"]), 0.0);
    run.script("steer -1080 3\n");
    // At the same rate the full width is worth 5 x 100 / 60 = 8.33, which from 2.08 would end at
    // -6.25; the position is held at the track's edge, -4.5.
    EXPECT_EQ(run.runnerDump()["x"], -4.5);

    run.script("wait 30\n");
    auto done = run.runnerDump();
    // Along the edge no stack is collected: nothing to show, so the board is back at once.
    EXPECT_EQ(done["mode"], "off");
    EXPECT_EQ(done["progress"], 0.0) << "back at the start";
    EXPECT_LT(int(done["pickupsLeft"]), laid);
    // Finishing moves the saved track on by one, from the 0 that the dump showed at home.
    EXPECT_EQ(PP::CurrenRunnertLevel(), 1);
}

TEST(RunnerDriver, TargetIsTheNearestStackAheadSteeredRoundHurdles) {
    struct Case {
        const char* what;
        std::vector<Runner_View::Thing> stacks, hurdles;
        float expected;
    };
    // Each thing is its distance along the track, its x and, for a hurdle, its half-width. The
    // expected lines keep 1 clear of the hurdle on the side that stays on the track: 3 - 1 - 1 =
    // 1, since 3 + 1 + 1 = 5 is past the 4.5 edge, and -1 + 3 + 1 = 3, since -5 is past the other.
    // Hurdles 4 and 5 ahead count, one 20 ahead does not yet.
    const Case cases[] = {
        {"nothing: keeps its line", {}, {}, 1},
        {"nearest stack ahead", {{30, -3, 0}, {20, 2, 0}, {5, 4, 0}}, {}, 2},
        {"stacks behind are passed", {{9, -3, 0}, {40, 3, 0}}, {}, 3},
        {"beyond the reach, held at the edge", {{20, 6, 0}}, {}, 4.5f},
        {"a hurdle close ahead at the stack's line", {{20, 3, 0}}, {{15, 3, 1}}, 1.0f},
        {"a hurdle far ahead is not yet steered round", {{40, 3, 0}}, {{30, 3, 1}}, 3},
        {"a hurdle across most of the track", {{20, 0, 0}}, {{14, -1, 3}}, 3.0f},
    };
    for (const auto& c : cases) {
        Runner_View v;
        v.mode = Runner_View::Mode::Running;
        // The runner stands at 10, so the stacks at 5 and 9 are already behind. Its own x of 1 is
        // the answer when there is nothing to aim for.
        v.along = 10;
        v.x = 1;
        v.stacks = c.stacks;
        v.hurdles = c.hurdles;
        EXPECT_NEAR(game::Runner_Target_X(v, 4.5f), c.expected, 1e-4f) << c.what;
    }
}

class RunnerBot : public ::testing::TestWithParam<int> {};

TEST_P(RunnerBot, CollectsTheStacksAndMissesTheHurdles) {
    const int track = GetParam();
    // Stops here for a track that does not exist, before the index into levels further down.
    ASSERT_LT(track, int(Standard_Content()->Runner_Tracks->levels.size()));
    Board_Run run(uint64_t(11 + track));
    game::Driver_Hands hands(*run.session, *run.runner);
    // Set before the runner button is clicked, so that the visit opens on the track under test.
    PP::CurrenRunnertLevel(track);
    run.script("wait 3\nclick Button_SpawnRunner\nwait 0.5\n");
    auto hub = game::Game_Controller::instance;
    ASSERT_TRUE(hub);
    int stacks = 0, hurdles = 0;
    // Declared after the counters, so this token is released before them; the callbacks hold the
    // counters by reference.
    auto life = std::make_shared<pf::LifeToken>();
    hub->OnChipStackPickedInRunner.subscribe(life, [&](const std::vector<game::Chip*>&) { ++stacks; });
    hub->OnHurdleCollisionBelow.subscribe(life, [&] { ++hurdles; });
    // It presses play itself, then steers until the finish line.
    for (int i = 0; i < 60 * 60; ++i) {
        // Read before each step, so the loop ends with the bot still at the finish line. If 3600
        // steps are not enough, the assertion after the loop fails instead of the test hanging.
        if (game::Read_Runner(run.session->world()).mode == Runner_View::Mode::Completed) break;
        ASSERT_TRUE(game::Runner_Bot_Step(hands));
    }
    ASSERT_EQ(game::Read_Runner(run.session->world()).mode, Runner_View::Mode::Completed);
    const int laid = int(Standard_Content()->Runner_Tracks->levels[size_t(track)].stacks.size());
    // One missed stack and one touched hurdle are tolerated, so small changes to steering or
    // tracks do not fail the test.
    EXPECT_GE(stacks, laid - 1) << "of " << laid << " stacks";
    EXPECT_LE(hurdles, 1);
    // Then it continues back to the board.
    for (int i = 0; i < 10 && game::Runner_Bot_Step(hands); ++i) {
    }
    EXPECT_EQ(game::Read_Runner(run.session->world()).mode, Runner_View::Mode::Off);
}

// One per shipped track.
INSTANTIATE_TEST_SUITE_P(Tracks, RunnerBot, ::testing::Values(0, 1, 2, 3));

}  // namespace
