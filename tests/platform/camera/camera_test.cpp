/*
 * Pins down the camera's conventions: how world points map to the screen, the viewport and back,
 * and which camera counts as the main one. Screen points are pixels from the top left with y
 * growing downward, and their z is the depth along the view. Most projection tests go there and
 * back or compare two ways of reaching one point, so that changing one function without its
 * counterpart shows up. The main-camera tests change tags and switches, and destroy or build
 * cameras, asking again after each change.
 */
#include "platform/camera/Camera.h"

#include <gtest/gtest.h>

#include "tests/support/Harness.h"

using testing_support::Harness;

namespace {

// Compares each component by itself, so the tolerance applies per axis and a failure shows which
// one is off.
void expectNear(glm::vec3 a, glm::vec3 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// Adds an untagged camera, so it cannot become the main one until a test tags it.
pf::Camera& camera(pf::World& w, pf::Camera::Projection p, glm::vec3 at, glm::vec3 euler) {
    auto& o = w.createObject("cam");
    o.transform().setPosition(at);
    o.transform().setEulerAngles(euler);
    auto& c = o.addComponent<pf::Camera>();
    c.projection = p;
    return c;
}

TEST(CameraProjection, ScreenOriginIsTopLeftWithYDown) {
    Harness h;
    h.world.service<pf::Screen>().setSize(1080, 1920);
    for (auto p : {pf::Camera::Projection::Perspective, pf::Camera::Projection::Orthographic}) {
        auto& c = camera(h.world, p, {0, 0, 0}, {0, 0, 0});
        // A point straight ahead lands in the middle of 1080 × 1920, at 540, 960.
        glm::vec3 centre = c.worldToScreenPoint({0, 0, 10});
        EXPECT_NEAR(centre.x, 540, 1e-3);
        EXPECT_NEAR(centre.y, 960, 1e-3);
        EXPECT_NEAR(centre.z, 10, 1e-5) << "z is the depth along the view";
        EXPECT_GT(c.worldToScreenPoint({1, 0, 10}).x, 540) << "world right is screen right";
        EXPECT_LT(c.worldToScreenPoint({0, 1, 10}).y, 960) << "world up is screen up (smaller y)";
        glm::vec3 vp = c.worldToViewportPoint({0, 1, 10});
        EXPECT_NEAR(vp.x, 0.5f, 1e-5);
        EXPECT_LT(vp.y, 0.5f) << "viewport shares the screen's orientation";
    }
}

TEST(CameraProjection, ScreenAndWorldRoundTrip) {
    Harness h;
    h.world.service<pf::Screen>().setSize(720, 1280);
    struct Case {
        pf::Camera::Projection p;
        glm::vec3 at, euler;
    } cases[] = {
        {pf::Camera::Projection::Perspective, {0, 10, -7}, {55, 0, 0}},
        {pf::Camera::Projection::Perspective, {3, 4, 5}, {20, 200, 10}},
        {pf::Camera::Projection::Orthographic, {0, 10, -7}, {55, 30, 0}},
    };
    for (auto& k : cases) {
        auto& c = camera(h.world, k.p, k.at, k.euler);
        for (glm::vec2 s : {glm::vec2(0, 0), glm::vec2(360, 640), glm::vec2(700, 100), glm::vec2(30, 1250)}) {
            // The third value is the depth, not a world coordinate: a point 8 in front of the
            // camera along its view.
            glm::vec3 w = c.screenToWorldPoint({s.x, s.y, 8});
            expectNear(c.worldToScreenPoint(w), {s.x, s.y, 8}, 2e-3f, "screen round trip");
            // The ray through the point passes through that world point.
            pf::Ray r = c.screenPointToRay(s);
            glm::vec3 toW = w - r.origin;
            // Only directions are compared, since the distance from the ray's origin to the point
            // varies with the pixel.
            expectNear(glm::normalize(toW), r.direction, 1e-4f, "ray direction");
        }
        // Removes this case's camera so that the next one starts without it.
        h.world.destroy(c.gameObject());
    }
}

// Projects points of the plane y = 0 to the screen and casts them back. The depth is dropped on
// the way, so the plane has to supply what is missing.
TEST(CameraProjection, PointerOnTheBoardPlane) {
    Harness h;
    auto& c = camera(h.world, pf::Camera::Projection::Perspective, {0, 10, -7}, {55, 0, 0});
    for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(1.5f, 0, -2), glm::vec3(-2, 0, 3)}) {
        glm::vec3 s = c.worldToScreenPoint(p);
        auto hit = c.screenPointOnPlane({s.x, s.y});
        // The hit may be empty and is dereferenced below, so the test must stop here if there is
        // none.
        ASSERT_TRUE(hit);
        expectNear(*hit, p, 2e-3f, "world point at depth 0");
    }
    // A negative pitch tilts the view upward from a height of 1, away from the plane.
    auto& level = camera(h.world, pf::Camera::Projection::Perspective, {0, 1, 0}, {-30, 0, 0});
    EXPECT_FALSE(level.screenPointOnPlane({540, 960})) << "looking up, the ray never meets the board";
}

