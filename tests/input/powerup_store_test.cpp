/*
 * Presses the buttons of the power-up store in a scene from PowerFixture and checks what follows
 * in the coins, the held counts, the input state, the panels and the sounds. A press arms a held
 * power-up, buys one when none is held and the coins suffice, or else opens the buy panel; the
 * renewal takes effect within the press instead of arming. PP is shared state, so a test sets its
 * coins and counts after building its fixture and before the press. The tests move scene time with
 * world.runFor to tell what happens at once from what follows after a delay.
 */
#include <gtest/gtest.h>

#include "platform/tween/TweenAnimation.h"
#include "tests/input/PowerFixture.h"
#include "tests/support/Batch_Recording_Store.h"

namespace {

using game::InputStates;
using game::PP;
using input_testing::PowerFixture;
using input_testing::Row_Layout;

// Panel calls are recorded as six show flags; this is the call expected when a power-up is armed.
const std::vector<bool> kAllHidden(6, false);
// The call expected when the player cancels or finishes a use: the first panel shown, the other
// five hidden.
const std::vector<bool> kGameplayOnly = {true, false, false, false, false, false};

TEST(PowerUpStore, BuyingAHandWithSixtyCoinsArmsItAndShowsTheCount) {
    PowerFixture f(Row_Layout());
    PP::PlayerCash(60);
    f.store->Button_HandFeature->click();
    // The hand costs 50, so 60 coins leave 10, and the bought one stays counted as held until it
    // is used.
    EXPECT_EQ(PP::PlayerCash(), 10);
    EXPECT_EQ(PP::PlayerHandPowerUp(), 1);
    EXPECT_EQ(f.input->InputState, InputStates::HandFeature);
    EXPECT_TRUE(f.shown(f.store->Image_Hand_RemainingPowers));
    EXPECT_FALSE(f.shown(f.store->Image_Hand_PriceSection));
    EXPECT_EQ(f.store->Text_Hand_RemainingTurns->text, "1");
    EXPECT_TRUE(f.shown(f.store->Panel_HandFeature));
    EXPECT_FALSE(f.shown(f.store->Panel_HammerFeature));
    EXPECT_EQ(f.panelCalls, std::vector<std::vector<bool>>{kAllHidden});
    EXPECT_EQ(f.coinPanelCalls, std::vector<bool>{true}) << "the coins stay in sight";
    EXPECT_EQ(f.oneShots(), std::vector<std::string>{"PowerSelected"});
}

TEST(PowerUpStore, CoinsAndThePowerUpBoughtAreSavedInOneCommit) {
    // The pointer to member lets one body press either button; countKey is the store key under
    // which that power-up's count is written.
    struct Case {
        const char* name;
        pf::Ref<pf::Button> game::PowerUpManager::*button;
        const char* countKey;
    };
    for (Case c : {Case{"hand", &game::PowerUpManager::Button_HandFeature, "_PlayerHandPowerUp"},
                   Case{"renew", &game::PowerUpManager::Button_RenewStackFeature, "_PlayerRenewStackPowerUp"}}) {
        SCOPED_TRACE(c.name);
        PowerFixture f(Row_Layout());
        testing_support::Batch_Recording_Store recorder;
        // Bound after the fixture is built, so the writes of the press go to the recorder instead
        // of the fixture's own store.
        PP::bind(recorder);
        PP::PlayerCash(500);
        (f.store->*c.button)->click();
        EXPECT_LT(PP::PlayerCash(), 500);
        EXPECT_NE(recorder.batchOf.at("_PlayerCash"), 0);
        // Equal batch numbers mean coins and count were written together; in separate batches, a
        // game ending between them could keep the payment without the power-up.
        EXPECT_EQ(recorder.batchOf.at("_PlayerCash"), recorder.batchOf.at(c.countKey));
        EXPECT_FALSE(recorder.inBatch());
        // The recorder is declared after the fixture and is destroyed first, so PP must point back
        // at the fixture's store before this scope ends.
        PP::bind(*f.h.store);
    }
}

TEST(PowerUpStore, TooFewCoinsOpenTheBuyPanelAndChangeNothingElse) {
    struct Case {
        const char* name;
        pf::Ref<pf::Button> game::PowerUpManager::*button;
        int cash;
    };
    for (Case c : {Case{"hand", &game::PowerUpManager::Button_HandFeature, 40},
                   Case{"hammer", &game::PowerUpManager::Button_HammerFeature, 24},
                   Case{"renew", &game::PowerUpManager::Button_RenewStackFeature, 9}}) {
        SCOPED_TRACE(c.name);
        PowerFixture f(Row_Layout());
        PP::PlayerCash(c.cash);
        // Remembers the offered stack by address; the same address later means the offer was not
        // replaced.
        auto* before = f.offered(0);
        (f.store->*c.button)->click();
        EXPECT_TRUE(f.shown(f.store->Panel_PowerUpsBuy));
        EXPECT_EQ(f.oneShots(), std::vector<std::string>{"NotAvailable"});
        EXPECT_EQ(PP::PlayerCash(), c.cash);
        EXPECT_EQ(PP::PlayerHandPowerUp() + PP::PlayerHammerPowerUp() + PP::PlayerRenewStackPowerUp(), 0);
        EXPECT_EQ(f.input->InputState, InputStates::Normal);
        EXPECT_TRUE(f.panelCalls.empty());
        // As long as the wait after which the renewal test expects new stacks, so a late renewal
        // would show here.
        f.world.runFor(1.5);
        EXPECT_EQ(f.offered(0), before) << "no renewal";
    }
}

// A price the coins do not cover reads so, and pressing it says why the buy panel opened.
TEST(PowerUpStore, PricesOutOfReachLookSoAndTheBuyPanelSaysNotEnoughCoins) {
    PowerFixture f(Row_Layout());
    PP::PlayerCash(30);  // the hammer (25) and the renewal (10), not the hand (50)
    f.store->UpdateUI();
    EXPECT_EQ(f.store->Text_Hand_Price->color, f.store->Price_Short);
    EXPECT_EQ(f.store->Text_Hammer_Price->color, f.store->Price_Ready);
    EXPECT_EQ(f.store->Text_RenewStack_Price->color, f.store->Price_Ready);
    f.store->Button_HandFeature->click();
    EXPECT_TRUE(f.shown(f.store->Panel_PowerUpsBuy));
    EXPECT_EQ(f.store->Text_NotEnoughCoins->text, "Not enough coins: 50 needed, 30 held");
    PP::PlayerCash(0);
    f.store->UpdateUI();
    EXPECT_EQ(f.store->Text_RenewStack_Price->color, f.store->Price_Short);
}

TEST(PowerUpStore, AHeldHammerIsArmedFreeAndCountedOnlyWhenATileIsStruck) {
    PowerFixture f(Row_Layout({R"({"q": -2, "r": 0, "Starting_Chips": [1, 2]})"}));
    PP::PlayerHammerPowerUp(2);
    PP::PlayerCash(100);
    f.store->Button_HammerFeature->click();
    // Two are held, so arming takes neither coins nor one of the two; the strike below brings the
    // count from 2 to 1.
    EXPECT_EQ(PP::PlayerCash(), 100);
    EXPECT_EQ(PP::PlayerHammerPowerUp(), 2);
    EXPECT_EQ(f.input->InputState, InputStates::HammerFeature);
    EXPECT_TRUE(f.shown(f.store->Panel_HammerFeature));
    f.tap(f.tilePoint(0));
    EXPECT_EQ(PP::PlayerHammerPowerUp(), 1);
}

TEST(PowerUpStore, RenewingWithTenCoinsAndNoneHeldSpendsThemAndOffersANewSet) {
    PowerFixture f(Row_Layout());
    PP::PlayerCash(10);
    // Sets up an armed hammer by hand, to show that a renewal leaves that mode and closes its
    // panel.
    f.input->InputState = InputStates::HammerFeature;
    f.store->Panel_HammerFeature->setActive(true);
    std::vector<game::Chip_Stack*> before = {f.offered(0), f.offered(1), f.offered(2)};
    f.store->Button_RenewStackFeature->click();
    EXPECT_EQ(PP::PlayerCash(), 0);
    // The count ends at 0 because the renewal just bought is used up by the same press.
    EXPECT_EQ(PP::PlayerRenewStackPowerUp(), 0);
    EXPECT_EQ(f.played("PowerUsed"), 1);
    EXPECT_EQ(f.input->InputState, InputStates::Normal);
    EXPECT_FALSE(f.shown(f.store->Panel_HammerFeature));
    EXPECT_TRUE(f.panelCalls.empty()) << "the screen's panels stay as they are";
    f.world.runFor(1.5);
    for (int s = 0; s < 3; ++s) {
        // A missing stack would also differ from the old one, so the slot must be filled before
        // the comparison means anything.
        ASSERT_NE(f.offered(s), nullptr);
        EXPECT_NE(f.offered(s), before[size_t(s)]);
    }
}

TEST(PowerUpStore, CancellingKeepsABoughtPowerUpAndReturnsToTheGameplayScreen) {
    for (bool hand : {false, true}) {
        SCOPED_TRACE(hand ? "hand" : "hammer");
        PowerFixture f(Row_Layout());
        PP::PlayerCash(50);
        (hand ? f.store->Button_HandFeature : f.store->Button_HammerFeature)->click();
        // Drops the calls made by arming, so that the lists below hold only what cancelling
        // caused.
        f.panelCalls.clear();
        f.coinPanelCalls.clear();
        (hand ? f.store->Button_HandFeature_Cross : f.store->Button_HammerFeature_Cross)->click();
        // Cancelling gives no refund: from 50 coins the hand leaves 0 and the hammer 25, and the
        // power-up stays held instead.
        EXPECT_EQ(PP::PlayerCash(), hand ? 0 : 25);
        EXPECT_EQ((hand ? PP::PlayerHandPowerUp : PP::PlayerHammerPowerUp)(), 1);
        EXPECT_EQ(f.input->InputState, InputStates::Normal);
        EXPECT_FALSE(f.shown(f.store->Panel_HandFeature));
        EXPECT_FALSE(f.shown(f.store->Panel_HammerFeature));
        EXPECT_EQ(f.panelCalls, std::vector<std::vector<bool>>{kGameplayOnly});
        EXPECT_EQ(f.coinPanelCalls, std::vector<bool>{true});
        EXPECT_EQ(f.played("ButtonPressed"), 1);
    }
}

TEST(PowerUpStore, ThePriceBadgeShowsExactlyWhenNoneIsHeld) {
    PowerFixture f(Row_Layout());
    auto& s = *f.store;
    for (int count : {0, 1, 3}) {
        SCOPED_TRACE(count);
        PP::PlayerHandPowerUp(count);
        PP::PlayerHammerPowerUp(count);
        PP::PlayerRenewStackPowerUp(count);
        const int refreshes = f.coinRefreshes;
        s.UpdateUI();
        EXPECT_EQ(f.coinRefreshes, refreshes + 1);
        // Price and count badges exclude each other: at 0 the price shows, at 1 or 3 the count
        // does.
        EXPECT_EQ(f.shown(s.Image_Hand_PriceSection), count == 0);
        EXPECT_EQ(f.shown(s.Image_Hammer_PriceSection), count == 0);
        EXPECT_EQ(f.shown(s.Image_RenewStack_PriceSection), count == 0);
        EXPECT_EQ(f.shown(s.Image_Hand_RemainingPowers), count > 0);
        EXPECT_EQ(f.shown(s.Image_Hammer_RemainingPowers), count > 0);
        EXPECT_EQ(f.shown(s.Image_RenewStack_RemainingPowers), count > 0);
        EXPECT_EQ(s.Text_Hand_RemainingTurns->text, std::to_string(count));
        EXPECT_EQ(s.Text_Hand_Price->text, "50");
        EXPECT_EQ(s.Text_Hammer_Price->text, "25");
        EXPECT_EQ(s.Text_RenewStack_Price->text, "10");
    }
}

TEST(PowerUpStore, AdvertisementGrantsPayOnlyWhenTheRewardIsEarned) {
    struct Case {
        const char* name;
        pf::Ref<pf::Button> game::PowerUpManager::*button;
        const PP::Value& count;
    };
    // The button names do not match the power-ups one to one: Button_Reset_Ad pays a renewal and
    // Button_Knife_Ad a hammer.
    const Case cases[] = {{"hand", &game::PowerUpManager::Button_Hand_Ad, PP::PlayerHandPowerUp},
                          {"renew", &game::PowerUpManager::Button_Reset_Ad, PP::PlayerRenewStackPowerUp},
                          {"hammer", &game::PowerUpManager::Button_Knife_Ad, PP::PlayerHammerPowerUp}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PowerFixture f(Row_Layout(), {.ads = true});
        f.store->Panel_PowerUpsBuy->setActive(true);
        (f.store->*c.button)->click();
        ASSERT_TRUE(f.net->showing());
        f.world.runFor(1);
        // Closed after one second, before the reward is earned; the two seconds that follow leave
        // time for a late grant to show.
        f.net->close();
        f.world.runFor(2);
        EXPECT_EQ(c.count(), 0) << "closed early";
        EXPECT_TRUE(f.shown(f.store->Panel_PowerUpsBuy));

        (f.store->*c.button)->click();
        ASSERT_TRUE(f.net->showing());
        f.net->watchToEnd();
        f.world.runFor(0.5);
        EXPECT_EQ(c.count(), 1);
        EXPECT_FALSE(f.shown(f.store->Panel_PowerUpsBuy));
        EXPECT_EQ(f.store->Text_Hand_RemainingTurns->text, std::to_string(PP::PlayerHandPowerUp()));
    }
}

TEST(PowerUpStore, WithoutAnAdsManagerTheGrantButtonsDoNothing) {
    PowerFixture f(Row_Layout());
    f.store->Panel_PowerUpsBuy->setActive(true);
    for (auto* b : {&f.store->Button_Hand_Ad, &f.store->Button_Reset_Ad, &f.store->Button_Knife_Ad})
        (*b)->click();
    f.world.runFor(1);
    EXPECT_EQ(PP::PlayerHandPowerUp() + PP::PlayerHammerPowerUp() + PP::PlayerRenewStackPowerUp(), 0);
    EXPECT_TRUE(f.shown(f.store->Panel_PowerUpsBuy));
}

// ---------------------------------------------------------------------------------------------
// The screen after a use

TEST(PowerUpScreen, TheKnifeFliesToTheStruckTileAndTheBoardComesBackWhenItsAnimationEnds) {
    PowerFixture f(Row_Layout({R"({"q": -2, "r": 0, "Starting_Chips": [1, 2]})"}));
    auto& s = *f.store;
    std::vector<glm::vec3> effects;
    // Notes where each effect is built, so the length of the list is the number of effects.
    s.Hammer_Effect.build = [&](pf::Object& o) { effects.push_back(o.transform().position()); };
    int knifeEnds = 0;
    {
        pf::World::BuildScope scope(f.world);
        auto& anim = s.Knife->addComponent<pf::TweenAnimation>();
        anim.autoPlay = false;
        anim.build = [&](pf::Tweens& tw, pf::Object& o) {
            // The store learns of the end of the knife animation through AfterKnifeAnimation, so
            // this tween has to call it on completion.
            return tw.scale(o, 1.5f, 0.4f).onComplete([&] {
                ++knifeEnds;
                s.AfterKnifeAnimation();
            });
        };
        s.Knife_Animation = &anim;
    }
    PP::PlayerHammerPowerUp(1);
    s.Button_HammerFeature->click();
    f.panelCalls.clear();
    f.coinPanelCalls.clear();
    f.tap(f.tilePoint(0));

    const glm::vec3 tile = f.tiles[0]->transform().position();
    EXPECT_TRUE(s.Knife->activeSelf());
    // At 0.75 s the knife has reached the tile but its animation has not finished, which separates
    // the flight from the scaling.
    f.world.runFor(0.75);
    EXPECT_NEAR(glm::length(s.Knife->transform().position() - tile), 0.0f, 1e-4f);
    EXPECT_EQ(knifeEnds, 0);
    f.world.runFor(0.5);  // 1.25 s: the knife animation has ended, the strike is due
    EXPECT_EQ(knifeEnds, 1);
    EXPECT_FALSE(s.Knife->activeSelf());
    EXPECT_EQ(f.panelCalls, std::vector<std::vector<bool>>{kGameplayOnly});
    EXPECT_EQ(f.coinPanelCalls, std::vector<bool>{true});
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(s.Text_Hammer_RemainingTurns->text, "1") << "the badges wait a second";
    // 2.35 s after the tap, more than a second after the animation ended, the badges show the
    // spent hammer: 1 becomes 0 and the price returns.
    f.world.runFor(1.1);
    EXPECT_EQ(s.Text_Hammer_RemainingTurns->text, "0");
    EXPECT_TRUE(f.shown(s.Image_Hammer_PriceSection));
}

TEST(PowerUpScreen, AHandUseReturnsToTheGameplayScreenAndTheBadgesFollowASecondLater) {
    PowerFixture f(Row_Layout({R"({"q": -2, "r": 0, "Starting_Chips": [1, 2]})"}));
    auto& s = *f.store;
    PP::PlayerHandPowerUp(2);
    s.Button_HandFeature->click();
    f.panelCalls.clear();
    f.coinPanelCalls.clear();
    // Moves the stack from tile 0 to tile 4, which spends one of the two hands.
    f.drag(f.tilePoint(0), f.tilePoint(4));
    EXPECT_FALSE(f.shown(s.Panel_HandFeature));
    EXPECT_EQ(f.panelCalls, std::vector<std::vector<bool>>{kGameplayOnly});
    EXPECT_EQ(f.coinPanelCalls, std::vector<bool>{true});
    EXPECT_EQ(s.Text_Hand_RemainingTurns->text, "2");
    f.world.runFor(1.05);
    EXPECT_EQ(s.Text_Hand_RemainingTurns->text, "1");
}

}  // namespace
