/*
 * Tests how random stacks are built, renewed and replaced in the three offered slots. Each fixture
 * has already made one set at start-up, so the spawn counter begins at 1 and a set's index t is
 * the counter minus one. A test then renews the offering directly, or acts out placements by
 * announcing a stack through the hub and destroying it afterwards. Where colours are drawn at
 * random, a stack is judged by whether the drawing rules could have produced it. Tuned settings
 * are written after the fixture exists, so they act on later sets and not on the first.
 */
#include <gtest/gtest.h>

#include <limits>

#include <algorithm>
#include <set>

#include "tests/input/OfferingFixture.h"

namespace {

using game::Chip_Color;
using game::PP;
using input_testing::OfferingFixture;
using input_testing::Row_Layout;

// Whether a stack (bottom first) can be read as r1 chips of c1, r2 of c2 and the rest of c3
// with r1 in 0..3, r2 in 0..2, c1 != c2, every colour below `colors` (template entries) -
// except the middle colour, which must be `census` when one is given.
bool Explainable(const std::vector<Chip_Color>& s, int colors, int census = -1) {
    if (s.size() != 5) return false;
    auto inRange = [&](Chip_Color c) {
        return game::templateIndex(c) >= 0 && game::templateIndex(c) < colors;
    };
    // Tries all 4 x 3 = 12 splits, because equal neighbouring chips can hide where one run ends
    // and the next begins. With r1 = 2 and r2 = 1, chips 0 and 1 form the first run, chip 2 the
    // middle one and chips 3 and 4 the last.
    for (int r1 = 0; r1 <= 3; ++r1)
        for (int r2 = 0; r2 <= 2; ++r2) {
            bool ok = true;
            std::set<Chip_Color> run[3];
            for (int j = 0; j < 5; ++j) run[j < r1 ? 0 : j < r1 + r2 ? 1 : 2].insert(s[size_t(j)]);
            // A set drops duplicates, so a run of one colour has size 1 and an unused run size 0.
            // Size 2 or more means that this split cuts across a colour change.
            for (auto& r : run) ok = ok && r.size() <= 1;
            if (!ok) continue;
            for (int k : {0, 2})
                for (auto c : run[k]) ok = ok && inRange(c);
            // An empty middle run passes without looking at `census`, so a stack drawn with r2 = 0
            // is accepted on a census set too. Proof that the census colour really appears needs a
            // separate check.
            for (auto c : run[1]) ok = ok && (census >= 0 ? game::templateIndex(c) == census : inRange(c));
            // Equal colours are refused only when both runs hold chips. Four Red chips under one
            // Blue therefore fail: 3 + 1 and 2 + 2 both put Red in the first two runs, and the
            // other splits mix Red and Blue in one run.
            if (ok && !run[0].empty() && !run[1].empty() && census < 0)
                ok = *run[0].begin() != *run[1].begin();
            if (ok) return true;
        }
    return false;
}

// A board with one occupied tile (top colour Black, beyond the early levels' colours) next to
// free tiles, so the census always has exactly Black to give.
std::string Black_Board() {
    // The occupied tile has index 2, so a test that places stacks on this board has to skip that
    // index.
    return Row_Layout({"", "", R"({"q": 0, "r": 0, "Starting_Chips": [10]})"});
}

TEST(ChipStackGenerator, OffersFiveChipStacksInTheRunLimitsWithTheLevelsColours) {
    struct Case {
        int level;
        int colors;
    };
    // The expected counts fit 4 + level / 4 in whole numbers, capped at 10. Levels 4 and 7 both
    // give 5, level 24 gives 4 + 6 = 10, and level 90 would give 26 without the cap.
    for (Case c : {Case{0, 4}, Case{3, 4}, Case{4, 5}, Case{7, 5}, Case{8, 6}, Case{24, 10}, Case{90, 10}}) {
        SCOPED_TRACE(c.level);
        OfferingFixture f(Row_Layout(), {.level = c.level, .withInput = false});
        EXPECT_EQ(f.gen->Colors_In_Play(), c.colors);
        std::set<Chip_Color> seen;
        // The first pass reads the start-up set and each later pass the renewal before it. Forty
        // sets make 120 stacks, enough draws to expect even ten colours to turn up in `seen`.
        for (int set = 0; set < 40; ++set) {
            for (int slot = 0; slot < 3; ++slot) {
                auto s = f.offeredColors(slot);
                EXPECT_TRUE(Explainable(s, c.colors)) << "set " << set << " slot " << slot;
                seen.insert(s.begin(), s.end());
                // Chip j sits Chips_Gap * j above the stack root.
                const auto& chips = f.offered(slot)->chip_stack;
                for (size_t j = 0; j < chips.size(); ++j)
                    EXPECT_FLOAT_EQ(chips[j]->transform().localPosition().y,
                                    f.offerData->Chips_Gap * float(j));
            }
            f.gen->Renew_Stacks();
        }
        EXPECT_EQ(int(seen.size()), c.colors) << "every colour in play turns up";
    }
}

TEST(ChipStackGenerator, TheCensusColourTakesTheMiddleRunOnEveryIntervalthSetAfterTheSecond) {
    struct Case {
        int interval;
        std::set<int> censusSets;  // t of the sets (0-based build count) that use the census
    };
    // Interval 1 starts at t = 2 because sets 0 and 1 are left out even when the interval divides
    // them. Interval 0 means no census, and it must not reach a division. Interval -3 picks the
    // same sets as 3, since t % -3 is zero for the same t.
    for (const Case& c : {Case{3, {3, 6, 9}}, Case{2, {2, 4, 6, 8}}, Case{1, {2, 3, 4, 5, 6, 7, 8, 9}},
                          Case{0, {}}, Case{-3, {3, 6, 9}}}) {
        SCOPED_TRACE(c.interval);
        OfferingFixture f(Black_Board(), {.withInput = false});
        PP::TreisInterval_ForgridOpenTopChips(c.interval);
        // The first set was built at start-up with the stored interval (3): t = 0 never uses it.
        bool blackSeen = false;
        for (int t = 1; t < 10; ++t) {
            f.gen->Renew_Stacks();
            // Stops the test if t and the generator's own count drift apart, because the
            // expectations below choose census sets by t. The added 1 is the start-up set.
            ASSERT_EQ(f.gen->TotalNumberOfTimesTheChipsHasBeenSpawned, t + 1);
            for (int slot = 0; slot < 3; ++slot) {
                auto s = f.offeredColors(slot);
                const bool census = c.censusSets.count(t) != 0;
                // Black lies outside the four colours in play, so on an ordinary set it fails the
                // check wherever it sits. On a census set it is accepted in the middle run only.
                EXPECT_TRUE(census ? Explainable(s, 4, game::templateIndex(Chip_Color::Black))
                                   : Explainable(s, 4))
                    << "set t=" << t << " slot " << slot;
                blackSeen = blackSeen || std::count(s.begin(), s.end(), Chip_Color::Black) > 0;
            }
        }
        // Closes the gap left by stacks without a middle run: Black must come up at least once if
        // there are census sets, and not at all if there are none.
        EXPECT_EQ(blackSeen, !c.censusSets.empty());
    }
}

TEST(ChipStackGenerator, ANewSetBuiltByPlacementCountsForTheCensusLikeARenewal) {
    OfferingFixture f(Black_Board(), {.withInput = false});  // set t=0 built at start
    // Placing all three builds t=1; two renewals build t=2 and t=3, the census set.
    for (int slot : {0, 1, 3}) {
        // The loop values are tile indices. 0 and 1 serve as slots as well, while 3 stands for
        // slot 2, because tile 2 is occupied.
        auto* s = f.offered(slot == 3 ? 2 : slot);
        // `s` is fetched before the announcement, so the destroy below removes the placed stack
        // even if the slot has been refilled by then.
        f.hub->ChipsPlaced_On_GridCell(s, f.tiles[size_t(slot)]);
        f.world.destroy(&s->gameObject());
    }
    EXPECT_EQ(f.gen->TotalNumberOfTimesTheChipsHasBeenSpawned, 2);
    f.gen->Renew_Stacks();
    for (int slot = 0; slot < 3; ++slot) EXPECT_TRUE(Explainable(f.offeredColors(slot), 4));
    f.gen->Renew_Stacks();
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_TRUE(Explainable(f.offeredColors(slot), 4, game::templateIndex(Chip_Color::Black)));
}

TEST(ChipStackGenerator, WithoutAnOpenTopColourTheMiddleColourStaysAsDrawn) {
    // Every tile free: the census has nothing to give on its sets.
    OfferingFixture f(Row_Layout(), {.withInput = false});
    // The range takes in t = 3 and t = 6, the census sets at the stored interval of 3. An empty
    // census must leave an ordinary stack there.
    for (int t = 1; t < 7; ++t) {
        f.gen->Renew_Stacks();
        for (int slot = 0; slot < 3; ++slot) EXPECT_TRUE(Explainable(f.offeredColors(slot), 4)) << t;
    }
}

TEST(ChipStackGenerator, TunedColourCountsBelowTwoStillBuildFullStacks) {
    struct Case {
        int starting, interval, level, colors;
    };
    // Interval 0 adds no colours, so 1 stays 1 at level 9. 1 + 3 / 4 is also 1, -3 is raised to 0,
    // and 1 + 5 / -1 = -4 ends at 0 as well.
    for (Case c :
         {Case{1, 0, 9, 1}, Case{1, 4, 3, 1}, Case{0, 0, 0, 0}, Case{-3, 4, 0, 0}, Case{1, -1, 5, 0}}) {
        SCOPED_TRACE(testing::Message() << c.starting << " " << c.interval << " " << c.level);
        OfferingFixture f(Row_Layout(), {.withInput = false});
        PP::SpawnMode_Level_StartingChips(c.starting);
        PP::LevelsIntervalForNewChip(c.interval);
        PP::CurrentLevel(c.level);
        EXPECT_EQ(f.gen->Colors_In_Play(), c.colors);
        f.gen->Renew_Stacks();  // returns: no endless search for a second colour
        // Red is the result for one colour in play and also for none, so a count of 0 still has to
        // yield five chips.
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(f.offeredColors(slot), std::vector<Chip_Color>(5, Chip_Color::Red));
    }
}

TEST(ChipStackGenerator, TunedValuesAtTheEndsOfTheRangeDoNotWrap) {
    constexpr int Max = std::numeric_limits<int32_t>::max(), Min = std::numeric_limits<int32_t>::min();
    struct Case {
        int starting, interval, level, colors;
    };
    // These sums leave the 32-bit range. Max + Max / 1 would wrap to -2 instead of reaching the
    // cap of 10, and Min / -1 is 2147483648, one more than an int32_t can hold. Max / Max adds
    // just one colour, hence 5.
    for (Case c : {Case{Max, 4, 0, 10}, Case{Max, 1, Max, 10}, Case{4, Max, Max, 5}, Case{4, -1, Min, 10},
                   Case{Min, 1, Min, 0}}) {
        SCOPED_TRACE(testing::Message() << c.starting << " " << c.interval << " " << c.level);
        OfferingFixture f(Row_Layout(), {.withInput = false});
        PP::SpawnMode_Level_StartingChips(c.starting);
        PP::LevelsIntervalForNewChip(c.interval);
        PP::CurrentLevel(c.level);
        EXPECT_EQ(f.gen->Colors_In_Play(), c.colors);
    }
}

TEST(ChipStackGenerator, NoChipTemplatesOffersEmptyStacksAndSaysWhy) {
    OfferingFixture f(Row_Layout(), {.withInput = false});
    f.gen->Chips_Prefabs = std::make_shared<game::Chips_Prefabs>();
    // Cleared after the normal start-up, so the message looked for below can only stem from the
    // renewal.
    f.world.log().clear();
    f.gen->Renew_Stacks();
    for (int slot = 0; slot < 3; ++slot) EXPECT_TRUE(f.offeredColors(slot).empty());
    EXPECT_TRUE(f.world.log().contains(
        "Chip_Stack_Generator: no chip template at entry 0 of Chips_Prefabs; the chip is left out"));
}

TEST(ChipStackGenerator, PlacingTheThirdStackBuildsTheNextSetOrShowsTheSpawnPanel) {
    for (bool autoSpawn : {true, false}) {
        SCOPED_TRACE(autoSpawn);
        OfferingFixture f(Row_Layout(), {.autoSpawn = autoSpawn, .withInput = false});
        // `panel` keeps the whole sequence of shows and hides, so comparing the full vector also
        // catches a superfluous switch.
        EXPECT_EQ(f.panel, std::vector<bool>{false}) << "hidden after start-up";
        EXPECT_EQ(f.gen->TotalNumberOfTimesTheChipsHasBeenSpawned, 1);
        auto place = [&](int slot, int tile) {
            auto* s = f.offered(slot);
            f.hub->ChipsPlaced_On_GridCell(s, f.tiles[size_t(tile)]);
            f.world.destroy(&s->gameObject());
        };
        place(0, 0);
        place(1, 1);
        EXPECT_EQ(f.offered(0), nullptr);
        EXPECT_EQ(f.offered(1), nullptr);
        EXPECT_NE(f.offered(2), nullptr);
        EXPECT_EQ(f.gen->TotalNumberOfTimesTheChipsHasBeenSpawned, 1) << "nothing built before the last one";
        // The start-up set has left no entry here, so the single sound expected after the third
        // placement belongs to the new set.
        EXPECT_TRUE(f.soundTimes("StackCreated").empty());
        place(2, 3);
        if (autoSpawn) {
            // The panel appears when the offering runs empty and is hidden again by the build that
            // follows at once.
            EXPECT_EQ(f.panel, (std::vector<bool>{false, true, false}));
            EXPECT_EQ(f.gen->TotalNumberOfTimesTheChipsHasBeenSpawned, 2);
            for (int slot = 0; slot < 3; ++slot) EXPECT_NE(f.offered(slot), nullptr);
            EXPECT_EQ(f.soundTimes("StackCreated").size(), 1u);
        } else {
            EXPECT_EQ(f.panel, (std::vector<bool>{false, true}));
            EXPECT_EQ(f.gen->TotalNumberOfTimesTheChipsHasBeenSpawned, 1);
            for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(f.offered(slot), nullptr);
            f.gen->Generate_Random_ChipStack();  // the panel's button
            EXPECT_EQ(f.gen->TotalNumberOfTimesTheChipsHasBeenSpawned, 2);
            for (int slot = 0; slot < 3; ++slot) EXPECT_NE(f.offered(slot), nullptr);
        }
    }
}

TEST(ChipStackGenerator, ANewSetSlidesInFromTheRightOverOneSecond) {
    OfferingFixture f(Row_Layout(), {.withInput = false});
    EXPECT_FLOAT_EQ(f.holder->transform().localPosition().x, 0.0f);
    f.gen->Renew_Stacks();
    EXPECT_FLOAT_EQ(f.holder->transform().localPosition().x, 1.0f);
    f.world.runFor(0.5);
    const float mid = f.holder->transform().position().x;
    // Strict bounds at half time prove that the holder is moving without tying the test to an
    // easing curve.
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 1.0f);
    // 0.5 + 0.55 = 1.05 seconds, slightly more than the slide takes, so frame steps cannot leave
    // it short of the end.
    f.world.runFor(0.55);
    EXPECT_NEAR(f.holder->transform().position().x, 0.0f, 1e-5f);
}