TEST(CameraProjection, OwnViewportSizeOverridesTheScreen) {
    Harness h;
    h.world.service<pf::Screen>().setSize(1080, 1920);
    auto& c = camera(h.world, pf::Camera::Projection::Orthographic, {0, 0, 0}, {0, 0, 0});
    c.viewportSize = {200, 100};
    // This is half the visible height, so y runs from -1 to 1. The aspect of 200 / 100 = 2 widens
    // x to -2 to 2, which puts (2, -1) on the corner.
    c.orthographicSize = 1;
    EXPECT_FLOAT_EQ(c.aspect(), 2.0f);
    glm::vec3 s = c.worldToScreenPoint({2, -1, 5});  // the bottom-right corner
    EXPECT_NEAR(s.x, 200, 1e-3);
    EXPECT_NEAR(s.y, 100, 1e-3);
}

TEST(CameraProjection, MatricesAgreeWithTheProjectionFunctions) {
    Harness h;
    auto& c = camera(h.world, pf::Camera::Projection::Perspective, {1, 8, -6}, {50, 15, 0});
    glm::vec3 p{0.5f, 0.2f, 1};
    glm::vec4 clip = c.projectionMatrix() * c.viewMatrix() * glm::vec4(p, 1);
    // Dividing by w turns clip coordinates into the range -1 to 1 that the viewport comparison
    // starts from.
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    glm::vec3 v = c.worldToViewportPoint(p);
    EXPECT_NEAR((ndc.x + 1) / 2, v.x, 1e-4);
    // Clip space has y pointing up and the viewport has it pointing down, so y is flipped here and
    // x is not.
    EXPECT_NEAR((1 - ndc.y) / 2, v.y, 1e-4);
    // A positive w means the point lies in front of the camera; behind it, the division would
    // mirror the point.
    EXPECT_GT(clip.w, 0);
}

TEST(CameraMain, IsTheFirstActiveEnabledCameraTaggedMainCamera) {
    Harness h;
    EXPECT_EQ(pf::Camera::main(h.world), nullptr);
    // Created first but without the tag, so being the oldest camera is not enough.
    auto& other = camera(h.world, pf::Camera::Projection::Perspective, {}, {});
    auto& first = camera(h.world, pf::Camera::Projection::Perspective, {}, {});
    auto& second = camera(h.world, pf::Camera::Projection::Perspective, {}, {});
    first.gameObject().tag = second.gameObject().tag = "MainCamera";
    EXPECT_EQ(pf::Camera::main(h.world), &first);
    // Switching the object off passes the role to the next tagged camera, without any change of
    // tag.
    first.gameObject().setActive(false);
    EXPECT_EQ(pf::Camera::main(h.world), &second);
    (void)other;
}

// The main camera is kept track of, not searched for: it must still follow tags, switches,
// destruction and cameras made inside a build.
TEST(CameraMain, FollowsTagsSwitchesDestructionAndBuilds) {
    Harness h;
    auto& a = camera(h.world, pf::Camera::Projection::Perspective, {}, {});
    a.gameObject().tag = "MainCamera";
    EXPECT_EQ(pf::Camera::main(h.world), &a);
    a.setEnabled(false);
    EXPECT_EQ(pf::Camera::main(h.world), nullptr);
    a.setEnabled(true);
    a.gameObject().tag = "Untagged";
    EXPECT_EQ(pf::Camera::main(h.world), nullptr);
    a.gameObject().tag = "MainCamera";
    // The tag is put back first, so it is the destruction alone that takes the role away.
    h.world.destroy(a.gameObject());
    EXPECT_EQ(pf::Camera::main(h.world), nullptr) << "destroyed, before the end of the frame";
    h.world.step(1.0 / 60);
    EXPECT_EQ(pf::Camera::main(h.world), nullptr);
    {
        pf::World::BuildScope scope(h.world);
        auto& b = camera(h.world, pf::Camera::Projection::Perspective, {}, {});
        b.gameObject().tag = "MainCamera";
        // A camera must be found as soon as it is tagged, even while the build scope still holds
        // back its waking.
        EXPECT_EQ(pf::Camera::main(h.world), &b) << "not yet awake";
    }
    // Closing the scope wakes the camera, and that must not make it lose the role.
    EXPECT_NE(pf::Camera::main(h.world), nullptr);
}

}  // namespace
