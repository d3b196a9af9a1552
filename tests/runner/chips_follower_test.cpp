// The column of collected chips behind the runner: what it holds after pickups and hurdles, and
// how each chip eases toward its slot.
#include <gtest/gtest.h>

#include <memory>

#include "board/Chip.h"
#include "board/Chips_Prefabs.h"
#include "core/Game_Controller.h"
#include "runner/ChipsFollower.h"
#include "tests/board/BoardFixture.h"
#include "tests/support/Harness.h"

namespace {

using game::Chip_Color;

// A trail with its hub, target and parent object, with the run already started, so a test can call
// pick at once. column() and records() turn the trail's two lists into plain values: the chips
// from the bottom up, and the size of each recorded stack.
struct Trail {
    testing_support::Harness h;
    pf::World& world = h.world;
    game::Game_Controller* hub = nullptr;
    game::ChipsFollower* trail = nullptr;
    pf::Object* target = nullptr;
    pf::Object* parent = nullptr;
    std::shared_ptr<game::Chips_Prefabs> prefabs = board_testing::Test_Prefabs();

    Trail() {
        {
            pf::World::BuildScope scope(world);
            hub = &world.createObject("Game_Controller").addComponent<game::Game_Controller>();
            target = &world.createObject("target");
            // Away from the origin on each axis, so a chip left at the origin can't pass for one
            // on its slot. The y of 2 is the height of the lowest slot.
            target->transform().setPosition({1, 2, 3});
            parent = &world.createObject("Chips_Parent");
            auto& o = world.createObject("ChipsFollower");
            trail = &o.addComponent<game::ChipsFollower>();
            trail->target = target->ref();
            trail->Chips_Parent = parent->ref();
            trail->Chips_Prefabs = prefabs;
        }
        world.runFrames(1);
        hub->RunnerStarted();
    }

    // Raises a pickup as a track object would: a chip or a stack whose objects go right after.
    void pick(const std::vector<int>& colors, bool stack = true) {
        pf::World::BuildScope scope(world);
        auto& root = world.createObject("Pickup");
        std::vector<game::Chip*> chips;
        // The template is dereferenced, so each colour number passed in must have one in the
        // prefabs.
        for (int c : colors)
            chips.push_back(world.instantiate(*prefabs->Template_For(Chip_Color(c)), &root).getComponent<game::Chip>());
        // One event carries the whole stack, while single chips raise one event each.
        if (stack)
            hub->ChipStackPickedInRunner(chips);
        else
            for (auto* c : chips) hub->ChipPickedInRunner(c);
        // Chips still under this root go with it, so the column can't rely on them after the
        // event.
        world.destroy(&root);
    }
    std::vector<int> column() const {
        std::vector<int> out;
        // A chip reference that has died reads as -1, so it shows up in a comparison instead of
        // being followed.
        for (auto& c : trail->chips) out.push_back(c ? game::toInt(c->getComponent<game::Chip>()->Chip_Color) : -1);
        return out;
    }
    std::vector<size_t> records() const {
        std::vector<size_t> out;
        for (auto& r : trail->Chips_Array) out.push_back(r.size());
        return out;
    }
};

// The single chip joins the column without a record: four chips, but one record of three. No frame
// runs after the pickups, so the heights checked are where the chips start, 2, 2.1, 2.2 and 2.3,
// not where easing took them.
TEST(ChipsFollower, PickupsPileUpOneGapApartAndOnlyStacksAreRecorded) {
    Trail f;
    f.pick({5}, false);
    f.pick({1, 1, 2});
    ASSERT_EQ(f.column(), (std::vector<int>{5, 1, 1, 2}));
    EXPECT_EQ(f.records(), std::vector<size_t>{3});
    EXPECT_EQ(f.trail->Chips_Array[0], (std::vector<Chip_Color>{Chip_Color::Red, Chip_Color::Red, Chip_Color::Blue}));
    for (size_t i = 0; i < 4; ++i) {
        const glm::vec3 p = f.trail->chips[i]->transform().position();
        EXPECT_NEAR(p.y, 2 + 0.1f * float(i), 1e-5f) << "chip " << i << " starts on its slot";
        EXPECT_EQ(f.trail->chips[i]->parent(), f.parent);
    }
}

// A hurdle below takes the first record and removes that many chips from the bottom; one above
// does the same with the last record and the top. Only the count matters, not whose chips they
// are: with 7 picked singly and then a stack of five, the record says 5, so 7 and the four 3s go
// and 4 stays. Without a record nothing is removed.
TEST(ChipsFollower, HurdlesKnockWholeStackCountsOffTheBottomOrTheTop) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> picks;  // a single entry is a single chip
        std::vector<char> hurdles;            // 'b' below, 'a' above
        std::vector<int> left;
        std::vector<size_t> records;
    } cases[] = {
        {"below, twice", {{1, 1, 1, 1}, {2, 2, 2}}, {'b'}, {2, 2, 2}, {3}},
        {"below, twice more", {{1, 1, 1, 1}, {2, 2, 2}}, {'b', 'b'}, {}, {}},
        {"above", {{1, 1, 1, 1}, {2, 2, 2}}, {'a'}, {1, 1, 1, 1}, {4}},
        {"single chip first", {{7}, {3, 3, 3, 3, 4}}, {'b'}, {4}, {}},
        {"no stack, only chips", {{7}, {8}}, {'b', 'a'}, {7, 8}, {}},
    };
    for (const auto& c : cases) {
        Trail f;
        for (const auto& p : c.picks) f.pick(p, p.size() > 1);
        for (char hurdle : c.hurdles) hurdle == 'b' ? f.hub->HurdleCollisionBelow() : f.hub->HurdleCollisionAbove();
        EXPECT_EQ(f.column(), c.left) << c.name;
        EXPECT_EQ(f.records(), c.records) << c.name;
        // The lists are right at once, but the objects are counted only after a frame, when their
        // destruction has gone through.
        f.world.runFrames(1);
        EXPECT_EQ(f.parent->children().size(), c.left.size()) << c.name << ": knocked-off chips are destroyed";
    }
}

