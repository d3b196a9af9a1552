#include <gtest/gtest.h>

#include <optional>

#include "tests/meta/TreeFixture.h"

using meta_testing::Tree_Screen;

namespace {

constexpr double kFirstCheck = game::Fruit_Tree::Enable_Delay + game::Fruit_Tree::Check_Interval + 0.05;

std::string At(int64_t secondsFromStart) {
    return pf::formatDateTime(pf::addSeconds(Tree_Screen::Start, secondsFromStart));
}

TEST(FruitTreeTimer, RipensAfterMoreThanTheHarvestTimeAndCountsDownTheRest) {
    struct Case {
        const char* name;
        std::optional<int64_t> storedAgo;  // empty: nothing stored yet
        int32_t minutes;
        bool ready;
        const char* countdown;
    } cases[] = {
        {"first sight starts a full ripening", std::nullopt, 60, false, "01:00:00"},
        {"exactly the harvest time is not enough", 3600, 60, false, "00:00:00"},
        {"one second more is", 3601, 60, true, ""},
        {"one second gone", 1, 60, false, "00:59:59"},
        {"whole days are not shown", 0, 1500, false, "01:00:00"},
        {"a clock set back shows more than the harvest time", -3600, 60, false, "02:00:00"},
    };
    for (const auto& c : cases) {
        Tree_Screen s;
        game::PP::DefaultTreeHarvestTimeInMinutes(c.minutes);
        if (c.storedAgo) s.h.store->setString("0_0", At(-*c.storedAgo));
        s.finish(0, 1);
        s.h.run(kFirstCheck);
        auto& tree = s.tree(0, 0);
        EXPECT_EQ(tree.treeID, "0_0") << c.name;
        EXPECT_EQ(tree.IsReadyForHarvest, c.ready) << c.name;
        EXPECT_EQ(s.applesShown(0, 0), c.ready ? 5 : 0) << c.name;
        EXPECT_EQ(tree.Canvas_Time->activeSelf(), !c.ready) << c.name;
        if (!c.ready) {
            EXPECT_EQ(tree.Countdown(), c.countdown) << c.name;
        }
        EXPECT_EQ(s.stored("0_0"), At(c.storedAgo ? -*c.storedAgo : 0)) << c.name;
    }
}

TEST(FruitTreeTimer, CountdownFollowsTheClockAndTheTreeRipensWhenItRunsOut) {
    Tree_Screen s;
    s.finish(0, 1);
    s.h.run(kFirstCheck);
    auto& tree = s.tree(0, 0);
    s.clock->advance(25 * 60 + 3);
    s.h.run(0.5);
    EXPECT_EQ(tree.Countdown(), "00:34:57");
    s.clock->advance(35 * 60);
    s.h.run(0.5);
    EXPECT_TRUE(tree.IsReadyForHarvest);
    EXPECT_EQ(s.applesShown(0, 0), 5);
    EXPECT_FALSE(tree.Canvas_Time->activeSelf());
    // Ripe, it stops checking: a clock set back now does not unripen it.
    s.clock->advance(-7200);
    s.h.run(2);
    EXPECT_TRUE(tree.IsReadyForHarvest);
}

TEST(FruitTreeTimer, TreeIdNamesIslandAndHouseAndOnlyMeshesNamedAppleAreApples) {
    Tree_Screen::Setup setup;
    setup.prices = {{1, 1, 1}, {1, 1, 1}};
    Tree_Screen s(setup, 3);
    s.finish(0, 3);
    s.finish(1, 3);
    s.h.run(kFirstCheck);
    EXPECT_EQ(s.tree(1, 2).treeID, "1_2");
    EXPECT_EQ(s.tree(0, 1).treeID, "0_1");
    EXPECT_EQ(s.tree(0, 0).applesMeshFilters.size(), 3u);
    EXPECT_EQ(s.stored("1_2"), At(0));
}

TEST(FruitTreeTimer, AnUnreadableStoredTimeIsLoggedAndRipeningRestartsNow) {
    for (const char* bad : {"", "2025-06-01 10:00", "yesterday", "2025-02-30 10:00:00"}) {
        Tree_Screen s;
        s.h.store->setString("0_0", bad);
        s.finish(0, 1);
        s.h.world.log().clear();
        s.h.run(kFirstCheck);
        bool logged = false;
        for (const auto& l : s.h.world.log().lines())
            logged |= l.level == pf::LogLevel::Error && l.text == "Failed to parse the last saved time for tree 0_0.";
        EXPECT_TRUE(logged) << '"' << bad << '"';
        EXPECT_EQ(s.stored("0_0"), At(0)) << bad;
        EXPECT_FALSE(s.tree(0, 0).IsReadyForHarvest) << bad;
        EXPECT_EQ(s.tree(0, 0).Countdown(), "01:00:00") << bad;
    }
}

TEST(FruitTreeTimer, AnUnfinishedHouseChangesNothing) {
    Tree_Screen s;
    s.h.store->setString("0_0", At(-5 * 3600));  // long ripe, were the house finished
    s.h.store->setFloat(game::PP::Island_Key(0), 1);
    s.h.store->setInt(game::PP::Island_House_Key(0, 0), 3);  // of 10
    s.manager->Activate_Islands();
    auto& tree = s.tree(0, 0);
    const std::string before = tree.Countdown();
    s.h.run(3);
    EXPECT_FALSE(tree.IsReadyForHarvest);
    EXPECT_EQ(s.applesShown(0, 0), 0);
    EXPECT_EQ(tree.Countdown(), before);
    EXPECT_FALSE(s.notifier(0));
    EXPECT_EQ(s.stored("0_0"), At(-5 * 3600));
    EXPECT_FALSE(s.h.store->hasKey("0_1"));
}

TEST(FruitTreeTimer, TutorialBackDatingRipensAtTheNextCheckUpToTwoHoursOfHarvestTime) {
    struct Case {
        int32_t minutes;
        bool ready;
    } cases[] = {{60, true}, {120, true}, {121, false}};
    for (const auto& c : cases) {
        Tree_Screen s;
        game::PP::DefaultTreeHarvestTimeInMinutes(c.minutes);
        s.finish(0, 1);
        s.h.run(kFirstCheck);
        auto& tree = s.tree(0, 0);
        ASSERT_FALSE(tree.IsReadyForHarvest);
        tree.GetReadyForTutorial();
        s.h.run(game::Fruit_Tree::Check_Interval + 0.02);
        EXPECT_EQ(tree.IsReadyForHarvest, c.ready) << c.minutes << " minutes";
    }
}

struct Ripe_Tree : Tree_Screen {
    Ripe_Tree() {
        h.store->setString("0_0", At(-2 * 3600));
        finish(0, 1);
        h.run(kFirstCheck);
        recording().clear();
    }
};

TEST(FruitTreeHarvest, EachAppleFliesToTheCounterPayingOneCoinAndTheTimerRestarts) {
    Ripe_Tree s;
    auto& tree = s.tree(0, 0);
    ASSERT_TRUE(tree.IsReadyForHarvest);
    std::vector<glm::vec3> rest;
    for (auto& a : tree.applesMeshFilters) rest.push_back(a->transform().localPosition());
    game::PP::PlayerCash(7);
    s.clock->advance(30);

    tree.PlayFruit_Animation();
    s.h.run(game::Fruit_Tree::Apple_Rise_Time + 0.05);
    EXPECT_EQ(tree.instantiatedObjects.size(), 5u) << "one coin picture per apple";
    EXPECT_FLOAT_EQ(tree.applesMeshFilters[0]->transform().localPosition().y, game::Fruit_Tree::Apple_Rise_Y);

    // The flights launch 0.6 s in; each pays as it starts, `delay` apart.
    std::vector<double> paidAt;
    int32_t cash = game::PP::PlayerCash();
    const double launch = s.h.now() + (game::Fruit_Tree::Coins_Delay - game::Fruit_Tree::Apple_Rise_Time);
    for (int f = 0; f < 120; ++f) {
        s.h.frames(1);
        if (game::PP::PlayerCash() != cash) {
            EXPECT_EQ(game::PP::PlayerCash(), cash + 1) << "one coin at a time";
            cash = game::PP::PlayerCash();
            paidAt.push_back(s.h.now() - launch);
        }
    }
    EXPECT_EQ(game::PP::PlayerCash(), 12);
    EXPECT_EQ(s.sounds("CoinFlying"), 5);
    EXPECT_EQ(s.coins->Text_Coins->text, "12");
    ASSERT_EQ(paidAt.size(), 5u);
    for (size_t i = 1; i < paidAt.size(); ++i) EXPECT_NEAR(paidAt[i] - paidAt[i - 1], 0.1, 0.02) << i;

    EXPECT_FALSE(tree.IsReadyForHarvest);
    EXPECT_EQ(s.stored("0_0"), At(30)) << "timed from the launch";
    EXPECT_EQ(tree.Countdown(), "01:00:00");
    EXPECT_EQ(s.applesShown(0, 0), 0);
    for (size_t k = 0; k < rest.size(); ++k)
        EXPECT_EQ(tree.applesMeshFilters[k]->transform().localPosition(), rest[k]) << "apple " << k;
    EXPECT_TRUE(s.manager->Coin_Images_Parent->gameObject().children().size() == 1u)
        << "only the counter target is left; the coin pictures are gone";
}

}  // namespace