TEST(ChipStackGenerator, AskingForASetWhileAStackIsOfferedDoesNothing) {
    OfferingFixture f(Row_Layout(), {.withInput = false});
    auto* s = f.offered(1);
    f.hub->ChipsPlaced_On_GridCell(s, f.tiles[0]);
    f.world.destroy(&s->gameObject());
    // Comparing this pointer later shows that the stack in slot 0 was kept, not rebuilt in place.
    auto* kept = f.offered(0);
    f.gen->Generate_Random_ChipStack();
    f.gen->CheckForChips();
    EXPECT_EQ(f.gen->TotalNumberOfTimesTheChipsHasBeenSpawned, 1);
    EXPECT_TRUE(f.soundTimes("StackCreated").empty());
    EXPECT_EQ(f.offered(0), kept);
    EXPECT_EQ(f.offered(1), nullptr);
    EXPECT_FLOAT_EQ(f.holder->transform().localPosition().x, 0.0f) << "no slide";
}

TEST(ChipStackGenerator, RenewingWithOneStackLeftReplacesItWithAFullSet) {
    OfferingFixture f(Row_Layout(), {.withInput = false});
    for (int slot : {0, 1}) {
        auto* s = f.offered(slot);
        f.hub->ChipsPlaced_On_GridCell(s, f.tiles[size_t(slot)]);
        f.world.destroy(&s->gameObject());
    }
    // A Ref can still be tested after its object is gone, which a raw pointer does not allow, so
    // it is taken before the renewal.
    pf::Ref<pf::Object> last = f.offered(2)->gameObject().ref();
    f.gen->Renew_Stacks();
    EXPECT_FALSE(last) << "the old stack is destroyed";
    for (int slot = 0; slot < 3; ++slot) {
        ASSERT_NE(f.offered(slot), nullptr);
        EXPECT_EQ(f.offered(slot)->gameObject().parent(), f.anchors[size_t(slot)]);
    }
    EXPECT_EQ(f.gen->TotalNumberOfTimesTheChipsHasBeenSpawned, 2);
    EXPECT_EQ(f.panel.back(), false);
}

}  // namespace