TEST(ChipsFollower, RatesFallPerSlotDownToTheFloor) {
    Trail f;
    f.trail->baseMoveSpeed = 5;
    f.trail->MinMoveSpeed = 2;
    f.trail->speedSubtraction = 0.5f;
    // Each slot loses 0.5: slot 6 gives 5 - 6 x 0.5 = 2, and slot 7 would give 1.5 but is held at
    // the minimum of 2.
    const float expected[] = {5, 4.5f, 4, 3.5f, 3, 2.5f, 2, 2, 2};
    for (size_t i = 0; i < std::size(expected); ++i) EXPECT_FLOAT_EQ(f.trail->Rate_Of(i), expected[i]) << i;
}

// The share of the remaining way covered in a frame is rate times frame time, limited to the whole
// way. The first frame goes 1 + 0.2 x (3 - 1) = 1.4. In the second the share would be 2 x 0.6 =
// 1.2, and without the limit the chip would overshoot to 3.32.
TEST(ChipsFollower, ChipsEaseTowardTheirSlotsAndALongFrameSnaps) {
    Trail f;
    f.pick({1, 2});
    f.target->transform().setPosition({3, 2, 3});  // the runner stepped 2 to the side
    f.world.runFrames(1, 0.1);
    // rate 2: a fifth of the way in a tenth of a second
    EXPECT_NEAR(f.trail->chips[0]->transform().position().x, 1.4f, 1e-4f);
    EXPECT_NEAR(f.trail->chips[1]->transform().position().x, 1.4f, 1e-4f);
    f.world.runFrames(1, 0.6);  // longer than 1 / rate
    for (size_t i = 0; i < 2; ++i) {
        const glm::vec3 p = f.trail->chips[i]->transform().position();
        EXPECT_NEAR(p.x, 3, 1e-5f) << i;
        EXPECT_NEAR(p.y, 2 + 0.1f * float(i), 1e-5f) << i;
    }
}

TEST(ChipsFollower, FrozenAfterTheFinishAndEmptyAfterHome) {
    Trail f;
    f.pick({1, 2, 3});
    f.hub->RunnerCompleted();
    // Eight units to the side, so any following during the next ten frames would be plain to see.
    f.target->transform().setPosition({9, 2, 3});
    f.world.runFrames(10);
    EXPECT_NEAR(f.trail->chips[0]->transform().position().x, 1, 1e-5f) << "the column stands still";

    f.hub->Home();
    // Both lists are empty as soon as the event returns; the chip objects are checked after the
    // next frame.
    EXPECT_TRUE(f.trail->chips.empty());
    EXPECT_TRUE(f.trail->Chips_Array.empty());
    f.world.runFrames(1);
    EXPECT_TRUE(f.parent->children().empty());

    // The same trail starts a second run, so neither the freeze nor old records may carry over.
    f.hub->RunnerStarted();
    f.pick({4});
    EXPECT_EQ(f.column(), std::vector<int>{4});
    EXPECT_EQ(f.records(), std::vector<size_t>{1});
    f.world.runFrames(1, 1.0);
    EXPECT_NEAR(f.trail->chips[0]->transform().position().x, 9, 1e-5f) << "a new run follows again";
}

}  // namespace
