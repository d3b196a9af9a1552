/*
 * Checks how ripe trees reach the player through the island manager: the notifier entries, the
 * marks, the harvest panel and the harvest press. Orchard opens two islands with island 0 in view
 * and gives their trees fresh times. A test then calls ripen to write an older time and settle to
 * let the trees, and after them the manager, notice it. The entries and marks cover all the
 * islands, while the harvest panel and the press concern only the island in view.
 */
#include <gtest/gtest.h>

#include "tests/meta/TreeFixture.h"

using meta_testing::Tree_Screen;

namespace {

constexpr double kFirstCheck = game::Fruit_Tree::Enable_Delay + game::Fruit_Tree::Check_Interval + 0.05;

// Two islands open: island 0 with houses 0 and 1 finished, island 1 with house 0 finished.
struct Orchard : Tree_Screen {
    // Static because the setup is passed to the base constructor, before Orchard itself exists.
    // Each inner list is an island with one price per house, so island 0 has three houses and
    // island 1 has two.
    static Setup Two_Islands() {
        Setup s;
        s.prices = {{4, 4, 4}, {4, 4}};
        return s;
    }
    Orchard() : Tree_Screen(Two_Islands()) {
        finish(1, 1);
        finish(0, 2);
        manager->Activate_Islands();  // island 1 is open, so it is the current one
        // Set directly, without a slide, so that island 1 can ripen out of view.
        manager->Island_Infront = 0;
        h.run(kFirstCheck);
        ripen("1_0", false);
        ripen("0_0", false);
        ripen("0_1", false);
    }
    // Stores a ripe (or fresh) time for a tree and lets it check.
    void ripen(const std::string& id, bool ripe = true) {
        // 7200 s is twice the default hour. Only the store changes here; the tree's flag follows
        // once settle has run.
        h.store->setString(id, pf::formatDateTime(pf::addSeconds(clock->now(), ripe ? -7200 : 0)));
    }
    // News takes two steps: a tree reads its time at its own check, then the manager looks at the
    // trees at its next one. The run covers the longest wait for both.
    void settle() { h.run(game::Fruit_Tree::Check_Interval + game::Island_Manager::Tree_Check_Interval + 0.05); }
};

TEST(TreeNotifiers, OneEntryPerIslandShowsWhereATreeIsRipeWithTheMarkAndTheBigPanel) {
    Orchard s;
    s.settle();
    ASSERT_EQ(s.manager->Island_Notifiers.size(), 2u);
    EXPECT_EQ(s.manager->Island_Notifiers[1]->getComponent<game::Item>()->Image->sprite, "island_1");
    // Nothing ripe anywhere.
    EXPECT_FALSE(s.notifier(0));
    EXPECT_FALSE(s.notifier(1));
    EXPECT_FALSE(s.active(s.manager->Image_Exclamation));
    EXPECT_TRUE(s.active(s.manager->Panel_Small));
    EXPECT_FALSE(s.active(s.manager->Panel_Big));
    EXPECT_FALSE(s.harvestPanel());

    // Ripe on island 1 while island 0 is in view: its entry and the marks, not the harvest panel.
    s.ripen("1_0");
    s.settle();
    EXPECT_FALSE(s.notifier(0));
    EXPECT_TRUE(s.notifier(1));
    EXPECT_TRUE(s.active(s.manager->Image_Exclamation));
    EXPECT_FALSE(s.active(s.manager->Panel_Small));
    EXPECT_TRUE(s.active(s.manager->Panel_Big));
    EXPECT_FALSE(s.harvestPanel());
}

TEST(TreeNotifiers, PressingAnEntryJumpsToItsIslandAtOnceAndShowsTheHarvestPanel) {
    Orchard s;
    s.ripen("1_0");
    s.settle();
    // Opened first, so that finding it hidden later proves the press closed it.
    s.notifierPanel->setActive(true);
    auto* button = s.manager->Island_Notifiers[1]->getComponent<game::Item>()->Button.get();
    // No time runs between the click and the checks, so everything below must happen within the
    // click itself. Island 1 is the last, which is why only the backward button remains.
    button->click();
    EXPECT_EQ(s.manager->Island_Infront, 1);
    EXPECT_FLOAT_EQ(s.manager->transform().position().x, -10.0f) << "no slide";
    EXPECT_FALSE(s.manager->isMovingIslands);
    EXPECT_FALSE(s.notifierPanel->activeSelf());
    EXPECT_TRUE(s.harvestPanel());
    EXPECT_TRUE(s.bgs[1]->activeSelf());
    EXPECT_FALSE(s.manager->Button_Forward->activeSelf());
    EXPECT_TRUE(s.manager->Button_Backward->activeSelf());
}

TEST(TreeHarvest, OnePressHarvestsOneRipeTreeOfTheIslandInView) {
    Orchard s;
    s.ripen("0_0");
    s.ripen("0_1");
    s.ripen("1_0");
    s.settle();
    ASSERT_TRUE(s.harvestPanel());
    game::PP::PlayerCash(0);
    s.recording().clear();

    // The flag drops at the press, not when the coins are paid. That is how the next press moves
    // on to the other tree instead of harvesting this one twice.
    s.manager->Harvest();
    EXPECT_FALSE(s.tree(0, 0).IsReadyForHarvest) << "the first in hierarchy order";
    EXPECT_TRUE(s.tree(0, 1).IsReadyForHarvest);
    EXPECT_TRUE(s.harvestPanel()) << "another tree here is still ripe";
    EXPECT_EQ(s.sounds("Sickle_Cutting"), 1);
    s.h.run(1.6);
    EXPECT_EQ(s.sounds("Sickle_Cutting"), 4);
    EXPECT_EQ(game::PP::PlayerCash(), 0) << "the fruit comes 2 s after the press";
    // Brings the total to 2.1 s plus Coins_Delay and a half second, past the launch that stores
    // all five coins.
    s.h.run(0.5 + game::Fruit_Tree::Coins_Delay + 0.5);
    EXPECT_EQ(game::PP::PlayerCash(), 5);

    s.manager->Harvest();
    EXPECT_FALSE(s.tree(0, 1).IsReadyForHarvest);
    EXPECT_FALSE(s.harvestPanel());
    EXPECT_TRUE(s.tree(1, 0).IsReadyForHarvest) << "another island's tree waits for its own visit";
    s.h.run(4);
    EXPECT_EQ(game::PP::PlayerCash(), 10);

    // Nothing ripe in view: a press does nothing.
    s.recording().clear();
    s.manager->Harvest();
    EXPECT_EQ(s.sounds("Sickle_Cutting"), 0);
}

TEST(TreeHarvest, ALockedIslandInViewNeverShowsTheHarvestPanel) {
    Tree_Screen::Setup setup;
    setup.prices = {{4, 4, 4}, {4, 4}};
    Tree_Screen s(setup);
    // Island 1 is locked; a stored time there (left from an older save) is long ripe.
    s.h.store->setString("1_0", "2020-01-01 00:00:00");
    // The following run leaves time for the slide to end and for tree and manager checks, so a
    // ripe tree here would have been noticed.
    s.manager->MoveIsland_Forward();
    s.h.run(3);
    EXPECT_EQ(s.manager->Island_Infront, 1);
    EXPECT_FALSE(s.house(1, 0).gameObject().activeSelf());
    EXPECT_FALSE(s.harvestPanel());
    EXPECT_FALSE(s.notifier(1));
    s.manager->Harvest();
    EXPECT_EQ(s.sounds("Sickle_Cutting"), 0);
}

}  // namespace