namespace {

// Once a stack collected in the runner waits, the level side builds no random set: it hands the
// empty offering to the runner side (and never while a stack is still offered).
TEST(ChipStackGenerator, AWaitingRunnerSetTakesTheEmptyOfferingOverFromTheLevelSide) {
    OfferingFixture f(Row_Layout(), {.withInput = false});
    auto place = [&](int slot, int tile) {
        auto* s = f.offered(slot);
        f.hub->ChipsPlaced_On_GridCell(s, f.tiles[size_t(tile)]);
        f.world.destroy(&s->gameObject());
    };
    // One string describes one stack, bottom first: "2,2,5" arrives in slot 0 as Blue, Blue, Green
    // and leaves the list once used.
    f.gen->Chips_Sets = {"2,2,5"};
    place(0, 0);
    place(1, 1);
    f.gen->Generate_Runner_ChipStack();
    EXPECT_TRUE(f.soundTimes("StackCreated").empty()) << "a stack is still offered";
    place(2, 3);
    EXPECT_EQ(f.gen->TotalNumberOfTimesTheChipsHasBeenSpawned, 1) << "no random set";
    EXPECT_EQ(f.panel, std::vector<bool>{false}) << "the spawn-chips panel stays hidden";
    EXPECT_EQ(f.soundTimes("StackCreated").size(), 1u) << "the runner side took the empty offering";
    EXPECT_EQ(f.offeredColors(0), (std::vector<Chip_Color>{Chip_Color::Blue, Chip_Color::Blue, Chip_Color::Green}));
    EXPECT_TRUE(f.gen->Chips_Sets.empty());

    // With nothing waiting the level side is back.
    place(0, 4);
    // The runner set filled slot 0 alone, so that single placement emptied the offering and
    // brought on a random set.
    EXPECT_EQ(f.gen->TotalNumberOfTimesTheChipsHasBeenSpawned, 2);

    // Coming home while stacks are still offered: the panel hides and the waiting set keeps
    // its turn until the offering is empty.
    f.gen->Chips_Sets = {"1"};
    // Forgets the earlier switches, so the check below sees only what coming home does to the
    // panel.
    f.panel.clear();
    f.hub->Home();
    EXPECT_EQ(f.gen->TotalNumberOfTimesTheChipsHasBeenSpawned, 2);
    EXPECT_EQ(f.panel, std::vector<bool>{false});
    EXPECT_EQ(f.gen->Chips_Sets, std::vector<std::string>{"1"});
    for (int slot = 0; slot < 3; ++slot) EXPECT_NE(f.offered(slot), nullptr);
}

}  // namespace
