/*
 * Checks ray casts, sphere overlaps and trigger contacts against small scenes of box and sphere
 * colliders, each built in a fresh world. The queries answer at once from the current state, so a
 * moved, disabled or destroyed object counts without a frame in between. Trigger contacts are
 * instead found while a frame runs, so those tests move an object, step a frame and then read what
 * the logging components heard. Expected distances and hits are worked out from the geometry of
 * the shapes.
 */
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "tests/support/Harness.h"

using testing_support::Harness;

namespace {

// These are layer numbers, not masks: a query needs them passed through pf::layerBit.
constexpr int kStackLayer = 8;
constexpr int kGridLayer = 9;

// A camera tilted down over the board, as the board scene places it.
pf::Camera& boardCamera(pf::World& w) {
    auto& o = w.createObject("Main Camera");
    o.tag = "MainCamera";
    o.transform().setPosition({0, 10, -7});
    o.transform().setEulerAngles({55, 0, 0});
    return o.addComponent<pf::Camera>();
}

pf::Object& boxTile(pf::World& w, const std::string& name, glm::vec3 at, int layer) {
    auto& o = w.createObject(name);
    o.layer = layer;
    o.transform().setPosition(at);
    // The turn keeps the box's axes off the world's, so a ray has to be tested against the rotated
    // shape.
    o.transform().setEulerAngles({0, 30, 0});
    o.addComponent<pf::BoxCollider>().size = {0.9f, 0.2f, 0.9f};
    return o;
}

pf::Object& sphereTile(pf::World& w, const std::string& name, glm::vec3 at, int layer, float radius) {
    auto& o = w.createObject(name);
    o.layer = layer;
    o.transform().setPosition(at);
    o.addComponent<pf::SphereCollider>().radius = radius;
    return o;
}

TEST(Raycast, TiltedCameraHitsTheTileUnderEachScreenPoint) {
    Harness h;
    auto& cam = boardCamera(h.world);
    std::vector<pf::Object*> tiles;
    for (int x = -2; x <= 2; ++x)
        for (int z = -2; z <= 2; ++z) {
            // A turned box reaches 0.64 from its centre at the corners and a sphere 0.45, together
            // less than the 1.2 spacing, so neighbours do not overlap.
            glm::vec3 at{x * 1.2f, 0, z * 1.2f};
            std::string name = "tile " + std::to_string(x) + "," + std::to_string(z);
            // The remainder of an odd sum is 1 or -1, both of which count as true, so spheres and
            // boxes alternate on the negative side as well.
            tiles.push_back((x + z) % 2 ? &sphereTile(h.world, name, at, kGridLayer, 0.45f)
                                        : &boxTile(h.world, name, at, kGridLayer));
        }
    auto& physics = h.world.service<pf::Physics>();
    for (pf::Object* t : tiles) {
        // Projects the tile's centre to the screen and casts back through the same point, so the
        // camera's two conversions must agree for the ray to find the tile. The z of the result is
        // the depth in front of the camera.
        glm::vec3 s = cam.worldToScreenPoint(t->transform().position());
        ASSERT_GT(s.z, 0) << t->name << " is in front of the camera";
        auto hit = physics.raycast(cam.screenPointToRay({s.x, s.y}), INFINITY, pf::layerBit(kGridLayer));
        ASSERT_TRUE(hit) << t->name;
        EXPECT_EQ(hit->object, t) << t->name;
        EXPECT_NEAR(glm::distance(hit->point, cam.screenPointToRay({s.x, s.y}).at(hit->distance)), 0, 1e-4);
    }
    // Far off the board, nothing.
    EXPECT_FALSE(physics.raycast(cam.screenPointToRay({2, 2}), INFINITY, pf::layerBit(kGridLayer)));
}

TEST(Raycast, LayerMaskChoosesBetweenAStackAndTheTileBelowIt) {
    Harness h;
    auto& cam = boardCamera(h.world);
    auto& tile = boxTile(h.world, "tile", {0, 0, 0}, kGridLayer);
    auto& stack = sphereTile(h.world, "stack", {0, 0.6f, 0}, kStackLayer, 0.4f);
    auto& physics = h.world.service<pf::Physics>();
    // Aims at the middle of the tile's top face, half its 0.2 height above the centre. The ray
    // towards it passes about 0.29 from the sphere's centre, inside the 0.4 radius, so a single
    // ray crosses both colliders and the mask alone decides which is reported.
    glm::vec3 s = cam.worldToScreenPoint({0, 0.1f, 0});
    pf::Ray ray = cam.screenPointToRay({s.x, s.y});

    struct Case {
        pf::LayerMask mask;
        pf::Object* expected;
    } cases[] = {
        {pf::layerBit(kGridLayer), &tile},
        {pf::layerBit(kStackLayer), &stack},
        {pf::layerBit(kGridLayer) | pf::layerBit(kStackLayer), &stack},  // nearer to the camera
        {pf::layerBit(3), nullptr},
    };
    for (auto& c : cases) {
        auto hit = physics.raycast(ray, INFINITY, c.mask);
        EXPECT_EQ(hit ? hit->object : nullptr, c.expected) << "mask " << c.mask;
    }
    // The camera stands about 12 units from the tile, so a limit of 1 ends the ray well short of
    // both colliders.
    EXPECT_FALSE(physics.raycast(ray, 1.0f, pf::kAllLayers)) << "beyond maxDistance";
}

TEST(Raycast, SkipsInactiveDisabledAndDestroyedColliders) {
    Harness h;
    auto& near = sphereTile(h.world, "near", {0, 0, 5}, 0, 0.5f);
    auto& far = sphereTile(h.world, "far", {0, 0, 10}, 0, 0.5f);
    auto& physics = h.world.service<pf::Physics>();
    pf::Ray ray{{0, 0, 0}, {0, 0, 1}};
    ASSERT_EQ(physics.raycast(ray)->object, &near);
    // The ray enters the sphere at 5 - 0.5 = 4.5, so the distance is to the surface and not to the
    // centre.
    EXPECT_NEAR(physics.raycast(ray)->distance, 4.5f, 1e-5);

    near.setActive(false);
    EXPECT_EQ(physics.raycast(ray)->object, &far);
    // Restored before the next step so that each check has a single reason for the ray to pass
    // through.
    near.setActive(true);
    near.getComponent<pf::Collider>()->setEnabled(false);
    EXPECT_EQ(physics.raycast(ray)->object, &far);
    near.getComponent<pf::Collider>()->setEnabled(true);
    h.world.destroy(near);
    EXPECT_EQ(physics.raycast(ray)->object, &far) << "gone from the moment it is destroyed";
    h.frames(1);
    EXPECT_EQ(physics.raycast(ray)->object, &far);
}

TEST(Raycast, BoxFollowsRotationAndScaleOfItsParents) {
    Harness h;
    auto& parent = h.world.createObject("board");
    parent.transform().setLocalScale({2, 2, 2});
    parent.transform().setEulerAngles({0, 45, 0});
    auto& box = h.world.createObject("box", &parent);
    box.transform().setLocalPosition({0, 0, 0});
    box.addComponent<pf::BoxCollider>().size = {1, 1, 1};  // 2x2x2 in the world, turned 45 degrees
    auto& physics = h.world.service<pf::Physics>();
    // Along x the turned box reaches out to its corner at sqrt(2).
    struct Case {
        // Height of the ray. The box's half height is 0.5 * 2 = 1 in the world, so 0.9 still meets
        // the upright corner edge at the same distance as 0 does, while 1.1 passes over the top.
        float y;
        bool hits;
        float distance;
    } cases[] = {{0, true, 10 - std::sqrt(2.0f)}, {0.9f, true, 10 - std::sqrt(2.0f)}, {1.1f, false, 0}};
    for (auto& c : cases) {
        auto hit = physics.raycast({{10, c.y, 0}, {-1, 0, 0}});
        ASSERT_EQ(bool(hit), c.hits) << c.y;
        if (hit) {
            EXPECT_NEAR(hit->distance, c.distance, 1e-4) << c.y;
        }
    }
}

// Axial hex coordinates, centres one unit apart.
glm::vec3 hexCentre(int q, int r) {
    // A step in r moves by (0.5, 0.866), whose length is sqrt(0.25 + 0.75) = 1, the same as a step
    // in q.
    return {q + r * 0.5f, 0, r * std::sqrt(3.0f) * 0.5f};
}

TEST(OverlapSphere, FindsExactlyTheSixHexNeighboursInCreationOrder) {
    Harness h;
    std::vector<pf::Object*> ring1;
    pf::Object* centre = nullptr;
    const int dirs[6][2] = {{1, 0}, {1, -1}, {0, -1}, {-1, 0}, {-1, 1}, {0, 1}};
    for (int q = -3; q <= 3; ++q)
        for (int r = -3; r <= 3; ++r) {
            // The third hex coordinate is -q - r; holding it within 3 as well cuts the 7 by 7
            // square down to a hexagon of 37 tiles.
            if (std::abs(q + r) > 3) continue;
            auto& t = sphereTile(h.world, "hex", hexCentre(q, r), kGridLayer, 0.3f);
            if (q == 0 && r == 0) centre = &t;
            // Neighbours are gathered as the tiles are created, not in the order of dirs, so ring1
            // can be compared directly with the order of the query's result.
            for (auto& d : dirs)
                if (q == d[0] && r == d[1]) ring1.push_back(&t);
        }
    // Reaches the first ring (1.0 apart) but not the second (sqrt 3 apart): 0.3 + 0.9 = 1.2.
    auto found = h.world.service<pf::Physics>().overlapSphere(centre->transform().position(), 0.9f,
                                                              pf::layerBit(kGridLayer));
    std::vector<pf::Object*> neighbours;
    for (auto* c : found)
        if (&c->gameObject() != centre) neighbours.push_back(&c->gameObject());
    EXPECT_EQ(neighbours, ring1);
    EXPECT_EQ(found.size(), 7u) << "the query also finds the tile itself";
    EXPECT_TRUE(h.world.service<pf::Physics>()
                    .overlapSphere(centre->transform().position(), 0.9f, pf::layerBit(kStackLayer))
                    .empty());
}

TEST(OverlapSphere, TurnedBoxUsesItsTrueShape) {
    Harness h;
    auto& o = h.world.createObject("box");
    o.transform().setEulerAngles({0, 45, 0});
    o.addComponent<pf::BoxCollider>().size = {2, 2, 2};
    auto& physics = h.world.service<pf::Physics>();
    struct Case {
        // The point (1.1, 0, 1.1) lies 1.556 from the centre and the face 1.0 out on that
        // diagonal, leaving a gap of 0.556: a radius of 0.2 falls short and 0.6 reaches. The box's
        // world-aligned bounds extend to 1.414 on both axes and would contain the point, so the
        // second case fails if bounds are used in place of the shape.
        glm::vec3 at;
        float radius;
        bool overlaps;
    } cases[] = {
        {{1.5f, 0, 0}, 0.2f, true},      // the corner points along x, out to 1.414
        {{1.1f, 0, 1.1f}, 0.2f, false},  // a face is 1.0 away along the diagonal, the sphere ends short
        {{1.1f, 0, 1.1f}, 0.6f, true},
        {{0, 1.3f, 0}, 0.2f, false},
    };
    for (auto& c : cases)
        EXPECT_EQ(physics.overlapSphere(c.at, c.radius).size() == 1, c.overlaps)
            << c.at.x << "," << c.at.y << "," << c.at.z << " r " << c.radius;
}

// Notes each entry as the other object's name and tag, such as "runner:Player", so a test can
// check who was met as well as how often.
struct ContactLog : pf::Component {
    std::vector<std::string> seen;
    std::vector<std::string>* alsoTo = nullptr;  // outlives the component when set
    void onTriggerEnter(pf::Object& other) override {
        seen.push_back(other.name + ":" + other.tag);
        if (alsoTo) alsoTo->push_back(seen.back());
    }
};

class TriggerContacts : public ::testing::Test {
protected:
    // Only the gate's collider is a trigger, yet both objects carry a log, because an entry is
    // reported to both sides. The runner starts 5 units away so that no contact exists before a
    // test makes one.
    void SetUp() override {
        auto& g = h.world.createObject("gate");
        g.tag = "Obstacle";
        g.addComponent<pf::BoxCollider>().isTrigger = true;
        gate = &g.addComponent<ContactLog>();
        auto& r = h.world.createObject("runner");
        r.tag = "Player";
        r.transform().setPosition({5, 0, 0});
        r.addComponent<pf::SphereCollider>().radius = 0.25f;
        runnerLog = &r.addComponent<ContactLog>();
        runner = &r;
    }
    // Setting the position alone reports nothing; the frame that follows finds the contact, so
    // each call stands for one contact check.
    void moveTo(float x) {
        runner->transform().setPosition({x, 0, 0});
        h.frames(1);
    }
    Harness h;
    ContactLog* gate = nullptr;
    ContactLog* runnerLog = nullptr;
    pf::Object* runner = nullptr;
};

TEST_F(TriggerContacts, FireOncePerEntryOnBothObjects) {
    moveTo(0.3f);
    EXPECT_EQ(gate->seen, std::vector<std::string>{"runner:Player"});
    EXPECT_EQ(runnerLog->seen, std::vector<std::string>{"gate:Obstacle"});
    moveTo(0.0f);
    moveTo(-0.3f);
    EXPECT_EQ(gate->seen.size(), 1u) << "a persisting contact is not reported again";
    // The sphere's nearest point is now at -2.75, well clear of the box, so the contact ends in
    // this frame and the return below counts as new.
    moveTo(-3);
    moveTo(0);
    EXPECT_EQ(gate->seen.size(), 2u) << "leaving and coming back is a new contact";
    EXPECT_EQ(runnerLog->seen.size(), 2u);
}

TEST_F(TriggerContacts, DisabledOrInactiveSideEndsTheContact) {
    moveTo(0);
    runner->getComponent<pf::Collider>()->setEnabled(false);
    // A frame with the collider off lets the contact end, so switching it on again gives a second
    // entry although nothing has moved.
    h.frames(1);
    runner->getComponent<pf::Collider>()->setEnabled(true);
    h.frames(1);
    EXPECT_EQ(gate->seen.size(), 2u);
    gate->gameObject().setActive(false);
    h.frames(1);
    EXPECT_EQ(gate->seen.size(), 2u) << "an inactive trigger reports nothing";
    gate->gameObject().setActive(true);
    h.frames(1);
    EXPECT_EQ(gate->seen.size(), 3u);
}

TEST_F(TriggerContacts, TwoSolidCollidersMakeNoContact) {
    gate->gameObject().getComponent<pf::Collider>()->isTrigger = false;
    moveTo(0);
    EXPECT_TRUE(gate->seen.empty());
}

TEST_F(TriggerContacts, AStretchedTurnedTriggerIsMetAtItsFarEnd) {
    // A long bar: unit box, stretched 8 times along x by its parent and turned 90 degrees, so
    // it reaches 4 units along z, far beyond the reach of its unscaled size.
    auto& holder = h.world.createObject("holder");
    holder.transform().setEulerAngles({0, 90, 0});
    holder.transform().setLocalScale({8, 1, 1});
    // With false the gate takes on the holder's turn and scale; keeping its world pose would
    // cancel them and leave the small box.
    gate->gameObject().setParent(&holder, false);
    // The runner's radius is 0.25 and the bar reaches 4 along z and 0.5 to each side. At z = 4.6
    // the sphere ends at 4.35, past the bar's end, and at x = 0.9 it ends at 0.65, beside it.
    struct Case {
        glm::vec3 at;
        bool touches;
    } cases[] = {{{0, 0, 3.8f}, true}, {{0, 0, -3.9f}, true}, {{0, 0, 4.6f}, false}, {{0.9f, 0, 2}, false}};
    size_t seen = 0;
    for (const auto& c : cases) {
        runner->transform().setPosition(c.at);
        h.frames(1);
        EXPECT_EQ(gate->seen.size() > seen, c.touches) << c.at.x << "," << c.at.z;
        seen = gate->seen.size();
        // Ends any contact before the next case. Going straight from z = 3.8 to -3.9 would keep
        // the sphere touching the bar, and a persisting contact adds nothing to the log.
        runner->transform().setPosition({20, 0, 20});
        h.frames(1);
    }
}

// Destroys whatever enters from inside the callback, while the frame is still dealing with
// contacts.
struct DestroyOnContact : pf::Component {
    void onTriggerEnter(pf::Object& other) override { world().destroy(other); }
};

TEST_F(TriggerContacts, HandlerMayDestroyTheOtherObject) {
    gate->gameObject().addComponent<DestroyOnContact>();
    std::vector<std::string> runnerHeard;
    // The runner's own log goes away with the runner, so its entries are also sent to a vector
    // that belongs to the test.
    runnerLog->alsoTo = &runnerHeard;
    // Unlike the fixture's raw runner pointer, this reference can be tested after the object is
    // gone.
    pf::Ref<pf::Object> alive(runner);
    moveTo(0);  // the runner is freed at the end of this frame: only the Ref may look at it
    EXPECT_FALSE(alive);
    EXPECT_TRUE(runnerHeard.empty()) << "a destroyed object hears nothing more";
    h.frames(2);  // freed at the end of the frame; the contact list must not keep it
    EXPECT_EQ(gate->seen.size(), 1u);
}

}  // namespace
