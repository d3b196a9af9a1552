// The offering's runner side: collected stacks recorded as set texts, dropped at hurdles, and
// offered three at a time once the board is back.
#include <gtest/gtest.h>

#include "platform/store/KeyValueStore.h"
#include "tests/input/OfferingFixture.h"

namespace {

using game::Chip_Color;
using input_testing::OfferingFixture;
using input_testing::Row_Layout;

// Works without the input side: stacks are picked up and placed by calling the hub directly. The
// fixture starts with three stacks already on offer. A test calls RunnerHome first, then pick for
// each stack, then Home to have the collected sets offered.
struct RunnerStacks : OfferingFixture {
    RunnerStacks() : OfferingFixture(Row_Layout(), {.withInput = false}) {}

    // Raises a pickup of a stack of these colours, as a track's stack would.
    void pick(const std::vector<int>& colors) {
        pf::World::BuildScope scope(world);
        auto& root = world.createObject("Picked");
        std::vector<game::Chip*> chips;
        for (int c : colors)
            chips.push_back(world.instantiate(*prefabs->Template_For(Chip_Color(c)), &root).getComponent<game::Chip>());
        hub->ChipStackPickedInRunner(chips);
        // The picked chips are gone as soon as the call returns, so the collected sets can only
        // survive as the text recorded during it.
        world.destroy(&root);
    }
    // Places every stack on offer now (not those that follow).
    void placeAll() {
        // Gathered before any is placed, because placing the last one can bring the next offering,
        // and a loop over the live slots could then place those stacks as well.
        std::vector<game::Chip_Stack*> now;
        for (int slot = 0; slot < 3; ++slot)
            if (auto* s = offered(slot)) now.push_back(s);
        for (size_t k = 0; k < now.size(); ++k) {
            // The hub is told while the stack still exists; it is destroyed only afterwards. The
            // k-th stack goes to tile k, so no two share a tile.
            hub->ChipsPlaced_On_GridCell(now[k], tiles[k]);
            world.destroy(&now[k]->gameObject());
        }
        world.runFrames(1);
    }
    std::vector<int> colors(int slot) const {
        std::vector<int> out;
        for (auto c : offeredColors(slot)) out.push_back(game::toInt(c));
        return out;
    }
};

TEST(RunnerStacks, PickedStacksAreRecordedAsColourNumbersBottomFirst) {
    RunnerStacks f;
    f.hub->RunnerHome();
    f.pick({1, 1, 2});
    f.pick({4, 4, 4});
    f.pick({10});
    EXPECT_EQ(f.gen->Chips_Sets, (std::vector<std::string>{"1,1,2", "4,4,4", "10"}));
}

// With 1, 2 and 3 collected in that order, a hurdle below leaves 2 and 3, and one above leaves 1
// and 2. The first call in each case hits an empty list and must do nothing.
TEST(RunnerStacks, HurdlesDropTheOldestFromBelowAndTheNewestFromAbove) {
    struct Case {
        const char* name;
        void (game::Game_Controller::*hurdle)();
        std::vector<std::string> left;
    } cases[] = {
        {"below", &game::Game_Controller::HurdleCollisionBelow, {"2", "3"}},
        {"above", &game::Game_Controller::HurdleCollisionAbove, {"1", "2"}},
    };
    for (const auto& c : cases) {
        RunnerStacks f;
        f.hub->RunnerHome();
        (f.hub->*c.hurdle)();  // nothing collected yet: nothing to drop
        f.pick({1});
        f.pick({2});
        f.pick({3});
        (f.hub->*c.hurdle)();
        EXPECT_EQ(f.gen->Chips_Sets, c.left) << c.name;
    }
}

TEST(RunnerStacks, OpeningTheRunnerDestroysWhatIsOfferedAndForgetsWaitingSets) {
    RunnerStacks f;
    // Refs are kept instead of raw pointers because a Ref tests false once its object is
    // destroyed.
    std::vector<pf::Ref<pf::Object>> offered;
    for (int slot = 0; slot < 3; ++slot) offered.push_back(f.offered(slot)->gameObject().ref());
    f.gen->Chips_Sets = {"1,2"};
    f.hub->RunnerHome();
    for (auto& o : offered) EXPECT_FALSE(o);
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(f.offered(slot), nullptr);
    EXPECT_TRUE(f.gen->Chips_Sets.empty());
}

// Sets 1 to 3 are offered and 4 and 5 wait. Placing three brings 4 and 5 with the third slot
// empty, and placing those two brings a random set. Only that last step raises the spawn counter.
TEST(RunnerStacks, FiveSetsAreOfferedThreeThenTwoThenRandomSetsResume) {
    RunnerStacks f;
    f.hub->RunnerHome();
    for (int c = 1; c <= 5; ++c) f.pick({c, c});
    const int spawned = f.gen->TotalNumberOfTimesTheChipsHasBeenSpawned;
    // Drops the sounds made so far, so that the one StackCreated found below belongs to Home.
    f.recording().clear();
    f.hub->Home();
    EXPECT_EQ(f.soundTimes("StackCreated").size(), 1u);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(f.colors(slot), (std::vector<int>{slot + 1, slot + 1})) << "slot " << slot;
    EXPECT_EQ(f.gen->Chips_Sets, (std::vector<std::string>{"4,4", "5,5"}));
    EXPECT_EQ(f.holder->transform().localPosition().x, 0.0f) << "runner stacks do not slide in";

    f.placeAll();
    EXPECT_EQ(f.colors(0), (std::vector<int>{4, 4}));
    EXPECT_EQ(f.colors(1), (std::vector<int>{5, 5}));
    EXPECT_EQ(f.offered(2), nullptr);
    EXPECT_TRUE(f.gen->Chips_Sets.empty());
    EXPECT_EQ(f.gen->TotalNumberOfTimesTheChipsHasBeenSpawned, spawned) << "not counted as spawned sets";

    f.placeAll();
    EXPECT_EQ(f.gen->TotalNumberOfTimesTheChipsHasBeenSpawned, spawned + 1) << "a random set follows";
    // Random stacks have five chips with this fixture's data, which tells them apart from the
    // two-chip picked ones.
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(f.offeredColors(slot).size(), 5u);
}

// The boundary case: exactly three sets fill the slots and none is left waiting.
TEST(RunnerStacks, ThreeSetsEmptyTheListAtOnce) {
    RunnerStacks f;
    f.hub->RunnerHome();
    for (int c = 1; c <= 3; ++c) f.pick({c});
    f.hub->Home();
    EXPECT_TRUE(f.gen->Chips_Sets.empty());
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(f.colors(slot), std::vector<int>{slot + 1});
}

// One set and three sets go through different branches, and both must space the chips alike. With
// a gap of 0.25 the sixth chip stands at 5 x 0.25 = 1.25.
TEST(RunnerStacks, ASixChipStackStandsAtOneGapPerChipInEitherBranch) {
    for (int sets : {1, 3}) {
        RunnerStacks f;
        f.offerData->Chips_Gap = 0.25f;
        f.hub->RunnerHome();
        for (int k = 0; k < sets; ++k) f.pick({1, 2, 3, 4, 5, 6});
        f.hub->Home();
        auto* s = f.offered(0);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->chip_stack.size(), 6u);
        for (size_t j = 0; j < 6; ++j)
            EXPECT_FLOAT_EQ(s->chip_stack[j]->transform().localPosition().y, 0.25f * float(j))
                << sets << " sets, chip " << j;
    }
}

