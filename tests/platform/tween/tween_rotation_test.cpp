// Rotation tweens against the Euler path they stand for, and the frames of running tweens that
// only write their value (a change to such a tween must still be seen on its next frame).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/tween/Tween.h"
#include "tests/platform/tween/Tween_Fixture.h"

namespace {

// One empty fixture under two alias names, so the tests report as two suites: the Euler path
// checks and the changes made to running tweens.
struct RotationFixture : testing_support::TweenWorld {
};

using Rotation = RotationFixture;
using RunningTween = RotationFixture;

// Brings an angle difference into -180..180. fmod keeps the sign and leaves less than a full turn,
// so one correction is enough: 10 - 350 = -340 becomes 20. Exactly 180 and -180 stay as they are.
float wrap180(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// The rotation of each Euler angle moved on its own from `from` by share s of its change
// towards `to` (s past 1 for incremental loops).
glm::quat eulerPath(glm::vec3 from, glm::vec3 to, pf::RotateMode mode, float s) {
    glm::vec3 d = to - from;
    // Only Fast shortens the change, axis by axis; in the other mode a change of 360 or 720 stays
    // whole and the path goes all the way round.
    if (mode == pf::RotateMode::Fast)
        for (int i = 0; i < 3; ++i) d[i] = wrap180(d[i]);
    return pf::quatFromEuler(from + d * s);
}

// Degrees between two orientations (q and -q are the same one).
double degreesApart(const glm::quat& a, const glm::quat& b) {
    // The rotation that leads from a to b; its vector part has the length sin(angle/2) and its w
    // is cos(angle/2).
    glm::quat r = glm::inverse(a) * b;
    double v = std::sqrt(double(r.x) * r.x + double(r.y) * r.y + double(r.z) * r.z);
    // atan2 stays accurate near zero, where acos of a w close to 1 would lose the small angles the
    // 0.01 degree limits depend on. Dropping the sign of w makes q and -q equal and keeps the
    // result within 0..180.
    return glm::degrees(2 * std::atan2(v, std::fabs(double(r.w))));
}

TEST_F(Rotation, FollowsTheEulerPathOfTheAnglesAsked) {
    using M = pf::RotateMode;
    struct Case {
        const char* what;
        glm::vec3 start, to;
        M mode;
        bool local;
        pf::LoopType loop = pf::LoopType::Restart;
        int loops = 1;
    };
    // Pairs of rows with the same angles tell the modes apart: with a start read as 350 and a
    // target of 10, Fast turns by 20 and FastBeyond360 by -340. The last two rows add loops, where
    // the expected share runs backwards or goes past 1.
    const Case cases[] = {
        {"board turn right", {0, 0, 0}, {0, -30, 0}, M::Fast, false},
        {"board turn left", {0, 0, 0}, {0, 30, 0}, M::Fast, false},
        {"second turn right", {0, 330, 0}, {0, 300, 0}, M::Fast, false},
        {"turn back through 0", {0, 330, 0}, {0, 360, 0}, M::Fast, false},
        {"turn of a tilted board", {20, 90, 0}, {20, 60, 0}, M::Fast, false},
        {"chip flip", {0, 0, 0}, {180, 0, 0}, M::Fast, true},
        {"chip flip on a turned board", {0, 330, 0}, {180, 0, 0}, M::Fast, true},
        {"chip flip of a flipped chip", {180, 0, 0}, {180, 0, 0}, M::Fast, true},
        {"picture spin, a full turn", {0, 0, 0}, {0, 0, 360}, M::FastBeyond360, true},
        {"tree spin, a full turn", {0, 0, 0}, {0, 360, 0}, M::FastBeyond360, false},
        {"full turn back", {0, 0, 0}, {0, 0, -360}, M::FastBeyond360, true},
        {"two turns", {0, 0, 0}, {0, 720, 0}, M::FastBeyond360, true},
        {"the long way back", {0, 350, 0}, {0, 10, 0}, M::FastBeyond360, true},
        {"shortest way through 0", {0, 350, 0}, {0, 10, 0}, M::Fast, true},
        {"shake down", {0, 0, 0}, {0, 0, -70}, M::Fast, true},
        {"tip over", {0, 0, 0}, {0, 0, -50}, M::Fast, true},
        {"x turn after a z angle", {10, 50, 40}, {70, 50, 40}, M::Fast, true},
        {"y turn of a tilted object", {10, 50, 40}, {10, -20, 40}, M::Fast, true},
        {"z turn of a tilted object", {10, 50, 40}, {10, 50, 100}, M::Fast, true},
        {"all three at once", {10, 50, 40}, {-30, 170, 300}, M::FastBeyond360, true},
        {"yoyo turn", {0, 0, 0}, {0, 0, 120}, M::Fast, true, pf::LoopType::Yoyo, 2},
        {"incremental quarter turns", {0, 0, 0}, {0, 0, 90}, M::Fast, true, pf::LoopType::Incremental, 3},
    };
    constexpr float kDuration = 0.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        obj.transform().setLocalEulerAngles(c.start);
        // What the tween reads when it begins: the decomposed angles, not the ones set.
        glm::vec3 from = c.local ? obj.transform().localEulerAngles() : obj.transform().eulerAngles();
        double t0 = h.now();
        if (c.local)
            tw.rotateLocal(obj, c.to, kDuration, c.mode).ease(pf::Ease::Linear).loops(c.loops, c.loop);
        else
            tw.rotate(obj, c.to, kDuration, c.mode).ease(pf::Ease::Linear).loops(c.loops, c.loop);
        double worst = 0;
        int frames = 0;
        // Runs 0.05 s past the last loop, so the value left behind at the end is compared too.
        while (h.now() - t0 < kDuration * c.loops + 0.05) {
            h.frames(1);
            // Time in units of one pass, held at the number of loops once the tween is over.
            double t = std::min((h.now() - t0) / kDuration, double(c.loops));
            // Capped at the last pass: at the end of two loops t is 2, which gives k = 1 and e = 1
            // rather than the start of a third pass.
            int k = std::min(int(t), c.loops - 1);
            float e = float(t - k);
            // Odd yoyo passes run backwards, so the end of the second pass gives e = 0, the start
            // angles again.
            if (c.loop == pf::LoopType::Yoyo && k % 2 == 1) e = 1 - e;
            // Incremental passes build on each other: at t = 2.5 the share is 2.5, which for steps
            // of 90 degrees means 225.
            float s = c.loop == pf::LoopType::Incremental ? float(k) + e : e;
            glm::quat want = eulerPath(from, c.to, c.mode, s);
            // The local rotation serves for the world cases too, which holds as long as obj has no
            // turned parent. Keeping the worst frame gives one failure per case instead of one per
            // frame.
            worst = std::max(worst, degreesApart(obj.transform().localRotation(), want));
            ++frames;
        }
        // Guards against a loop that hardly sampled anything: a pass of 0.5 s at 60 frames a
        // second gives 30 frames.
        EXPECT_GE(frames, 30 * c.loops);
        EXPECT_LT(worst, 0.01) << "degrees off the Euler path";
    }
}

TEST_F(Rotation, AFullTurnGoesRoundAndAShortestTurnDoesNot) {
    // Half way through, a full turn faces backwards; the same target the short way never moves.
    struct Case {
        pf::RotateMode mode;
        double halfWay;
    };
    for (const Case& c : {Case{pf::RotateMode::FastBeyond360, 180}, Case{pf::RotateMode::Fast, 0}}) {
        // The identity quaternion, w first; each mode starts from the same unturned object.
        obj.transform().setLocalRotation(glm::quat(1, 0, 0, 0));
        tw.rotateLocal(obj, {0, 0, 360}, 1.0f, c.mode).ease(pf::Ease::Linear);
        h.run(0.5);
        EXPECT_NEAR(degreesApart(obj.transform().localRotation(), glm::quat(1, 0, 0, 0)), c.halfWay, 0.01);
        // Goes 0.1 s past the end, so the first tween is over before the next case resets the
        // rotation.
        h.run(0.6);
        EXPECT_NEAR(degreesApart(obj.transform().localRotation(), glm::quat(1, 0, 0, 0)), 0, 0.01);
    }
}

TEST_F(Rotation, WorldTurnUnderATurnedParent) {
    pf::Object& parent = h.world.createObject("parent");
    parent.transform().setLocalEulerAngles({0, 45, 0});
    obj.setParent(&parent, false);
    glm::vec3 from = obj.transform().eulerAngles();  // (0, 45, 0)
    double t0 = h.now();
    // From 45 to 15 in world angles, a change of -30 that the tween has to turn into a local
    // rotation under the parent.
    tw.rotate(obj, {0, 15, 0}, 0.5f).ease(pf::Ease::InOutQuad);
    // The tween takes 30 frames; the last ten check that the rotation holds its end value, with
    // the eased share capped at 1.
    for (int i = 0; i < 40; ++i) {
        h.frames(1);
        float e = pf::evaluateEase(pf::Ease::InOutQuad, float(std::min((h.now() - t0) / 0.5, 1.0)));
        ASSERT_LT(
            degreesApart(obj.transform().rotation(), eulerPath(from, {0, 15, 0}, pf::RotateMode::Fast, e)),
            0.01)
            << "frame " << i;
    }
    // A world angle of 15 under a parent turned by 45 leaves -30 for the local rotation.
    EXPECT_NEAR(
        degreesApart(obj.transform().localRotation(), glm::quat(1, 0, 0, 0) * pf::quatFromEuler({0, -30, 0})),
        0, 0.01);
}

// A change made to a tween that has been running for a while shows on its very next frame.
TEST_F(RunningTween, SeesChangesMadeWhileItRuns) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table capture nothing and get the
        // handle, the counter and the owner passed in.
        void (*change)(pf::TweenHandle&, int& updates, pf::Life& owner);
        bool movesOn;  // still moving after the change
        int updates;   // onUpdate calls over the 10 frames measured
    };
    const Case cases[] = {
        {"nothing", [](pf::TweenHandle&, int&, pf::Life&) {}, true, 0},
        {"an update callback", [](pf::TweenHandle& t, int& n, pf::Life&) { t.onUpdate([&n] { ++n; }); }, true,
         10},
        {"paused", [](pf::TweenHandle& t, int&, pf::Life&) { t.pause(); }, false, 0},
        {"killed", [](pf::TweenHandle& t, int&, pf::Life&) { t.kill(); }, false, 0},
        {"an owner", [](pf::TweenHandle& t, int&, pf::Life& owner) { t.owner(owner); }, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        obj.transform().setPosition(glm::vec3(0));
        pf::Life owner = std::make_shared<pf::LifeToken>();
        int updates = 0;
        // Linear at 5 units a second: the ten measured frames move it by about 0.83, far above the
        // 1e-4 used to tell motion from rest.
        auto t = tw.moveX(obj, 10, 2.0f).ease(pf::Ease::Linear);
        h.run(0.5);
        c.change(t, updates, owner);
        // The change settles while the owner is still alive, so the "an owner" case stops because
        // of the token's end and not because of the owner() call.
        h.frames(3);
        owner->alive = false;  // the owner, if it was given one, dies a few frames later
        // Forgets the updates of the three frames before, leaving exactly one for each of the ten
        // frames that follow.
        updates = 0;
        float before = obj.transform().position().x;
        h.frames(10);
        EXPECT_EQ(obj.transform().position().x > before + 1e-4f, c.movesOn);
        EXPECT_EQ(updates, c.updates);
        // Every case moves the same object, so a tween left running would disturb the next one; on
        // a tween that has already ended this changes nothing.
        t.kill();
    }
}

TEST_F(RunningTween, ElapsedReadsTheLastFrameAndHoldsWhilePaused) {
    auto t = tw.moveX(obj, 10, 2.0f);
    h.frames(30);
    EXPECT_NEAR(t.elapsed(), 0.5f, 1e-4);
    t.pause();
    // Half a second passes while paused and must not count: elapsed stays at 0.5 and reaches 1.0
    // only after 30 more frames of play.
    h.frames(30);
    EXPECT_NEAR(t.elapsed(), 0.5f, 1e-4);
    t.play();
    h.frames(30);
    EXPECT_NEAR(t.elapsed(), 1.0f, 1e-4);
}

}  // namespace
