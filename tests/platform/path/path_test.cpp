/*
 * Moves an object along a polyline at a constant speed and checks where it stands and which way it
 * faces. The fixture lays an open path of 14 units followed at 2 units per second, so an expected
 * position is the elapsed time doubled and measured off along the legs. Tests set their options,
 * call play(), then advance the harness's time.
 */
#include <gtest/gtest.h>

#include "platform/path/PathFollower.h"
#include "tests/support/Harness.h"

using testing_support::Harness;

namespace {

class Path : public ::testing::Test {
protected:
    Path() {
        auto& o = h.world.createObject("Runner Root");
        follower = &o.addComponent<pf::PathFollower>();
        follower->speed = 2;
        // An L: 10 along +z, then 4 along +x.
        follower->setPath({{0, 0, 0}, {0, 0, 10}, {4, 0, 10}}, false);
        body = &h.world.createObject("Character", &o);
    }
    glm::vec3 pos() const { return follower->transform().position(); }
    Harness h;
    // Both pointers refer to things in the world inside h, so they are good only as long as h is.
    pf::PathFollower* follower;
    pf::Object* body;
};

TEST_F(Path, ReachesTheEndOnceAndFacesEachLeg) {
    int ends = 0;
    follower->onReachedEnd = [&] { ++ends; };
    follower->play();
    h.run(2.5);  // 5 units in: on the first leg
    EXPECT_NEAR(pos().z, 5, 1e-3);
    EXPECT_NEAR(glm::dot(follower->transform().forward(), glm::vec3(0, 0, 1)), 1, 1e-4);
    h.run(3.5);  // 12 units: 2 along the second leg
    EXPECT_NEAR(pos().x, 2, 1e-3);
    EXPECT_NEAR(pos().z, 10, 1e-3);
    EXPECT_NEAR(glm::dot(follower->transform().forward(), glm::vec3(1, 0, 0)), 1, 1e-4);
    // The path takes 14 / 2 = 7 seconds and this brings the total to 11, so the spare time shows
    // that the follower stays at the last point and the callback does not repeat.
    h.run(5);
    EXPECT_NEAR(glm::distance(pos(), glm::vec3(4, 0, 10)), 0, 1e-4);
    EXPECT_TRUE(follower->reachedEnd());
    EXPECT_FALSE(follower->isPlaying());
    EXPECT_EQ(ends, 1);
}

TEST_F(Path, ResetStopsAndReturnsToTheStart) {
    follower->play();
    h.run(1);
    follower->resetToStart();
    EXPECT_FALSE(follower->isPlaying());
    EXPECT_EQ(pos(), glm::vec3(0));
    h.run(1);
    EXPECT_EQ(pos(), glm::vec3(0)) << "stays put until played again";
    follower->play();
    h.run(1);
    EXPECT_NEAR(pos().z, 2, 1e-3);
}

TEST_F(Path, ChildSteersSidewaysWhileTheRootFollows) {
    follower->play();
    // The offset is in the root's space, so moving the root carries the child along without
    // changing it.
    body->transform().setLocalPosition({1.5f, 0, 0});
    h.run(2);
    EXPECT_FLOAT_EQ(body->transform().localPosition().x, 1.5f);
    EXPECT_NEAR(body->transform().position().x, 1.5f, 1e-3) << "on the first leg, local x is world x";
    EXPECT_NEAR(body->transform().position().z, 4, 1e-3);
}

TEST_F(Path, WalksToTheStartFirstWhenAsked) {
    follower->transform().setPosition({0, 0, -4});
    follower->walkToStart = true;
    follower->play();
    // The approach from z = -4 takes 2 seconds at the same speed, so of the 3 seconds run in all
    // only the last one counts as path distance.
    h.run(1);
    EXPECT_NEAR(pos().z, -2, 1e-3) << "still walking to the first point";
    EXPECT_FLOAT_EQ(follower->distance(), 0);
    h.run(2);
    EXPECT_NEAR(pos().z, 2, 1e-3) << "then 2 units along the path";
}

TEST_F(Path, ClosedPathLoops) {
    // The first point is not repeated at the end: the closed flag supplies the fourth leg, without
    // which the length would be 12.
    follower->setPath({{0, 0, 0}, {0, 0, 4}, {4, 0, 4}, {4, 0, 0}}, true);  // 16 around
    follower->play();
    h.run(9);  // 18 units: once round and 2 more
    EXPECT_TRUE(follower->isPlaying());
    EXPECT_NEAR(pos().z, 2, 1e-3);
    EXPECT_NEAR(pos().x, 0, 1e-3);
}

TEST_F(Path, PausedGameTimeHoldsIt) {
    follower->play();
    h.world.clock().setTimeScale(0);
    h.run(1);
    EXPECT_EQ(pos(), glm::vec3(0));
}

}  // namespace
