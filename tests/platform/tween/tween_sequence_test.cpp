/*
 * Checks where a sequence puts its children in time and how it plays them. Tests build a timeline
 * from tweens, intervals and callbacks, run the harness, and compare the recorded game times, the
 * order of events or the object's position with values worked out by hand. Building comes first:
 * once a sequence has begun to run, further children are turned away. Easing, loops, nesting and
 * refused children each have a test of their own.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/object/Object.h"
#include "platform/tween/Tween.h"
#include "tests/platform/tween/Tween_Fixture.h"

namespace {

struct SequenceFixture : testing_support::TweenWorld {
    double now() { return h.world.clock().now(pf::TimeKind::Game); }
    std::map<std::string, std::pair<double, double>> spans;  // name -> (start, end)
    // Moves a fresh object for each probe, so children that overlap in time don't write to the
    // same position. Start and end times land in spans under the probe's name.
    pf::TweenHandle probe(const std::string& name, float duration) {
        pf::Object& o = h.world.createObject(name);
        return tw.moveX(o, 1, duration)
            .onStart([this, name] { spans[name].first = now(); })
            .onComplete([this, name] { spans[name].second = now(); });
    }
};

using Sequence = SequenceFixture;

// Timeline built below, in seconds (after the 0.1 s prepended at the end of the build):
//   A  append            0.10 - 0.30
//   B  join A            0.10 - 0.50
//   C  append            0.50 - 0.60   (after the longest so far)
//   D  insert at 0.05    0.15 - 0.25
//   E  join (last = D)   0.15 - 0.20
//      interval          0.60 - 0.80
//   cb appendCallback    0.80
//   F  append, 0.1 delay 0.90 - 1.00   (its own delay counts inside its slot)
TEST_F(Sequence, TimelineOfAppendJoinInsertAndIntervals) {
    double cbAt = -1, seqEnd = -1;
    auto seq = tw.sequence();
    seq.append(probe("A", 0.2f))
        .join(probe("B", 0.4f))
        .append(probe("C", 0.1f))
        .insert(0.05f, probe("D", 0.1f))
        .join(probe("E", 0.05f))
        .appendInterval(0.2f)
        .appendCallback([&] { cbAt = now(); })
        .append(probe("F", 0.1f).delay(0.1f))
        .prependInterval(0.1f)
        .onComplete([&] { seqEnd = now(); });
    // A to C take 0.5 s, the interval 0.2 s and F 0.2 s with its delay; the prepended 0.1 s makes
    // 1.0. D and E lie inside that stretch and add nothing.
    EXPECT_FLOAT_EQ(seq.duration(), 1.0f);
    h.run(1.5);
    const std::map<std::string, std::pair<double, double>> expected = {
        {"A", {0.1, 0.3}},   {"B", {0.1, 0.5}},  {"C", {0.5, 0.6}},
        {"D", {0.15, 0.25}}, {"E", {0.15, 0.2}}, {"F", {0.9, 1.0}}};
    // The 1e-6 tolerance is far below the length of a frame, so callbacks have to see the time of
    // their own event and not the time of the frame that ran them.
    for (auto& [name, span] : expected) {
        EXPECT_NEAR(spans[name].first, span.first, 1e-6) << name;
        EXPECT_NEAR(spans[name].second, span.second, 1e-6) << name;
    }
    EXPECT_NEAR(cbAt, 0.8, 1e-6);
    EXPECT_NEAR(seqEnd, 1.0, 1e-6);
}

TEST_F(Sequence, EventsInsideOneFrameRunInTimeOrder) {
    // All of these fall inside the first 1/60 s frame.
    std::vector<std::string> order;
    auto seq = tw.sequence();
    seq.append(tw.delayedCall(nullptr, 0.004f, [&] { order.push_back("first end"); }))
        .insertCallback(0.006f, [&] { order.push_back("middle"); })
        .insertCallback(0.002f, [&] { order.push_back("early"); })
        .append(tw.delayedCall(nullptr, 0.004f, [&] { order.push_back("second end"); }))
        .onComplete([&] { order.push_back("sequence"); });
    // The two calls of 0.004 s and the callbacks at 0.002 and 0.006 s all fit into one frame of
    // about 0.0167 s. They were added out of time order on purpose.
    h.frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"early", "first end", "middle", "second end", "sequence"}));
}

TEST_F(Sequence, ChildrenReadTheirStartValueWhenTheyBeginAndKeepTheirEase) {
    auto seq = tw.sequence();
    seq.append(tw.moveX(obj, 1, 0.5f)).append(tw.moveX(obj, 2, 0.5f).ease(pf::Ease::Linear));
    h.run(0.75);
    // The second move is half done: 1 + 0.5 * (2 - 1) = 1.5. Had it read its start when the
    // sequence was built, it would run from 0 and stand at 1.
    EXPECT_NEAR(obj.transform().position().x, 1.5f, 1e-4) << "second move runs 1 -> 2, linearly";
    h.run(0.5);
    EXPECT_EQ(obj.transform().position().x, 2);
}

TEST_F(Sequence, TheSequenceEaseRemapsItsTimeline) {
    auto seq = tw.sequence();
    seq.append(tw.moveX(obj, 1, 1.0f).ease(pf::Ease::Linear)).ease(pf::Ease::InQuad);
    h.run(0.5);
    // InQuad squares the share of time: halfway through, the timeline stands at 0.5 * 0.5 = 0.25,
    // and the linear child shows that directly.
    EXPECT_NEAR(obj.transform().position().x, 0.25f, 1e-4);
}

TEST_F(Sequence, LoopsReplayChildrenAndYoyoComesBack) {
    int childEnds = 0, seqEnds = 0;
    auto seq = tw.sequence();
    seq.append(tw.moveX(obj, 2, 0.2f).onComplete([&] { ++childEnds; })).loops(3).onComplete([&] {
        ++seqEnds;
    });
    // Passes end at 0.2 and 0.4 s, so 0.5 s lies in the middle of the third. The child completes
    // once per pass, the sequence once after the last.
    h.run(0.5);
    EXPECT_EQ(childEnds, 2);
    EXPECT_LT(obj.transform().position().x, 2.0f) << "third pass restarted from 0";
    h.run(0.5);
    EXPECT_EQ(childEnds, 3);
    EXPECT_EQ(seqEnds, 1);

    pf::Object& b = h.world.createObject("b");
    // Starting at 1 rather than 0 shows that the way back ends on the value the child began with.
    b.transform().setPosition({0, 1, 0});
    auto yoyo = tw.sequence();
    yoyo.append(tw.moveY(b, 3, 0.2f)).loops(2, pf::LoopType::Yoyo);
    // One pass and a half: y is on its way back, between 3 and 1.
    h.run(0.3);
    EXPECT_GT(b.transform().position().y, 1.0f);
    EXPECT_LT(b.transform().position().y, 3.0f);
    h.run(0.2);
    EXPECT_FLOAT_EQ(b.transform().position().y, 1.0f);
}

TEST_F(Sequence, ChangesAfterItStartedAndBadChildrenAreRefused) {
    auto seq = tw.sequence();
    auto child = tw.moveX(obj, 1, 0.5f);
    seq.append(child);
    seq.append(seq);  // itself
    auto other = tw.sequence();
    other.append(child);  // already placed
    // A length of 0 shows that the child stayed with its first sequence.
    EXPECT_FLOAT_EQ(other.duration(), 0);
    h.frames(1);
    // The sequence began on the frame above, so the 5 s child is refused and the length stays at
    // 0.5.
    seq.append(tw.moveY(obj, 1, 5.0f));
    EXPECT_FLOAT_EQ(seq.duration(), 0.5f);
    h.run(1.0);
    EXPECT_FALSE(seq.isActive());
}

}  // namespace

namespace {

TEST_F(Sequence, NestedSequencesKeepTheirPlaceOnTheOuterTimeline) {
    auto inner = tw.sequence();
    // Inside the inner sequence a runs 0 - 0.2 and b 0.3 - 0.5.
    inner.append(probe("a", 0.2f)).appendInterval(0.1f).append(probe("b", 0.2f));
    inner.onComplete([this] { spans["inner"].second = now(); });
    auto outer = tw.sequence();
    // The delay of 0.1 and the interval of 0.05 put the inner start at 0.15, hence b at 0.45, the
    // inner end at 0.65 and the end of c at 0.75.
    outer.appendInterval(0.05f).append(inner).append(probe("c", 0.1f)).delay(0.1f);
    h.run(1.2);
    EXPECT_NEAR(spans["a"].first, 0.15, 1e-6);
    EXPECT_NEAR(spans["b"].first, 0.45, 1e-6);
    EXPECT_NEAR(spans["inner"].second, 0.65, 1e-6);
    EXPECT_NEAR(spans["c"].second, 0.75, 1e-6);
}

}  // namespace
