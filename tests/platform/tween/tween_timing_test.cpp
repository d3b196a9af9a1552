/*
 * Checks when tweens start, update and end against a stepped clock. Callbacks note the frame
 * number or the clock's time, and tests compare them with the exact moment asked for, since a
 * tween's end seldom falls on a frame boundary. That exact time is also what lets chained tweens
 * follow each other without losing the rest of a frame. Delay, pause, restart, time scale and
 * zero-length loops are checked the same way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/object/Object.h"
#include "platform/tween/Tween.h"
#include "tests/platform/tween/Tween_Fixture.h"

namespace {

// Length of one harness frame in seconds.
constexpr double kStep = 1.0 / 60.0;

struct TweenFixture : testing_support::TweenWorld {
    pf::Clock& clock() { return h.world.clock(); }
    double now() { return clock().now(pf::TimeKind::Game); }
    uint64_t frame() { return clock().frame(); }
};

using Timing = TweenFixture;

TEST_F(Timing, DelayedSequenceStartsAndLandsOnExactFrames) {
    uint64_t startFrame = 0, endFrame = 0;
    double startAt = -1, endAt = -1;
    auto seq = tw.sequence();
    seq.append(tw.jump(obj, {1, 0, 2}, 0.5f, 1, 0.75f))
        .delay(0.3f)
        .onStart([&] {
            startFrame = frame();
            startAt = now();
        })
        .onComplete([&] {
            endFrame = frame();
            endAt = now();
        });
    h.run(1.2);
    // 0.3 s is 18 frames; the jump adds 0.75 s, and 1.05 s is 63 frames.
    EXPECT_EQ(startFrame, 18u);
    EXPECT_NEAR(startAt, 0.3, 1e-9);
    EXPECT_EQ(endFrame, 63u);
    EXPECT_NEAR(endAt, 1.05, 1e-9);
    EXPECT_EQ(obj.transform().position(), glm::vec3(1, 0, 2)) << "a jump ends exactly on its target";
}

TEST_F(Timing, SingleTweensCompleteOnTheFirstFrameAtOrAfterTheirEnd) {
    struct Case {
        float delay, duration;
        uint64_t frame;
    };
    // The frame is the total time in sixtieths, rounded up, and at least 1: 0.1 + 0.11 = 0.21 s is
    // 12.6 frames, so 13. Tweens of 0.01 s or of no length end on the first frame.
    const Case cases[] = {{0, 0.5f, 30}, {0, 1.0f, 60},      {0, 0.01f, 1},
                          {0, 0, 1},     {0.25f, 0.25f, 30}, {0.1f, 0.11f, 13}};
    for (const Case& c : cases) {
        obj.transform().setPosition(glm::vec3(0));
        uint64_t at = 0;
        int completions = 0;
        // The frame counter runs on from case to case, so completions are counted from here.
        uint64_t begin = frame();
        tw.move(obj, {3, -1, 0.5f}, c.duration).delay(c.delay).onComplete([&] {
            at = frame() - begin;
            ++completions;
        });
        // Longer than the slowest case, so a second completion would still be caught.
        h.run(1.5);
        SCOPED_TRACE("delay " + std::to_string(c.delay) + " duration " + std::to_string(c.duration));
        EXPECT_EQ(at, c.frame);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(obj.transform().position(), glm::vec3(3, -1, 0.5f));
    }
}

TEST_F(Timing, CallbacksRunStartOnceAfterDelayThenUpdatesThenCompleteOnce) {
    std::vector<std::string> log;
    std::vector<double> updates;
    double startAt = -1, endAt = -1;
    auto t = tw.moveX(obj, 5, 0.3f).delay(0.2f);
    t.onStart([&] {
         log.push_back("start");
         startAt = now();
     })
        .onUpdate([&] {
            log.push_back("update");
            updates.push_back(obj.transform().position().x);
        })
        .onComplete([&] {
            log.push_back("complete");
            endAt = now();
        });
    h.run(0.1);
    EXPECT_TRUE(log.empty()) << "nothing fires while the delay runs";
    EXPECT_TRUE(t.isActive());
    h.run(1.0);
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.front(), "start");
    EXPECT_EQ(log.back(), "complete");
    EXPECT_EQ(std::count(log.begin(), log.end(), "start"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "complete"), 1);
    EXPECT_NEAR(startAt, 0.2, 1e-9);
    EXPECT_NEAR(endAt, 0.5, 1e-9);
    // Updates may not step backwards, and the last one must already see the end value 5, so the
    // final position is written before the final update runs.
    EXPECT_TRUE(std::is_sorted(updates.begin(), updates.end()));
    EXPECT_FLOAT_EQ(updates.back(), 5);
    EXPECT_FALSE(t.isActive()) << "a finished tween's handle goes inert";
}

TEST_F(Timing, ChainsStartedFromCallbacksDoNotDrift) {
    // Ten 0.11 s links, alternating tweens and engine timers, each started from the previous end.
    std::vector<double> ends;
    // Runs at the end of each link and starts the next: an odd count continues with an engine
    // timer, an even one with a tween, and the tenth stops. It captures itself and the list by
    // reference, so both must live until the run is over.
    std::function<void()> link = [&] {
        ends.push_back(now());
        if (ends.size() >= 10) return;
        if (ends.size() % 2)
            h.world.scheduler().after(obj.life(), 0.11, link);
        else
            tw.moveX(obj, float(ends.size()), 0.11f).onComplete(link);
    };
    tw.moveX(obj, 1, 0.11f).onComplete(link);
    h.run(1.5);
    ASSERT_EQ(ends.size(), 10u);
    // Durations are floats: 0.11f is off by about 6e-10 per link; a lost frame would be 1.7e-2.
    for (size_t i = 0; i < ends.size(); ++i) EXPECT_NEAR(ends[i], 0.11 * double(i + 1), 1e-7) << "link " << i;
}

TEST_F(Timing, TweenStartedAtACompletionIsAdvancedByTheRestOfThatFrame) {
    // The first tween ends at 0.1, inside the frame ending at 7/60 (0.1167): the follower is
    // already 1/60 s into its 0.5 s linear move when that frame is drawn.
    pf::Object& other = h.world.createObject("other");
    pf::TweenHandle follower;
    // Captured by reference, so the handle is filled in only when the first tween completes.
    tw.moveX(obj, 1, 0.1f).onComplete([&] { follower = tw.moveX(other, 1, 0.5f).ease(pf::Ease::Linear); });
    h.frames(7);
    ASSERT_TRUE(follower.isActive());
    EXPECT_NEAR(other.transform().position().x, (7 * kStep - 0.1) / 0.5, 1e-5);
}

TEST_F(Timing, RealTimeIgnoresTheTimeScaleAndGameTimeFollowsIt) {
    pf::Object& b = h.world.createObject("b");
    double realEnd = -1, gameEnd = -1;
    tw.moveX(obj, 1, 0.5f).realTime().onComplete([&] { realEnd = clock().realTime(); });
    tw.moveX(b, 1, 0.5f).onComplete([&] { gameEnd = clock().realTime(); });
    // Stops the game clock before the first frame; the realTime() tween still has to end after 0.5
    // s.
    clock().setTimeScale(0);
    h.run(1.0);
    EXPECT_NEAR(realEnd, 0.5, 1e-9);
    EXPECT_EQ(gameEnd, -1) << "a stopped game clock holds game tweens";
    EXPECT_EQ(b.transform().position().x, 0);
    clock().setTimeScale(2);
    h.run(0.25);
    // At double speed the 0.5 game seconds take 0.25 real seconds, after the 1.0 s spent stopped:
    // 1.25.
    EXPECT_NEAR(gameEnd, 1.25, 1e-9);
}

TEST_F(Timing, PauseShiftsTheEndAndRestartReplaysFromTheStartValue) {
    double endAt = -1;
    int completions = 0;
    // Without autoKill the finished tween keeps its handle valid, which the restart below needs.
    auto t = tw.moveX(obj, 4, 0.5f).autoKill(false).onComplete([&] {
        endAt = now();
        ++completions;
    });
    h.run(0.2);
    t.pause();
    float held = obj.transform().position().x;
    h.run(0.5);
    EXPECT_EQ(obj.transform().position().x, held);
    EXPECT_FALSE(t.isPlaying());
    t.play();
    h.run(1.0);
    // 0.2 s played, 0.5 s paused and the remaining 0.3 s give an end at 1.0.
    EXPECT_NEAR(endAt, 1.0, 1e-9);
    EXPECT_FALSE(t.isActive());
    ASSERT_TRUE(t.valid()) << "kept for restart";
    t.restart();
    h.frames(1);
    // One frame into the replay x is near 0 again; reading the start afresh would leave it at 4.
    EXPECT_LT(obj.transform().position().x, 1.0f) << "replays from the value it first started at";
    h.run(0.5);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(obj.transform().position().x, 4);
}

TEST_F(Timing, ZeroLengthTweensThatLoopForeverDoNotHangTheFrame) {
    int done = 0;
    tw.scale(obj, 2.0f, 0).loops(-1).onComplete([&] { ++done; });
    auto seq = tw.sequence();
    seq.appendCallback([&] { ++done; }).loops(-1);
    h.frames(3);
    // Both lambdas add to the same counter: 2 after three frames leaves room for one run of each,
    // although both loop without end. Passes of no length would otherwise repeat inside a single
    // frame for good.
    EXPECT_EQ(done, 2);
    EXPECT_EQ(obj.transform().localScale(), glm::vec3(2));
}

}  // namespace
