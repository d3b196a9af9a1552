/*
 * Runs each kind of tween on one object in a simulated world and checks the values it passes
 * through and where it stops. A test starts a tween, lets the harness advance time, and then reads
 * the object or the samples gathered in an update callback. Frames are 1/60 s, so sample i is the
 * state after i + 1 frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/object/Object.h"
#include "platform/tween/Tween.h"
#include "tests/platform/tween/Tween_Fixture.h"

namespace {

struct KindsFixture : testing_support::TweenWorld {
};

using Kinds = KindsFixture;

TEST_F(Kinds, JumpArcPeaksMidJumpAndEndsExactlyOnTarget) {
    // Two jumps of height 0.5 over 1 s from (0,0,0) to (2,1,-1): 60 frames, 30 per jump.
    std::vector<glm::vec3> path;
    tw.jump(obj, {2, 1, -1}, 0.5f, 2, 1.0f).onUpdate([&] { path.push_back(obj.transform().position()); });
    // Runs past the end of the tween on purpose: the count of 60 shows that updates stop once it
    // is done.
    h.run(1.2);
    ASSERT_EQ(path.size(), 60u);
    for (size_t i = 0; i < path.size(); ++i) {
        float t = float(i + 1) / 60;
        EXPECT_NEAR(path[i].x, 2 * t, 1e-5) << "x is linear by default, frame " << i;
        EXPECT_NEAR(path[i].z, -t, 1e-5);
        EXPECT_GE(path[i].y - t, -1e-5) << "the arc stays above the start-target line";
    }
    // Sample 14 is frame 15, a quarter of the way: the straight line has climbed to 0.25 and the
    // arc adds its full height of 0.5.
    EXPECT_NEAR(path[14].y, 0.25f + 0.5f, 1e-5) << "peak of the first jump";
    EXPECT_NEAR(path[29].y, 0.5f, 1e-5) << "touches the line between jumps";
    EXPECT_NEAR(path[44].y, 0.75f + 0.5f, 1e-5) << "peak of the second jump";
    // Compared exactly, so the last frame has to set the target itself and not a sum of small
    // steps.
    EXPECT_EQ(obj.transform().position(), glm::vec3(2, 1, -1));
    // Up is ease-out: 4 frames in, the climb is 16/60 done and already 0.46 of the height up.
    float u = 16.0f / 60;
    EXPECT_NEAR(path[3].y - 4.0f / 60, 0.5f * u * (2 - u), 1e-5);
}

TEST_F(Kinds, LocalJumpMovesInTheParentSpace) {
    pf::Object& parent = h.world.createObject("parent");
    parent.transform().setPosition({10, 0, 0});
    obj.setParent(&parent, false);
    tw.jumpLocal(obj, {0, 0.2f, 0}, 0.1f, 1, 0.5f);
    h.run(0.6);
    EXPECT_EQ(obj.transform().localPosition(), glm::vec3(0, 0.2f, 0));
    // The parent's offset of 10 still applies, so the jump was taken as local and not as a world
    // position.
    EXPECT_NEAR(obj.transform().position().x, 10, 1e-5);
}

TEST_F(Kinds, RotationShortestWayOrLiteralDifference) {
    struct Case {
        float fromY, toY;
        pf::RotateMode mode;
        float midY;  // y angle half way (linear ease), in [0, 360)
    };
    const Case cases[] = {
        {0, 360, pf::RotateMode::Fast, 0},              // same orientation: no turn
        {0, 360, pf::RotateMode::FastBeyond360, 180},   // one full turn
        {350, 10, pf::RotateMode::Fast, 0},             // through 0, not through 180
        {350, 10, pf::RotateMode::FastBeyond360, 180},  // back the long way
        {0, 270, pf::RotateMode::Fast, 315},            // -90 is shorter than +270
        {0, 720, pf::RotateMode::FastBeyond360, 0},     // two turns
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromY << " -> " << c.toY << " mode " << int(c.mode));
        obj.transform().setLocalEulerAngles({0, c.fromY, 0});
        std::vector<float> ys;
        tw.rotateLocal(obj, {0, c.toY, 0}, 1.0f, c.mode).ease(pf::Ease::Linear).onUpdate([&] {
            ys.push_back(obj.transform().localEulerAngles().y);
        });
        h.run(1.0);
        ASSERT_EQ(ys.size(), 60u);
        // Sample 29 is frame 30, the halfway point. Adding 360 before fmod brings small negative
        // angles into the 0 to 360 range.
        float mid = std::fmod(ys[29] + 360.0f, 360.0f);
        // Measures the distance around the circle: 359.99 against 0 gives 359.99 one way and 0.01
        // the other, and the smaller one counts.
        EXPECT_NEAR(std::min(std::abs(mid - c.midY), 360 - std::abs(mid - c.midY)), 0, 0.05f);
        float end = std::fmod(ys.back() + 360.0f, 360.0f), want = std::fmod(c.toY + 360.0f, 360.0f);
        EXPECT_NEAR(std::min(std::abs(end - want), 360 - std::abs(end - want)), 0, 1e-3);
    }
}

TEST_F(Kinds, MovesAndScalesPerAxisLeaveTheOtherAxesAlone) {
    obj.transform().setPosition({1, 2, 3});
    obj.transform().setLocalScale({1, 1, 1});
    tw.moveY(obj, 5, 0.3f);
    // Runs alongside the tween on y. Each must write only its own axis, or the later one would put
    // back the other's old value every frame.
    tw.moveZ(obj, -3, 0.3f);
    tw.scaleX(obj, 0, 0.3f);
    tw.scaleZ(obj, 0, 0.3f);
    h.run(0.4);
    EXPECT_EQ(obj.transform().position(), glm::vec3(1, 5, -3));
    EXPECT_EQ(obj.transform().localScale(), glm::vec3(0, 1, 0));
}

TEST_F(Kinds, DefaultEaseIsOutQuad) {
    tw.moveX(obj, 1, 1.0f);
    h.run(0.5);
    EXPECT_NEAR(obj.transform().position().x, pf::evaluateEase(pf::kDefaultEase, 0.5f), 1e-5);
    // Ease-out quad at one half is 1 - 0.5 * 0.5 = 0.75. The line above would still pass if the
    // default ease were changed; this one pins it.
    EXPECT_NEAR(obj.transform().position().x, 0.75f, 1e-5);
}

TEST_F(Kinds, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so an ease placed outside the range from Linear to OutElastic is
    // not covered.
    for (int e = int(pf::Ease::Linear); e <= int(pf::Ease::OutElastic); ++e) {
        EXPECT_EQ(pf::evaluateEase(pf::Ease(e), 0), 0) << e;
        EXPECT_EQ(pf::evaluateEase(pf::Ease(e), 1), 1) << e;
        // Close to the end the curve must already be near 1, or the object would jump visibly on
        // its last frame.
        EXPECT_NEAR(pf::evaluateEase(pf::Ease(e), 0.999f), 1, 0.02f) << e;
    }
}

TEST_F(Kinds, IntTweenRoundsAndReadsItsStartWhenItBegins) {
    int value = 0;
    std::vector<int> seen;
    auto owner = obj.life();
    tw.intTo(
          owner, [&] { return value; },
          [&](int v) {
              value = v;
              seen.push_back(v);
          },
          14, 1.0f)
        .ease(pf::Ease::Linear)
        .delay(0.5f);
    h.run(0.25);
    value = 4;  // changed while the delay runs: the count starts from here
    // One second has now passed, half of it delay, so the tween is half done: 4 + 0.5 * 10 = 9.
    h.run(0.75);
    ASSERT_FALSE(seen.empty());
    // The first frame gives 4 + 10/60, about 4.17, which rounds to 4. A start value read at
    // creation would have given 0.
    EXPECT_EQ(seen.front(), 4);
    EXPECT_EQ(value, 9) << "half way from 4 to 14";
    h.run(0.6);
    EXPECT_EQ(value, 14);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 14);
}

TEST_F(Kinds, FloatAndVec4ValuesThroughGetterAndSetter) {
    float fill = 0.2f;
    glm::vec4 colour(1, 0, 0, 1);
    tw.floatTo(
        obj.life(), [&] { return fill; }, [&](float f) { fill = f; }, 1.0f, 0.5f);
    tw.vec4To(
        obj.life(), [&] { return colour; }, [&](glm::vec4 c) { colour = c; }, {0, 0, 1, 0}, 0.5f);
    h.run(0.6);
    EXPECT_EQ(fill, 1.0f);
    EXPECT_EQ(colour, glm::vec4(0, 0, 1, 0));
}

TEST_F(Kinds, LoopTypes) {
    struct Case {
        pf::LoopType type;
        int loops;
        float end;
    };
    // A yoyo with an even number of loops ends back at the start and with an odd number at the
    // target. Incremental adds the distance again each time, so three loops reach 3.
    const Case cases[] = {{pf::LoopType::Restart, 3, 1},
                          {pf::LoopType::Yoyo, 2, 0},
                          {pf::LoopType::Yoyo, 3, 1},
                          {pf::LoopType::Incremental, 3, 3}};
    for (const Case& c : cases) {
        obj.transform().setPosition(glm::vec3(0));
        tw.moveX(obj, 1, 0.2f).loops(c.loops, c.type);
        // Longer than the longest case, three loops of 0.2 s, so each tween is finished before the
        // next one starts on the same object.
        h.run(1.0);
        EXPECT_NEAR(obj.transform().position().x, c.end, 1e-5) << int(c.type) << " x" << c.loops;
    }
}

}  // namespace