// A single bad number drops the whole set: "2,11" is not offered as a lone 2. The first offering
// takes the first three entries, and the two bad ones leave their slots empty instead of pulling
// later sets forward.
TEST(RunnerStacks, ASetThatNamesNoChipTemplateIsLeftOutWithAnError) {
    RunnerStacks f;
    f.hub->RunnerHome();
    f.gen->Chips_Sets = {"1,2", "0", "2,11", "3,x", ",", "", "4"};
    f.hub->Home();
    EXPECT_EQ(f.colors(0), (std::vector<int>{1, 2}));
    EXPECT_EQ(f.offered(1), nullptr);
    EXPECT_EQ(f.offered(2), nullptr);
    EXPECT_EQ(f.world.log().count("Chip_Stack_Generator: the runner set \"0\" names a colour with no chip "
                                  "template; it is left out"),
              1u);
    EXPECT_EQ(f.world.log().count("Chip_Stack_Generator: the runner set \"2,11\" names a colour with no chip "
                                  "template; it is left out"),
              1u);

    // The next three are all unreadable: the offering must not be left empty, since nothing
    // placed would ever refill it. The set after them is offered instead.
    f.placeAll();
    EXPECT_EQ(f.colors(0), std::vector<int>{4});
    EXPECT_TRUE(f.gen->Chips_Sets.empty());
}

// Here no readable set is left to fall back on, so a random one fills all three slots and the
// spawn counter rises by one.
TEST(RunnerStacks, OnlyUnreadableSetsFallBackToARandomSet) {
    RunnerStacks f;
    f.hub->RunnerHome();
    f.gen->Chips_Sets = {"99"};
    const int spawned = f.gen->TotalNumberOfTimesTheChipsHasBeenSpawned;
    f.hub->Home();
    EXPECT_EQ(f.gen->TotalNumberOfTimesTheChipsHasBeenSpawned, spawned + 1);
    for (int slot = 0; slot < 3; ++slot) EXPECT_NE(f.offered(slot), nullptr);
}

// The call takes the store as an argument, so a bare MemoryStore is enough. The level key is there
// to show that nothing else is erased.
TEST(RunnerStacks, QuittingForgetsTheOldRunnerKeyOnly) {
    pf::MemoryStore store;
    store.setString("_ChipsFromRunner", "1,2");
    store.setInt("CurrentLevel", 4);
    game::Chip_Stack_Generator::Forget_Runner_Key(store);
    EXPECT_FALSE(store.hasKey("_ChipsFromRunner"));
    EXPECT_EQ(store.getInt("CurrentLevel", 0), 4);
}

}  // namespace
