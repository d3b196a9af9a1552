/*
 * Steps a Harness world frame by frame and compares the order in which component hooks ran with an
 * expected list. Small component classes append entries tagged with their id to one shared trace,
 * which the fixture empties before each test and some tests clear midway to look at a single
 * phase. Other tests cover object search, scene changes, services and transforms. Much rests on
 * deferral: destroying an object or asking for a scene change takes effect at the end of a frame,
 * so the tests run a frame before checking the result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/object/Event.h"
#include "tests/support/Harness.h"

using testing_support::Harness;

namespace {

// Shared by the whole file because the world runs the hooks and the test does not call them
// itself. Entries stay until someone clears them.
std::vector<std::string> trace;

// The id is read when a hook runs, not when the component is made, so a change made before awake
// shows in the trace.
struct Probe : pf::Component {
    std::string id;
    explicit Probe(std::string i = "p") : id(std::move(i)) {}
    void awake() override { trace.push_back(id + ".awake"); }
    void onEnable() override { trace.push_back(id + ".enable"); }
    void start() override { trace.push_back(id + ".start"); }
    void update() override { trace.push_back(id + ".update"); }
    void onDisable() override { trace.push_back(id + ".disable"); }
    void onDestroy() override { trace.push_back(id + ".destroy"); }
};

struct Spawner : pf::Component {
    void update() override {
        if (!done) {
            // Without this flag each further frame would create another object.
            done = true;
            world().createObject("late").addComponent<Probe>("late");
        }
    }
    bool done = false;
};

// Destroys the object it is pointed at, not itself, in the next update. The pointer is then
// cleared so that later updates do not use an object that is gone.
struct SelfDestroyer : pf::Component {
    pf::Object* victim = nullptr;
    void update() override {
        if (victim) world().destroy(victim);
        victim = nullptr;
    }
};

class Lifecycle : public ::testing::Test {
protected:
    // Runs after the fixture and its Harness are built, so each test begins with a fresh world and
    // an empty trace.
    void SetUp() override { trace.clear(); }
    Harness h;
};

TEST_F(Lifecycle, HooksRunInOrderAndStartWaitsForTheFirstFrame) {
    auto& o = h.world.createObject("a");
    o.addComponent<Probe>("a");
    EXPECT_EQ(trace, (std::vector<std::string>{"a.awake", "a.enable"}));
    // Two frames show that start comes once, before the first update, and is not repeated.
    h.frames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.awake", "a.enable", "a.start", "a.update", "a.update"}));
    trace.clear();
    h.world.destroy(o);
    EXPECT_TRUE(trace.empty()) << "destruction happens at the end of the frame";
    h.frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.disable", "a.destroy"}));
}

TEST_F(Lifecycle, BuildScopeHoldsAwakeUntilFieldsAreSet) {
    {
        // Awake is held back until this scope ends. The component is built as "x" and renamed, so
        // the "b" entries prove that awake saw the later value.
        pf::World::BuildScope scope(h.world);
        auto& p = h.world.createObject("b").addComponent<Probe>("x");
        p.id = "b";  // a scene builder sets its values before the component wakes
        EXPECT_TRUE(trace.empty());
    }
    EXPECT_EQ(trace, (std::vector<std::string>{"b.awake", "b.enable"}));
}

TEST_F(Lifecycle, ComponentCreatedDuringAFrameStartsNextFrame) {
    h.world.createObject("s").addComponent<Spawner>();
    h.frames(1);
    // The new component wakes and is enabled at once, within the frame that made it, but gets
    // neither start nor update until the next one.
    EXPECT_EQ(trace, (std::vector<std::string>{"late.awake", "late.enable"}));
    h.frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"late.awake", "late.enable", "late.start", "late.update"}));
}

TEST_F(Lifecycle, DisabledComponentKeepsTimersAndEventsButNotUpdates) {
    auto& p = h.world.createObject("d").addComponent<Probe>("d");
    struct Hub {
        pf::Event<Hub, int> ev;
        void raise(int v) { ev.raise(v); }
    } hub;
    auto& ev = hub.ev;
    int got = 0, fired = 0;
    // The subscription is tied to the component's life, which disabling does not end.
    ev.subscribe(p.life(), [&](int v) { got = v; });
    p.invoke(0.5, [&] { ++fired; });
    // One frame lets the component start while still enabled; the 0.5 second timer has to survive
    // the disabling.
    h.frames(1);
    p.setEnabled(false);
    // Cleared after disabling, so the disable entry itself does not count against the empty trace
    // expected below.
    trace.clear();
    h.run(1.0);
    hub.raise(7);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(got, 7);
    EXPECT_TRUE(trace.empty());
}

TEST_F(Lifecycle, InactiveObjectWakesOnActivationAndSkipsUpdates) {
    auto& o = h.world.createObject("i");
    // Deactivated before the component is added; otherwise awake and enable would run straight
    // away.
    o.setActive(false);
    o.addComponent<Probe>("i");
    h.frames(1);
    EXPECT_TRUE(trace.empty());
    o.setActive(true);
    h.frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"i.awake", "i.enable", "i.start", "i.update"}));
    trace.clear();
    o.setActive(false);
    // Deactivation calls the disable hook at once, without waiting for a frame, and destroys
    // nothing.
    EXPECT_EQ(trace, (std::vector<std::string>{"i.disable"}));
}

TEST_F(Lifecycle, DestroyDuringIterationAndWeakReferences) {
    auto& victim = h.world.createObject("v");
    auto& child = victim.createChild("c");
    auto& probe = child.addComponent<Probe>("c");
    pf::Ref<Probe> ref(probe);
    pf::Ref<pf::Object> objRef(victim);
    auto& killer = h.world.createObject("k").addComponent<SelfDestroyer>();
    // Only the parent is named for destruction. The child, its probe and the probe's timer must go
    // with it, so both weak references turn false after one frame.
    killer.victim = &victim;
    int ran = 0;
    probe.invoke(0.1, [&] { ++ran; });
    h.frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objRef);
    EXPECT_EQ(h.world.find("c"), nullptr);
    // Runs well past the 0.1 seconds at which the timer was due.
    h.run(0.5);
    EXPECT_EQ(ran, 0) << "a timer owned by a destroyed component never runs";
}

// The frame calls update and lateUpdate only on components whose class overrides them: a hook
// inherited from a base component class counts, one declared nowhere is never called.
struct Late : pf::Component {
    std::string id;
    explicit Late(std::string i) : id(std::move(i)) {}
    void lateUpdate() override { trace.push_back(id + ".late"); }
};
// Adds update to the lateUpdate it inherits, so its components take part in both passes of a
// frame.
struct Both : Late {
    using Late::Late;
    void update() override { trace.push_back(id + ".update"); }
};
// Declares no hook itself, so it is updated only if overrides are found through its base classes.
struct InheritsBoth : Both {
    using Both::Both;
};
// Destroys a single component rather than a whole object. The harness pointer must be set before a
// victim is, since update goes through it to reach the world.
struct Killer : pf::Component {
    pf::Component* victim = nullptr;
    void update() override {
        trace.push_back("killer.update");
        if (victim) h->world.destroy(victim);
        victim = nullptr;
    }
    Harness* h = nullptr;
};

TEST_F(Lifecycle, FrameRunsEveryUpdateThenEveryLateUpdateInCreationOrder) {
    h.world.createObject("a").addComponent<Late>("a");
    auto& b = h.world.createObject("b");
    b.addComponent<InheritsBoth>("b");
    h.world.createObject("c").addComponent<Both>("c");
    h.frames(1);
    // The first object has no update, so it appears only in the second pass, where it leads
    // because it was created first.
    EXPECT_EQ(trace, (std::vector<std::string>{"b.update", "c.update", "a.late", "b.late", "c.late"}));
}

TEST_F(Lifecycle, ComponentDestroyedOrDisabledMidFrameMissesTheRestOfIt) {
    auto& killer = h.world.createObject("k").addComponent<Killer>();
    killer.h = &h;
    auto& doomed = h.world.createObject("d").addComponent<Both>("d");
    auto& paused = h.world.createObject("p").addComponent<Both>("p");
    h.world.createObject("e").addComponent<Both>("e");
    // A first frame gets every component started, so the next trace holds updates alone.
    h.frames(1);
    trace.clear();
    killer.victim = &doomed;
    paused.setEnabled(false);
    h.frames(1);
    // The killer was created first, so its victim is destroyed before its own turn and misses
    // update as well as lateUpdate. The disabled one misses both too.
    EXPECT_EQ(trace, (std::vector<std::string>{"killer.update", "e.update", "e.late"}));
    // Once the destroyed one is gone the others keep their places; a component added later
    // goes after them.
    trace.clear();
    paused.setEnabled(true);
    h.world.createObject("n").addComponent<Both>("n");
    h.frames(1);
    // The component made between frames starts and updates in this very frame, unlike one made
    // during a frame. The re-enabled one returns to its old place ahead of "e".
    EXPECT_EQ(trace, (std::vector<std::string>{"killer.update", "p.update", "e.update", "n.update", "p.late",
                                               "e.late", "n.late"}));
}

TEST_F(Lifecycle, HierarchySearchIsDepthFirstAndHonoursInactive) {
    auto& root = h.world.createObject("root");
    auto& a = root.createChild("a");
    auto& a1 = a.createChild("a1");
    auto& b = root.createChild("b");
    a1.addComponent<Probe>("a1");
    b.addComponent<Probe>("b");
    // Added last on purpose: the search must return "a" first by its place in the tree, not by the
    // order of creation.
    a.addComponent<Probe>("a");
    a1.setActive(false);
    auto found = root.getComponentsInChildren<Probe>();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->id, "a");
    EXPECT_EQ(found[1]->id, "b");
    // Passing true includes inactive objects, so "a1" appears between "a" and "b", right after its
    // parent.
    auto all = root.getComponentsInChildren<Probe>(true);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1]->id, "a1");
    // The upward search begins at the object itself, and here it finds a component on an inactive
    // object.
    EXPECT_EQ(a1.getComponentInParent<Probe>()->id, "a1");
    EXPECT_EQ(root.find("a/a1"), &a1);
}

TEST_F(Lifecycle, SceneChangeKeepsPersistentObjects) {
    h.world.setScenes({{"one", [](pf::World& w) { w.createObject("inOne").addComponent<Probe>("one"); }},
                       {"two", [](pf::World& w) { w.createObject("inTwo"); }}});
    // Switches at once, while loadScene below only records the request for the end of the frame.
    h.world.loadSceneNow(0);
    auto& keep = h.world.createObject("keeper");
    h.world.dontDestroyOnLoad(keep);
    h.world.loadScene(1);
    EXPECT_NE(h.world.find("inOne"), nullptr) << "the change happens at the end of the frame";
    h.frames(1);
    EXPECT_EQ(h.world.find("inOne"), nullptr);
    EXPECT_NE(h.world.find("inTwo"), nullptr);
    EXPECT_NE(h.world.find("keeper"), nullptr);
    EXPECT_EQ(h.world.activeSceneIndex(), 1);
}

TEST_F(Lifecycle, AsyncLoadWaitsForActivation) {
    h.world.setScenes({{"splash", [](pf::World&) {}}, {"game", [](pf::World& w) { w.createObject("g"); }}});
    h.world.loadSceneNow(0);
    h.world.setAsyncLoadDuration(1.0);
    auto op = h.world.loadSceneAsync(1);
    // Set before any frame runs, so the load cannot activate as soon as its one second has passed.
    op->allowSceneActivation = false;
    h.run(2.0);
    // Twice the load duration has gone by, yet progress holds at 0.9 until activation is allowed;
    // one more frame then completes it.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    op->allowSceneActivation = true;
    h.frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(h.world.activeSceneIndex(), 1);
}

// Services are found by a number per service type, shared by every world: each world must
// still have its own, made on first use and found again after.
struct Counter : pf::Service {
    explicit Counter(pf::World&) {}
    int n = 0;
};

TEST(WorldServices, EachWorldHasItsOwnMadeOnFirstUse) {
    auto first = std::make_unique<Harness>();
    // findService only looks and may return null, whereas service creates the instance when there
    // is none.
    EXPECT_EQ(first->world.findService<Counter>(), nullptr);
    first->world.service<Counter>().n = 7;
    EXPECT_EQ(first->world.findService<Counter>(), &first->world.service<Counter>());
    Harness second;
    EXPECT_EQ(second.world.findService<Counter>(), nullptr);
    EXPECT_EQ(second.world.service<Counter>().n, 0);
    EXPECT_EQ(first->world.service<Counter>().n, 7);
    // The first world is destroyed before the third is made, to show that a new world does not
    // inherit the count of 7.
    first.reset();
    Harness third;
    EXPECT_EQ(third.world.service<Counter>().n, 0);
}

TEST(Transform, ReparentKeepsOrResetsWorldPlacement) {
    Harness h;
    auto& p = h.world.createObject("p");
    p.transform().setLocalPosition({10, 0, 0});
    p.transform().setLocalEulerAngles({0, 90, 0});
    auto& c = h.world.createObject("c");
    c.transform().setPosition({10, 0, 5});
    // With true the world placement is kept, so the local values must change to make up for the
    // parent's offset and turn.
    c.setParent(&p, true);
    auto w = c.transform().position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.z, 5, 1e-4);
    auto& d = h.world.createObject("d");
    d.transform().setLocalPosition({1, 0, 0});
    // With false the local values are kept: (1, 0, 0) under a parent at (10, 0, 0) turned by 90
    // degrees lands at (10, 0, -1).
    d.setParent(&p, false);
    EXPECT_NEAR(d.transform().localPosition().x, 1, 1e-5);
    EXPECT_NEAR(d.transform().position().z, -1, 1e-4);  // +90 yaw turns +x towards -z
    auto e = c.transform().eulerAngles();
    // The world yaw is still 0 under a parent turned by 90, so the rotation was kept as well as
    // the position.
    EXPECT_NEAR(e.y, 0, 1e-3);
    // Three different angles would expose axes swapped or combined in the wrong order on the way
    // through the stored rotation.
    c.transform().setLocalEulerAngles({10, 20, 30});
    auto le = c.transform().localEulerAngles();
    EXPECT_NEAR(le.x, 10, 1e-3);
    EXPECT_NEAR(le.y, 20, 1e-3);
    EXPECT_NEAR(le.z, 30, 1e-3);
}

}  // namespace
