/*
 * Checks what becomes of a tween that ends some other way than by running its course: killed
 * through its handle or its object, or stopped because its target or an owner is gone. Most tests
 * attach logging callbacks, run the world for a while, trigger the ending, then run on and compare
 * the log and the object's values with what is allowed. Stale handles, kills from inside callbacks
 * and a component that builds its own tween are covered as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/object/Object.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenAnimation.h"
#include "tests/platform/tween/Tween_Fixture.h"

namespace {

struct LifetimeFixture : testing_support::TweenWorld {
    std::vector<std::string> calls;
    // Writes name.start, name.update and name.complete into calls. The handle comes back for more
    // chaining; the lambdas hold this, so they may run only while the fixture lives.
    pf::TweenHandle traced(pf::TweenHandle t, const std::string& name) {
        return t.onStart([this, name] { calls.push_back(name + ".start"); })
            .onUpdate([this, name] { calls.push_back(name + ".update"); })
            .onComplete([this, name] { calls.push_back(name + ".complete"); });
    }
};

using Lifetime = LifetimeFixture;

TEST_F(Lifetime, KillRunsNoCallbackAndKillCompleteJumpsToTheEnd) {
    auto a = traced(tw.moveX(obj, 3, 1.0f), "a");
    h.run(0.2);
    calls.clear();
    a.kill();
    EXPECT_FALSE(a.isActive());
    // Compared exactly further down: once killed, the tween may not write the position again, not
    // even its end value.
    float x = obj.transform().position().x;
    h.run(1.0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(obj.transform().position().x, x);

    // Killed while its 0.5 s delay is still running: kill(true) puts y on 2 and runs the
    // completion callback alone, with no start or update before it.
    auto b = traced(tw.moveY(obj, 2, 1.0f).delay(0.5f), "b");
    b.kill(true);
    EXPECT_EQ(obj.transform().position().y, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"b.complete"}));
    h.run(1.0);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(Lifetime, TweensOfADestroyedObjectStopSilently) {
    pf::Object& chip = h.world.createObject("chip");
    traced(tw.moveX(chip, 1, 0.5f), "single");
    auto seq = tw.sequence();
    seq.append(traced(tw.scale(chip, 0.0f, 0.2f), "scale")).append(traced(tw.moveY(obj, 1, 0.2f), "other"));
    seq.appendCallback([&] { calls.push_back("seq.callback"); });
    h.run(0.1);
    h.world.destroy(chip);
    // Drops what was logged in the first 0.1 s, so a later entry from "single" or "scale" could
    // only be a callback run for the destroyed chip.
    calls.clear();
    h.run(1.0);
    // The sequence itself is not bound to the chip: it carries on with its other children.
    EXPECT_GT(std::erase(calls, "other.update"), 0u);
    EXPECT_EQ(calls, (std::vector<std::string>{"other.start", "other.complete", "seq.callback"}));
}

TEST_F(Lifetime, ExtraOwnersAndValueOwnersEndTheirTweens) {
    auto owner = std::make_shared<pf::LifeToken>();
    float v = 0;
    traced(tw.floatTo(
               owner, [&] { return v; }, [&](float f) { v = f; }, 1, 0.5f),
           "value");
    traced(tw.moveX(obj, 1, 0.5f).owner(owner), "bound");
    auto seq = tw.sequence().owner(owner);
    seq.appendInterval(0.3f).appendCallback([&] { calls.push_back("seq"); });
    h.run(0.1);
    // The shared pointer still holds the token here; the cleared flag by itself has to end the
    // value tween, the bound tween and the sequence.
    owner->alive = false;
    calls.clear();
    h.run(1.0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(tw.activeCount(), 0);
}

TEST_F(Lifetime, DestroyingTheObjectInsideItsOwnCallbackStopsAtOnce) {
    pf::Object& chip = h.world.createObject("chip");
    // The empty log also rules out "t.start", so this onStart must not run next to the traced one,
    // and no update or completion may follow it.
    traced(tw.moveX(chip, 1, 0.5f), "t").onStart([&] { h.world.destroy(chip); });
    h.run(1.0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(tw.activeCount(), 0);
}

TEST_F(Lifetime, KillAllEndsEveryTweenOfThatObjectOnly) {
    pf::Object& other = h.world.createObject("other");
    tw.moveX(obj, 1, 1.0f);
    tw.scale(obj, 2.0f, 1.0f);
    auto seq = tw.sequence();
    seq.append(tw.moveY(obj, 1, 1.0f)).append(traced(tw.moveY(other, 1, 0.1f), "other"));
    auto keep = tw.moveX(other, 1, 1.0f);
    // The three are moveX, scale and the moveY placed inside the sequence; the sequence itself and
    // the tweens of the other object are not counted.
    EXPECT_EQ(tw.killAll(obj), 3);
    EXPECT_TRUE(keep.isActive());
    EXPECT_TRUE(seq.isActive());
    h.run(0.5);
    EXPECT_EQ(obj.transform().position(), glm::vec3(0));
    EXPECT_EQ(obj.transform().localScale(), glm::vec3(1));
    EXPECT_TRUE(calls.empty()) << "the timeline keeps its places: the next child starts at 1.0";
    h.run(0.5);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "other.start");
}

TEST_F(Lifetime, HandlesOfFinishedTweensAreInertEvenWhenTheirSlotIsReused) {
    auto old = tw.moveX(obj, 1, 0.1f);
    h.run(0.2);
    EXPECT_FALSE(old.valid());
    auto fresh = traced(tw.moveY(obj, 1, 0.5f), "fresh");
    EXPECT_EQ(fresh.index(), old.index()) << "pooled slot reused";
    // If the stale handle were taken for the new tween in its slot, these calls would stop it,
    // hold it for 5 s, longer than the run below, or swap its completion callback.
    old.kill();
    old.pause();
    old.delay(5).ease(pf::Ease::InBack).onComplete([&] { calls.push_back("old"); });
    h.run(0.6);
    EXPECT_EQ(calls.back(), "fresh.complete");
    EXPECT_EQ(obj.transform().position().y, 1);
    pf::TweenHandle none;
    none.kill(true);
    none.append(fresh).restart();
    EXPECT_FALSE(none.isActive());
}

TEST_F(Lifetime, KillingItselfOrItsSequenceFromACallbackIsSafe) {
    pf::TweenHandle self = tw.moveX(obj, 1, 0.5f);
    self.onUpdate([&] {
            // The push after the kill needs the running lambda and its captures to outlast the end
            // of their own tween.
            self.kill();
            calls.push_back("update");
        })
        .onComplete([&] { calls.push_back("complete"); });
    auto seq = tw.sequence();
    seq.append(tw.moveY(obj, 1, 0.1f).onComplete([&] {
        // Ends the sequence from inside its own child's completion, before the timeline reaches
        // the "after" callback, which must then stay out of the log.
        seq.kill();
        tw.moveZ(obj, 1, 0.1f);  // may take a freed slot
    }));
    seq.appendCallback([&] { calls.push_back("after"); });
    h.run(0.5);
    EXPECT_EQ(calls, (std::vector<std::string>{"update"}));
    EXPECT_EQ(obj.transform().position().z, 1);
}

struct Pop {
    static pf::TweenAnimation& on(pf::Object& o, bool autoPlay) {
        // Open until on() returns, so the build function, loops and autoPlay are all set before
        // the scope closes.
        pf::World::BuildScope scope(o.world());
        auto& a = o.addComponent<pf::TweenAnimation>();
        a.build = [](pf::Tweens& tw, pf::Object& target) { return tw.scale(target, 2.0f, 0.2f); };
        // Two passes of 0.2 s with Yoyo: up to scale 2 and back to the start, 0.4 s in all.
        a.loops = 2;
        a.loopType = pf::LoopType::Yoyo;
        a.autoPlay = autoPlay;
        return a;
    }
};

TEST_F(Lifetime, AuthoredAnimationPlaysPausesAndRestartsFromItsOriginalValues) {
    auto& pop = Pop::on(obj, true);
    h.run(0.1);
    EXPECT_GT(obj.transform().localScale().x, 1.0f) << "autoplay on enable";
    pop.pause();
    float held = obj.transform().localScale().x;
    h.run(0.5);
    EXPECT_EQ(obj.transform().localScale().x, held);
    pop.play();
    // The pause came at 0.1 s, so 0.3 s of the 0.4 s are left and this run covers them.
    h.run(0.5);
    EXPECT_FLOAT_EQ(obj.transform().localScale().x, 1.0f) << "yoyo back to the start";
    EXPECT_FALSE(pop.isPlaying());
    // Had restart() read its start value afresh, the yoyo would come back to 1.5 instead of 1.0.
    obj.transform().setLocalScale(glm::vec3(1.5f));
    pop.restart();
    h.run(0.2);
    EXPECT_FLOAT_EQ(obj.transform().localScale().x, 2.0f);
    h.run(0.3);
    EXPECT_FLOAT_EQ(obj.transform().localScale().x, 1.0f) << "replays from the values it first started at";

    pf::Object& target = h.world.createObject("target");
    auto& idle = Pop::on(target, true);
    idle.pause();  // before its first frame, as a scene start-up does
    h.run(0.3);
    EXPECT_EQ(target.transform().localScale(), glm::vec3(1));
    idle.restart();
    h.run(0.1);
    EXPECT_GT(target.transform().localScale().x, 1.0f);
    h.world.destroy(target);
    h.run(0.5);
    EXPECT_EQ(tw.activeCount(), 0);
}

}  // namespace
