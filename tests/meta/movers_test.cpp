/*
 * Checks two components that move scenery: a panda that follows a path and pauses at tagged
 * markers, and an object that circles a pivot. Each scene is put together inside a BuildScope and
 * then run in simulated time. The expected times and places follow from the speeds, radii and
 * angles chosen here, so changing one of those numbers shifts the checks too.
 */
#include <gtest/gtest.h>

#include "meta/ObjectRotator.h"
#include "meta/PandaMoving.h"
#include "platform/material/Animator.h"
#include "platform/object/Object.h"
#include "platform/path/PathFollower.h"
#include "platform/physics/Collider.h"
#include "tests/support/Harness.h"

namespace {

// A panda walking a straight path over one stop marker tagged "Panda".
struct Walk {
    explicit Walk(bool withAnimator) {
        // Objects wake when the scope closes, so the panda already has its follower and animator
        // when its own start-up code runs.
        pf::World::BuildScope scope(h.world);
        auto& stop = h.world.createObject("Stop");
        stop.tag = game::PandaMoving::Stop_Tag;
        stop.transform().setPosition({0, 0, 2});
        auto& zone = stop.addComponent<pf::SphereCollider>();
        zone.isTrigger = true;
        // The panda's radius of 0.2 and this 0.3 touch when the centres are 0.5 apart. With the
        // marker at z = 2 and a speed of 1, that is at z = 1.5 after 1.5 s.
        zone.radius = 0.3f;

        auto& pandaObject = h.world.createObject("Panda");
        follower = &pandaObject.addComponent<pf::PathFollower>();
        follower->setPath({{0, 0, 0}, {0, 0, 10}}, false);
        follower->speed = 1;
        pandaObject.addComponent<pf::SphereCollider>().radius = 0.2f;
        // Without an animator the pointer stays null, and the panda has to walk and stop all the
        // same.
        if (withAnimator) animator = &pandaObject.addComponent<pf::Animator>();
        panda = &pandaObject.addComponent<game::PandaMoving>();
        panda->pathFollower = follower;
        panda->animator = animator;
    }
    testing_support::Harness h;
    pf::PathFollower* follower = nullptr;
    pf::Animator* animator = nullptr;
    game::PandaMoving* panda = nullptr;
};

TEST(Panda, StandsAtAStopMarkerForTheWaitTimeThenWalksOn) {
    for (bool withAnimator : {true, false}) {
        SCOPED_TRACE(withAnimator ? "with animations" : "without animations");
        Walk w(withAnimator);
        w.h.frames(1);
        EXPECT_TRUE(w.follower->isPlaying());
        if (w.animator) {
            EXPECT_EQ(w.animator->state(), "Walk");
        }
        w.h.run(2.0);  // reaches the marker at 1.5 (its edge)
        EXPECT_FALSE(w.follower->isPlaying());
        if (w.animator) {
            EXPECT_EQ(w.animator->state(), "Idle");
        }
        const float stoppedAt = w.follower->distance();
        // About 0.5 s of the pause is already over, so this reaches about 2.9 s of waiting. The
        // further second below goes past the end of the wait.
        w.h.run(2.4);
        EXPECT_FLOAT_EQ(w.follower->distance(), stoppedAt) << "still waiting";
        w.h.run(1.0);
        EXPECT_TRUE(w.follower->isPlaying());
        if (w.animator) {
            EXPECT_EQ(w.animator->state(), "Walk");
        }
        // The panda has to get away from the marker although it still overlaps its zone when it
        // sets off; being stopped again at once would hold it there.
        EXPECT_GT(w.follower->distance(), stoppedAt);
    }
}

TEST(Panda, AnObjectWithAnotherTagDoesNotStopIt) {
    Walk w(true);
    w.h.world.find("Stop")->tag = "Untagged";
    // After 3 s the panda is beyond the marker. Had it stopped at 1.5 s, it would still be waiting
    // now, so playing means it never paused.
    w.h.run(3);
    EXPECT_TRUE(w.follower->isPlaying());
}

// The bird starts 2 to the right of the pivot. A quarter turn about the upright axis brings it to
// x = 1, still at height 2, and 2 away in z.
TEST(Rotator, CirclesThePivotAboutTheAxisObjectWithoutTurning) {
    testing_support::Harness h;
    game::ObjectRotator* rotator = nullptr;
    {
        pf::World::BuildScope scope(h.world);
        auto& pivot = h.world.createObject("Pivot");
        pivot.transform().setPosition({1, 2, 0});
        auto& axis = h.world.createObject("Axis");
        axis.transform().setEulerAngles({-90, 0, 0});  // forward points up: a level circle
        auto& bird = h.world.createObject("Bird");
        bird.transform().setPosition({3, 2, 0});
        bird.transform().setEulerAngles({0, 45, 0});
        rotator = &bird.addComponent<game::ObjectRotator>();
        rotator->pivotPoint = pivot.ref();
        rotator->targetObject = axis.ref();
    }
    const glm::quat facing = rotator->transform().rotation();
    h.frames(1);
    // Together with the single frame before, this makes 3 s, and 3 × 30 is 90 degrees.
    h.run(3.0 - 1.0 / 60);  // 90 degrees at the default 30 per second
    const glm::vec3 p = rotator->transform().position();
    EXPECT_NEAR(glm::distance(p, glm::vec3(1, 2, 0)), 2.0f, 1e-3);
    EXPECT_NEAR(p.y, 2.0f, 1e-3);
    // The sign is left open, so the test does not depend on the sense of rotation.
    EXPECT_NEAR(std::abs(p.z), 2.0f, 0.02f);
    EXPECT_NEAR(p.x, 1.0f, 0.02f);
    // A quaternion and its negative stand for the same rotation, so the size of the dot product is
    // compared: 1 means the bird's facing has not changed.
    EXPECT_NEAR(std::abs(glm::dot(rotator->transform().rotation(), facing)), 1.0f, 1e-5);
}

}  // namespace
