#include <gtest/gtest.h>

#include "tests/meta/IslandFixture.h"

using meta_testing::Island_Screen;

namespace {

// The hold button pressed and released by hand at game-time instants.
struct Hold : Island_Screen {
    Hold()
        : Island_Screen([] {
              Setup s;
              s.prices = {{100, 5, 5}};
              return s;
          }()) {}
    void press() { hold->OnPointerDown(); }
    void release() { hold->OnPointerUp(); }
    int built() { return stored(0, 0); }
};

TEST(HoldButton, APressShorterThanTheDelayBuildsNothing) {
    Hold s;
    s.press();
    s.h.run(0.95);
    s.release();
    s.h.run(2);
    EXPECT_EQ(s.built(), 0);
}

TEST(HoldButton, AHeldButtonStepsAfterTheDelayThenEveryInterval) {
    Hold s;
    s.press();
    s.h.run(0.99);
    EXPECT_EQ(s.built(), 0);
    s.h.run(0.02);
    EXPECT_EQ(s.built(), 1);
    s.h.run(0.5);  // steps at 1.1 .. 1.5
    EXPECT_EQ(s.built(), 6);
    s.release();
    s.h.run(1);
    EXPECT_EQ(s.built(), 6);
}

TEST(HoldButton, ATapThenAShortPressBuildsNothing) {
    // The tap's wait would otherwise end during the second press and start stepping.
    Hold s;
    s.press();
    s.h.run(0.1);
    s.release();
    s.h.run(0.7);
    s.press();
    s.h.run(0.6);
    s.release();
    s.h.run(1);
    EXPECT_EQ(s.built(), 0);
}

TEST(HoldButton, HoldTimeIsGameTime) {
    Hold s;
    s.h.world.clock().setTimeScale(0.5);
    s.press();
    s.h.run(1.5);  // 0.75 s of game time
    EXPECT_EQ(s.built(), 0);
    s.h.run(0.6);
    EXPECT_GE(s.built(), 1);
}

TEST(HoldButton, FinishingAHouseEndsTheHoldUntilThePlayerPressesAgain) {
    Island_Screen::Setup setup;
    setup.prices = {{3, 50, 5}};
    Island_Screen s(setup);
    s.hold->OnPointerDown();
    s.h.run(1.5);
    EXPECT_EQ(s.stored(0, 0), 3);
    EXPECT_EQ(s.stored(0, 1), 0) << "the long press never runs into the next house";
    s.hold->OnPointerDown();  // the finger never left: a new press starts a new hold
    s.h.run(1.05);
    EXPECT_EQ(s.stored(0, 1), 1);
}

TEST(HoldButton, TheButtonFollowsThePressOnItAndTheHiddenButtonLetsGo) {
    Hold s;
    s.h.world.service<pf::Haptics>();
    s.hold->OnPointerDown();
    s.hold->gameObject().setActive(false);
    EXPECT_FALSE(s.hold->pointerDown);
    s.h.run(2);
    EXPECT_EQ(s.built(), 0);
}

}  // namespace
