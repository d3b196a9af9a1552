/*
 * Drives the input service with queued pointer and key events and checks what game code reads
 * frame by frame. Calls such as press, move and release only queue; a frame of the harness applies
 * them, after which the down, held and up flags describe that frame. Down and up last a single
 * frame, while held spans the press. The fixture's frame() runs one frame and takes a snapshot, so
 * the order of queued calls and frames is what each test is about.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include "tests/support/Harness.h"

using testing_support::Harness;

namespace {

struct Frame {
    bool down, held, up;
};

class InputFrames : public ::testing::Test {
protected:
    // Advances first and reads afterwards, so the result reflects events queued before the call.
    Frame frame() {
        h.frames(1);
        return {in.pointerDown(), in.pointerHeld(), in.pointerUp()};
    }
    Harness h;
    // Must stay below the harness: members are initialised in declaration order and this reference
    // comes out of its world.
    pf::Input& in = h.world.service<pf::Input>();
};

void expectFrame(Frame f, Frame want, const char* what) {
    EXPECT_EQ(f.down, want.down) << what;
    EXPECT_EQ(f.held, want.held) << what;
    EXPECT_EQ(f.up, want.up) << what;
}

TEST_F(InputFrames, PressHoldReleaseEachLastOneFrame) {
    in.press(100, 200);
    expectFrame(frame(), {true, true, false}, "press frame counts as held");
    EXPECT_EQ(in.pointerPosition(), glm::vec2(100, 200));
    expectFrame(frame(), {false, true, false}, "hold");
    in.release();
    expectFrame(frame(), {false, false, true}, "release");
    expectFrame(frame(), {false, false, false}, "idle");
}

// A press and its release arriving together must not cancel out, or a quick tap would be lost. The
// first frame stops before the release, the second applies only that, and the second press waits
// for the third.
TEST_F(InputFrames, PressAndReleaseQueuedTogetherSpanTwoFrames) {
    in.press(10, 10);
    in.move(50, 10);
    in.release();
    in.press(70, 70);
    expectFrame(frame(), {true, true, false}, "first frame: the press only");
    EXPECT_EQ(in.pointerPosition(), glm::vec2(50, 10)) << "moves before the release still apply";
    expectFrame(frame(), {false, false, true}, "second frame: the release");
    expectFrame(frame(), {true, true, false}, "third frame: the next press");
    EXPECT_EQ(in.pointerPosition(), glm::vec2(70, 70));
    EXPECT_FALSE(in.hasQueuedEvents());
}

TEST_F(InputFrames, DeltaIsFirstTouchMovementSinceLastFrame) {
    in.press(100, 100);
    h.frames(1);
    EXPECT_EQ(in.pointerDelta(), glm::vec2(0)) << "a fresh touch has not moved";
    EXPECT_EQ(in.touchCount(), 1);
    in.move(130, 90);
    in.move(160, 80);
    h.frames(1);
    // Both moves add up: from (100, 100) to (160, 80) is (60, -20).
    EXPECT_EQ(in.pointerDelta(), glm::vec2(60, -20));
    // The axis is the pixel movement scaled by 0.1, so 60 pixels read as 6.
    EXPECT_FLOAT_EQ(in.axis("Mouse X"), 6.0f);
    h.frames(1);
    EXPECT_EQ(in.pointerDelta(), glm::vec2(0));
    in.release();
    h.frames(1);
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(InputFrames, MouseIsNotATouch) {
    // The mouse drives the same pointer flags as a finger but leaves the touch count at 0.
    in.press(5, 5, pf::PointerKind::Mouse);
    h.frames(1);
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_TRUE(in.mouseButtonHeld());
    EXPECT_TRUE(in.pointerHeld());
}

TEST_F(InputFrames, HorizontalAxisFromArrowsAndLetters) {
    struct Case {
        std::vector<pf::Key> held;
        float want;
    } cases[] = {
        {{}, 0},
        {{pf::Key::Right}, 1},
        {{pf::Key::D}, 1},
        {{pf::Key::Left}, -1},
        {{pf::Key::A}, -1},
        {{pf::Key::Left, pf::Key::Right}, 0},
        {{pf::Key::A, pf::Key::D, pf::Key::Right}, 0},
    };
    for (auto& c : cases) {
        for (auto k : c.held) in.holdKey(k, true);
        h.frames(1);
        EXPECT_FLOAT_EQ(in.axis("Horizontal"), c.want) << c.held.size() << " keys";
        // Keys stay held until let go, so they are released here to keep one case from leaking
        // into the next.
        for (auto k : c.held) in.holdKey(k, false);
        h.frames(1);
        EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0);
    }
    EXPECT_FLOAT_EQ(in.axis("Vertical"), 0) << "unknown axes read 0";
}

TEST_F(InputFrames, BackKeyReadsDownForOneFrame) {
    in.tapKey(pf::Key::Back);
    h.frames(1);
    EXPECT_TRUE(in.backKeyDown());
    h.frames(1);
    EXPECT_FALSE(in.backKeyDown());
    in.holdKey(pf::Key::Back, true);
    h.frames(1);
    EXPECT_TRUE(in.backKeyDown());
    h.frames(1);
    EXPECT_FALSE(in.backKeyDown()) << "held is not pressed again";
}

TEST_F(InputFrames, PointerOverUiAsksTheInstalledQuery) {
    EXPECT_FALSE(in.isPointerOverUi());
    bool over = true;
    // The query captures the local by reference, so it is valid only while this test runs. Before
    // one is installed the answer is false.
    in.setPointerOverUiQuery([&] { return over; });
    EXPECT_TRUE(in.isPointerOverUi());
}

}  // namespace
