/*
 * Plays runner visits frame by frame and checks which level is shown, how the character steers and
 * what the objects on the track do. A full visit goes through the fixture in a fixed order: open
 * the runner, play, run until the finish, go home. Steering works only between play and finish,
 * and the stored level count moves on at the finish. Pickups and hurdles react when the character
 * touches them, and the fixture counts the events they raise. The mover tests need no runner and
 * build a small world of their own.
 */
#include <gtest/gtest.h>

#include <limits>

#include "board/Chip.h"
#include "board/Chip_Stack.h"
#include "platform/camera/Screen.h"
#include "runner/ObjectMover.h"
#include "tests/runner/RunnerFixture.h"

using runner_testing::RunnerFixture;

namespace {

pf::Input& input(RunnerFixture& f) {
    return f.world.service<pf::Input>();
}

}  // namespace

// A finish adds one to the stored count, and the level shown is that count modulo the number of
// levels. The fourth run starts with 3 stored, and 3 modulo 3 is level 0 again.
TEST(Runner_Flow, RunsOneToFourUseLevelsZeroOneTwoZero) {
    RunnerFixture f(3);
    std::vector<int> shown;
    for (int run = 0; run < 4; ++run) {
        f.openRunner();
        shown.push_back(f.manager->Shown_Level());
        int active = 0;
        for (auto* level : f.levels) active += level->activeSelf() ? 1 : 0;
        EXPECT_EQ(active, 1) << "run " << run + 1;
        f.play();
        f.runUntilFinished();
        f.home();
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(game::PP::CurrenRunnertLevel(), 4);
}

// The index is the remainder of runs divided by levels, kept from going negative: -1 run of 3
// levels gives 2, where the C++ % operator would give -1. With no levels there is nothing to
// divide by, and the answer is -1.
TEST(Runner_Flow, LevelIndexWrapsForAnyStoredCount) {
    struct Case {
        int runs, levels, expected;
    } cases[] = {{0, 3, 0}, {3, 3, 0}, {7, 4, 3}, {-1, 3, 2}, {5, 0, -1}};
    for (auto c : cases)
        EXPECT_EQ(game::Runner_Level_Manager::Level_Index(c.runs, c.levels), c.expected)
            << c.runs << " runs, " << c.levels << " levels";
}

TEST(Runner_Flow, TheLastStoredRunnerLevelStaysTheLast) {
    RunnerFixture f(3);
    // Adding one to this value would overflow, so the finish must leave the count at its top.
    game::PP::CurrenRunnertLevel(std::numeric_limits<int32_t>::max());
    f.openRunner();
    f.play();
    f.runUntilFinished();
    ASSERT_EQ(f.completed, 1);
    EXPECT_EQ(game::PP::CurrenRunnertLevel(), std::numeric_limits<int32_t>::max()) << "not wrapped to the lowest";
}

TEST(Runner_Flow, NoLevelsIsReportedAndShowsNothing) {
    RunnerFixture f(0);
    f.openRunner();
    // With no level to show the index is -1, and opening the runner logs the problem once instead
    // of failing.
    EXPECT_EQ(f.manager->Shown_Level(), -1);
    EXPECT_EQ(f.world.log().count("Runner_Level_Manager: no runner levels are set; the runner has no track"),
              1u);
}

TEST(Runner_Flow, FinishStoresTheNextLevelOnceAndReturnsToTheStart) {
    RunnerFixture f(3);
    f.openRunner();
    f.play();
    EXPECT_TRUE(f.animator->getBool("IsRunning"));
    EXPECT_TRUE(f.character->canControl);
    f.h.frames(30);
    EXPECT_GT(f.progress(), 1.0f);
    f.runUntilFinished();
    EXPECT_EQ(f.completed, 1);
    EXPECT_EQ(game::PP::CurrenRunnertLevel(), 1);
    EXPECT_FALSE(f.animator->getBool("IsRunning"));
    EXPECT_FALSE(f.character->canControl);
    // Checked both relative to the parent and in the world: the sideways offset and the place
    // along the path must each be reset.
    EXPECT_EQ(f.character->transform().localPosition(), glm::vec3(0));
    EXPECT_FLOAT_EQ(f.progress(), 0);
    EXPECT_NEAR(glm::distance(f.character->transform().position(), glm::vec3(0)), 0, 1e-4f);
    // Standing at the start, it neither runs on nor crosses the line again.
    f.h.run(5);
    EXPECT_EQ(f.completed, 1);
    EXPECT_EQ(game::PP::CurrenRunnertLevel(), 1);
    EXPECT_FLOAT_EQ(f.progress(), 0);
}

TEST(Runner_Flow, OpeningTheRunnerStopsTheRunAnimationAndRewindsThePath) {
    RunnerFixture f(1);
    f.openRunner();
    f.play();
    f.h.frames(60);
    ASSERT_GT(f.progress(), 5.0f);
    // Opened again in the middle of a run, with no finish and no trip home, so the rewind has to
    // come from opening itself.
    f.openRunner();
    EXPECT_FALSE(f.animator->getBool("IsRunning"));
    EXPECT_FLOAT_EQ(f.progress(), 0);
    EXPECT_FALSE(f.follower->isPlaying());
}

TEST(Runner_Steering, SwipeFarPastTheEdgeStopsExactlyAtTheClamp) {
    RunnerFixture f;
    f.openRunner();
    f.play();
    auto& in = input(f);
    in.press(0, 1000);
    f.h.frames(1);
    in.move(1080, 1000);  // the whole screen width in one frame: about 8.3 units
    f.h.frames(1);
    EXPECT_EQ(f.x(), 4.5f);
    // From 4.5 this swipe ends at about -3.8, inside the clamp, and the next one to the right runs
    // into the edge again.
    in.move(0, 1000);
    f.h.frames(1);
    in.move(1080, 1000);
    f.h.frames(1);
    EXPECT_EQ(f.x(), 4.5f);
    // Reaching the left edge takes two swipes: the first goes from 4.5 to about -3.8, the second
    // is cut off at -4.5. Between them the finger lifts at 0 and lands at 1080. That jump must not
    // steer, or the second swipe would start from the right edge again and end at -3.8.
    for (int i = 0; i < 2; ++i) {
        in.release();
        f.h.frames(1);
        in.press(1080, 1000);
        f.h.frames(1);
        in.move(0, 1000);
        f.h.frames(1);
    }
    EXPECT_EQ(f.x(), -4.5f);
}

TEST(Runner_Steering, FingerAndMouseSteerAlikeAtAnyWidthAndKeysSteerToo) {
    struct Case {
        const char* how;
        int width;       // of the window, pixels
        float expected;  // local x after the input
    };
    // A drag of 10 % of the width in one frame moves 5 x 10 / 60 whether a finger or the mouse
    // makes it, on a phone-sized window as on a desktop one. The Right key held for 30 frames:
    // 5 x 1 x 0.5.
    const Case cases[] = {{"finger", 1080, 5.0f * 10 / 60}, {"mouse", 1080, 5.0f * 10 / 60},
                          {"finger", 540, 5.0f * 10 / 60},  {"mouse", 540, 5.0f * 10 / 60},
                          {"mouse", 2560, 5.0f * 10 / 60},  {"keys", 1080, 2.5f}};
    for (const auto& c : cases) {
        // A new fixture for each case, so the character starts at x 0 and the expected values need
        // no earlier offset.
        RunnerFixture f;
        f.world.service<pf::Screen>().setSize(c.width, c.width * 16 / 9);
        f.openRunner();
        f.play();
        auto& in = input(f);
        const std::string how = c.how;
        if (how == "finger" || how == "mouse") {
            // The drag goes from 40 % to 50 % of the width: 108 pixels at 1080 but 54 at 540. The
            // frame after the release would show any drifting on.
            const float from = float(c.width) * 0.4f;
            in.press(from, 500, how == "mouse" ? pf::PointerKind::Mouse : pf::PointerKind::Touch);
            f.h.frames(1);
            in.move(from + float(c.width) * 0.1f, 500);
            f.h.frames(1);
            in.release();
            f.h.frames(1);
        } else {
            in.holdKey(pf::Key::Right, true);
            f.h.frames(30);
            in.holdKey(pf::Key::Right, false);
            f.h.frames(1);
        }
        EXPECT_NEAR(f.x(), c.expected, 1e-4f) << how << " at " << c.width << " px";
    }
}

TEST(Runner_Steering, NothingSteersBeforePlayOrAfterTheFinish) {
    RunnerFixture f;
    // Tries a drag and a held key, which during play would move the character about 3.9 units
    // together, still inside the clamp. Both are let go at the end, so no input is left over when
    // play starts.
    auto swipe = [&] {
        auto& in = input(f);
        in.press(300, 1000);
        f.h.frames(1);
        in.move(700, 1000);
        f.h.frames(1);
        in.release();
        in.holdKey(pf::Key::Right, true);
        f.h.frames(10);
        in.holdKey(pf::Key::Right, false);
        f.h.frames(1);
    };
    f.openRunner();
    swipe();
    EXPECT_EQ(f.x(), 0.0f) << "before play";
    f.play();
    f.runUntilFinished();
    ASSERT_EQ(f.completed, 1);
    swipe();
    EXPECT_EQ(f.x(), 0.0f) << "after the finish";
}

TEST(Runner_Track_Objects, SingleChipAndStackEachRaiseOneEventAndVanish) {
    RunnerFixture f(1);
    f.openRunner();
    pf::Object& level = *f.levels[0];
    auto& single = f.trigger(level, "Chip_Pickup", {0, 0.5f, 8});
    single.addComponent<game::Chip>().Chip_Color = game::Chip_Color::Green;
    single.addComponent<game::Runner_Level_Chip>();
    auto& stack = f.trigger(level, "Stack_Pickup", {0, 0.5f, 14});
    {
        // The stack is put together in one scope, chips first. It must be picked up as one event
        // whose colours arrive as 1, 1, 2 for red, red, blue, with none of its chips counted as a
        // single pickup.
        pf::World::BuildScope scope(f.world);
        for (auto c : {game::Chip_Color::Red, game::Chip_Color::Red, game::Chip_Color::Blue})
            stack.createChild("Chip").addComponent<game::Chip>().Chip_Color = c;
        stack.addComponent<game::Chip_Stack>();
        stack.addComponent<game::Runner_Level_Chip>();
    }
    // Neither a chip nor a stack: stays whatever touches it.
    auto& plain = f.trigger(level, "Plain_Pickup", {0, 0.5f, 18});
    plain.addComponent<game::Runner_Level_Chip>();
    // Off to the side, out of the runner's way.
    auto& aside = f.trigger(level, "Aside_Pickup", {4, 0.5f, 10}, {0.5f, 0.5f, 0.5f});
    aside.addComponent<game::Chip>();
    aside.addComponent<game::Runner_Level_Chip>();
    // Taken before the run because pickups are destroyed during it. A plain reference to one could
    // not be used afterwards, while a Ref just turns false.
    const pf::Ref<pf::Object> singleRef = single.ref(), stackRef = stack.ref(), plainRef = plain.ref(),
                              asideRef = aside.ref();
    f.play();
    f.runUntilFinished();
    EXPECT_EQ(f.chipsPicked, 1);
    EXPECT_EQ(f.stacksPicked, 1);
    EXPECT_EQ(f.lastStack, (std::vector<int>{1, 1, 2}));
    EXPECT_FALSE(singleRef);
    EXPECT_FALSE(stackRef);
    EXPECT_TRUE(plainRef);
    EXPECT_TRUE(asideRef);
}

TEST(Runner_Track_Objects, OnlyThePlayerPicksUpOrHitsHurdles) {
    RunnerFixture f(1);
    f.openRunner();
    pf::Object& level = *f.levels[0];
    auto& chip = f.trigger(level, "Chip_Pickup", {0, 0.5f, 8});
    chip.addComponent<game::Chip>();
    chip.addComponent<game::Runner_Level_Chip>();
    auto& hurdle = f.trigger(level, "Hurdle", {0, 0.5f, 12}, {4, 1, 0.5f});
    auto& obstacle = hurdle.addComponent<game::Obstacles>();
    // Something else that crosses both (a trail chip, a moving object): not the runner.
    auto& other = f.trigger(level, "Other", {0, 0.5f, 0});
    {
        pf::World::BuildScope scope(f.world);
        other.getComponent<pf::BoxCollider>()->isTrigger = false;
    }
    // Stops on the chip at 8, on the hurdle at 12 and then at the finish line, with two frames at
    // each for the contact to be noticed. Play is never started, so the runner itself stays at the
    // start and cannot cause an event.
    for (float z : {8.0f, 12.0f, 30.0f}) {
        other.transform().setLocalPosition({0, 0.5f, z});
        f.h.frames(2);
    }
    EXPECT_EQ(f.chipsPicked, 0);
    EXPECT_EQ(f.hurdles, 0);
    EXPECT_FALSE(obstacle.collided);
    EXPECT_EQ(f.completed, 0) << "the finish line counts the runner character only";
    EXPECT_TRUE(chip.ref());
}

TEST(Runner_Track_Objects, TheSameHurdleTwiceRaisesOneEvent) {
    RunnerFixture f(1);
    f.openRunner();
    auto& hurdle = f.trigger(*f.levels[0], "Hurdle", {0, 1, 0}, {3, 1, 0.5f});
    auto& obstacle = hurdle.addComponent<game::Obstacles>();
    f.h.frames(1);
    EXPECT_EQ(f.hurdles, 1);  // the runner stands in it
    // The hurdle is 3 wide and centred on 0, so the character is clear of it at 4 and -4 and
    // enters it again at 0, twice. `collided`, set by the first hit, has to keep these from
    // counting.
    for (float x : {4.0f, 0.0f, -4.0f, 0.0f}) {
        f.character->transform().setLocalPosition({x, 0, 0});
        f.h.frames(1);
    }
    EXPECT_EQ(f.hurdles, 1);
    EXPECT_TRUE(obstacle.collided);
}

// The track objects outlive a visit (they live with the board scene): a hurdle hit on one
// visit still costs chips on the next.
TEST(Runner_Track_Objects, AHurdleHitOnOneVisitCostsAgainOnTheNext) {
    RunnerFixture f(1);
    // Lies across the middle of the track, where the unsteered character meets it on each visit.
    // Opening the runner has to clear `collided`; if it stayed set, the count would still be 1 on
    // the second visit.
    auto& hurdle = f.trigger(*f.levels[0], "Hurdle", {0, 1, 5}, {3, 1, 0.5f});
    auto& obstacle = hurdle.addComponent<game::Obstacles>();
    for (int visit = 1; visit <= 3; ++visit) {
        f.openRunner();
        EXPECT_FALSE(obstacle.collided) << "visit " << visit << " starts with the hurdle standing";
        f.play();
        f.runUntilFinished();
        EXPECT_EQ(f.hurdles, visit) << "visit " << visit;
        EXPECT_TRUE(obstacle.collided);
        f.home();
    }
}

TEST(Runner_Track_Objects, MoverTravelsItsStretchOverAndOver) {
    testing_support::Harness h;
    pf::Object *start, *end, *thing;
    game::ObjectMover* mover;
    {
        pf::World::BuildScope scope(h.world);
        start = &h.world.createObject("Start");
        end = &h.world.createObject("End");
        start->transform().setPosition({-5, 0, 20});
        end->transform().setPosition({5, 0, 20});
        thing = &h.world.createObject("Mover");
        mover = &thing->addComponent<game::ObjectMover>();
        mover->startPoint = start->ref();
        mover->endPoint = end->ref();
        // The stretch is 10 units long, so one pass takes 2 seconds.
        mover->speed = 5;
    }
    h.frames(1);
    EXPECT_EQ(thing->transform().position(), glm::vec3(-5, 0, 20))
        << "placed at the start before its first frame";
    mover->StartMovingObject();
    h.run(1);
    EXPECT_NEAR(thing->transform().position().x, 0, 0.01f) << "linear, halfway after 1 s of 2 s";
    h.run(1.5);
    // 2.5 seconds in all is half a second into the second pass: -5 + 5 x 0.5 = -2.5. A mover that
    // turned round at the end would be at 2.5 instead.
    EXPECT_NEAR(thing->transform().position().x, -2.5f, 0.01f) << "started over from the start";
    mover->StopMovingObject();
    const glm::vec3 stopped = thing->transform().position();
    h.run(1);
    EXPECT_EQ(thing->transform().position(), stopped);
}

// These values give no usable travel time: a stretch of 0 units, or 3 units at a speed of 0 or -2.
// The mover is still placed at its start point, and starting it must neither move it nor hang.
TEST(Runner_Track_Objects, MoverWithNoStretchOrNoSpeedStaysPut) {
    struct Case {
        const char* what;
        glm::vec3 end;
        float speed;
    } cases[] = {
        {"same place", {1, 0, 0}, 5}, {"zero speed", {4, 0, 0}, 0}, {"negative speed", {4, 0, 0}, -2}};
    for (const auto& c : cases) {
        testing_support::Harness h;
        game::ObjectMover* mover;
        {
            pf::World::BuildScope scope(h.world);
            auto& start = h.world.createObject("Start");
            start.transform().setPosition({1, 0, 0});
            auto& end = h.world.createObject("End");
            end.transform().setPosition(c.end);
            mover = &h.world.createObject("Mover").addComponent<game::ObjectMover>();
            mover->startPoint = start.ref();
            mover->endPoint = end.ref();
            mover->speed = c.speed;
        }
        h.frames(1);
        mover->StartMovingObject();
        h.frames(5);  // returns: no endless restarting within a frame
        EXPECT_EQ(mover->transform().position(), glm::vec3(1, 0, 0)) << c.what;
    }
}
