/*
 * Steps a clock by hand and checks when the scheduler runs delayed and repeating calls, including
 * ones that add or cancel calls while running. Time moves only in the fixture's run, which
 * advances one frame and then runs what is due, so no result depends on wall time.
 */
#include "platform/time/Scheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

struct Fixture {
    pf::Clock clock;
    pf::Scheduler sched{clock};
    pf::Life owner = std::make_shared<pf::LifeToken>();
    void run(double seconds, double step = 1.0 / 60) {
        // Rounds because the division can land just under a whole number and lose a frame.
        long n = std::lround(seconds / step);
        for (long i = 0; i < n; ++i) {
            clock.advance(step);
            sched.runDue();
        }
    }
};

TEST(Scheduler, ChainedDelaysDoNotDrift) {
    Fixture f;
    std::vector<double> at;
    std::function<void()> link = [&] {
        at.push_back(f.clock.now(pf::TimeKind::Game));
        if (at.size() < 5) f.sched.after(f.owner, 0.11, link);
    };
    f.sched.after(f.owner, 0.11, link);
    f.run(1.0);
    ASSERT_EQ(at.size(), 5u);
    // A 0.11 s delay is first noticed at frame 7, about 0.117 s. Five links timed from their
    // frames would end near 0.583, so each must count from its due time.
    EXPECT_NEAR(at.back(), 0.55, 1e-9);
}

TEST(Scheduler, RepeatingByNameCancelsAndRealTimeIgnoresScale) {
    Fixture f;
    int game = 0, real = 0;
    f.sched.repeating(f.owner, "tick", 0.5, 0.5, [&] { ++game; });
    f.sched.repeating(
        f.owner, "real", 0.5, 0.5, [&] { ++real; }, pf::TimeKind::Real);
    f.clock.setTimeScale(0);
    f.run(1.0);
    EXPECT_EQ(game, 0);
    // Real time fires at 0.5 and 1.0 while game time stands still.
    EXPECT_EQ(real, 2);
    f.clock.setTimeScale(1);
    f.run(1.0);
    EXPECT_EQ(game, 2);
    EXPECT_TRUE(f.sched.isPending(f.owner, "tick"));
    f.sched.cancel(f.owner, "tick");
    EXPECT_FALSE(f.sched.isPending(f.owner, "tick"));
    f.run(1.0);
    EXPECT_EQ(game, 2);
}

TEST(Scheduler, DeadOwnerDropsItsCalls) {
    Fixture f;
    int n = 0;
    f.sched.after(f.owner, 0.1, [&] { ++n; });
    f.owner->alive = false;
    f.run(0.5);
    EXPECT_EQ(n, 0);
    // The call must be removed, not merely skipped.
    EXPECT_EQ(f.sched.size(), 0u);
}

}  // namespace

namespace {

// The running call may add calls (growing the list under it) or cancel itself; a repeating one
// keeps its own state from call to call.
TEST(Scheduler, RepeatingCallKeepsItsStateWhileTheListChanges) {
    Fixture f;
    std::vector<int> seen;
    int others = 0;
    f.sched.repeating(f.owner, "count", 0.1, 0.1, [&, n = 0]() mutable {
        seen.push_back(++n);
        // Three runs add 20 calls each, giving the 60 expected below.
        for (int i = 0; i < 20; ++i) f.sched.after(f.owner, 0.05, [&] { ++others; });
        if (n == 3) f.sched.cancel(f.owner, "count");
    });
    f.run(1.0);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(others, 60);
    EXPECT_FALSE(f.sched.isPending(f.owner, "count"));
    EXPECT_EQ(f.sched.size(), 0u);
}

}  // namespace
