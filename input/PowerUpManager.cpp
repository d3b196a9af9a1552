/*
 * Runs the hand, hammer and stack-renewal power-ups: their buttons, prices, counts and banners.
 * Each press first makes sure one unit is held, buying it with coins if needed. Hand and hammer
 * then switch the mode of Input_Manager and wait for the player to act on the board, while a
 * renewal is spent and carried out at once. The hub's events for a used power-up or an ended level
 * lead back out of the mode. Counts and coins live in PP, so the badges show a change only after
 * UpdateUI runs.
 */
#include "input/PowerUpManager.h"

#include <algorithm>
#include <string>

#include "board/Grid_Tile.h"
#include "core/Game_Controller.h"
#include "core/PP.h"
#include "core/Sound_Manager.h"
#include "input/Chip_Stack_Generator.h"
#include "input/Input_Manager.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/MediationManager.h"
#include "core/Saturating.h"

namespace game {

namespace {

void Play(pf::ClipPtr Sound_Manager::*clip) {
    if (auto s = Sound_Manager::instance) s->PlayOneShot((*s).*clip, 1);
}

void Show(const pf::Ref<pf::Object>& o, bool on) {
    if (o) o->setActive(on);
}

template <class Widget>
void Show(const pf::Ref<Widget>& w, bool on) {
    if (w) w->gameObject().setActive(on);
}

void Set_Text(const pf::Ref<pf::Text>& t, int32_t value) {
    if (t) t->text = std::to_string(value);
}

// The table order has to match the values of Power, which index it: 0 hand, 1 hammer, 2 renewal.
const PP::Value& Count_Of(int power) {
    static const PP::Value* const counts[] = {&PP::PlayerHandPowerUp, &PP::PlayerHammerPowerUp,
                                              &PP::PlayerRenewStackPowerUp};
    return *counts[power];
}

void Set_Mode(InputStates state) {
    if (auto input = Input_Manager::instance) input->InputState = state;
}

}  // namespace

void PowerUpManager::start() {
    if (auto hub = Game_Controller::instance) {
        hub->OnHammerUsed.subscribe(life(), [this](Grid_Tile* t) { OnHammerUsed(t); });
        hub->OnHandUsed.subscribe(life(), [this] { OnHandUsed(); });
        // A level that ends while a power-up is armed ends the mode with it: no banner or cross
        // behind the pass or fail card, no armed input under it. The power-up is not used, so
        // its count stays.
        hub->OnMissionPass.subscribe(life(), [this] { End_Mode(); });
        hub->OnMissionFail.subscribe(life(), [this] { End_Mode(); });
    }
    // Buttons the scene leaves unset are skipped, so a screen may offer only some of them.
    auto attach = [this](const pf::Ref<pf::Button>& b, std::function<void()> fn) {
        if (b) b->addListener(life(), std::move(fn));
    };
    attach(Button_HandFeature, [this] { Select_Hand(); });
    attach(Button_HammerFeature, [this] { Select_Hammer(); });
    attach(Button_RenewStackFeature, [this] { Renew_Stacks(); });
    attach(Button_HandFeature_Cross, [this] { Cancel_Feature(); });
    attach(Button_HammerFeature_Cross, [this] { Cancel_Feature(); });
    attach(Button_Hand_Ad, [this] { Grant_Hand_ByAd(); });
    attach(Button_Reset_Ad, [this] { Grant_RenewStack_ByAd(); });
    attach(Button_Knife_Ad, [this] { Grant_Hammer_ByAd(); });
    UpdateUI();
}

void PowerUpManager::UpdateUI() {
    if (Update_Coins) Update_Coins();
    // Holds references into this manager and PP, so the table is meant to live only for the call.
    struct Badge {
        const PP::Value& count;
        int32_t price;
        const pf::Ref<pf::Image>& priceSection;
        const pf::Ref<pf::Text>& priceText;
        const pf::Ref<pf::Image>& countSection;
        const pf::Ref<pf::Text>& countText;
    };
    const Badge badges[] = {
        {PP::PlayerHandPowerUp, HandPrice, Image_Hand_PriceSection, Text_Hand_Price,
         Image_Hand_RemainingPowers, Text_Hand_RemainingTurns},
        {PP::PlayerHammerPowerUp, HammerPrice, Image_Hammer_PriceSection, Text_Hammer_Price,
         Image_Hammer_RemainingPowers, Text_Hammer_RemainingTurns},
        {PP::PlayerRenewStackPowerUp, RenewStackPrice, Image_RenewStack_PriceSection, Text_RenewStack_Price,
         Image_RenewStack_RemainingPowers, Text_RenewStack_RemainingTurns},
    };
    for (const Badge& b : badges) {
        const int32_t c = b.count();
        // Price and count take turns: at 0 the price shows, from 1 up the number held.
        Show(b.priceSection, c <= 0);
        Show(b.countSection, c > 0);
        Set_Text(b.priceText, b.price);
        // A price the coins do not cover reads so before it is pressed.
        if (b.priceText) b.priceText->color = PP::PlayerCash() >= b.price ? Price_Ready : Price_Short;
        Set_Text(b.countText, c);
    }
}

// True means a unit is held, not that it has been spent; lowering the count is left to whoever
// uses it. With none held, a price of 100 and 250 coins, the player ends with 150 coins and one
// unit. If the coins fall short, nothing is changed but the shop panel opens with the shortage
// spelled out.
bool PowerUpManager::Hold_Or_Buy(Power power) {
    const PP::Value& count = Count_Of(int(power));
    if (count() != 0) return true;
    const int32_t price = power == Power::Hand     ? HandPrice
                          : power == Power::Hammer ? HammerPrice
                                                   : RenewStackPrice;
    if (PP::PlayerCash() < price) {
        if (Text_NotEnoughCoins)
            Text_NotEnoughCoins->text = "Not enough coins: " + std::to_string(price) + " needed, " +
                                        std::to_string(std::max(0, PP::PlayerCash())) + " held";
        Show(Panel_PowerUpsBuy, true);
        Play(&Sound_Manager::NotAvailable);
        return false;
    }
    // Coins paid and the power-up bought are saved together.
    pf::StoreBatch purchase(PP::store());
    PP::PlayerCash(PP::PlayerCash() - price);
    count(Saturating_Add(count(), 1));
    return true;
}

// Arming does not lower the count, so a unit bought here is still held if the mode is cancelled.
void PowerUpManager::Arm(Power power) {
    if (!Hold_Or_Buy(power)) return;
    Play(&Sound_Manager::PowerSelected);
    // The coin panel is asked for after this call so that the general switch cannot have the last
    // word on it.
    if (Turn_Panels_On_Off) Turn_Panels_On_Off(false, false, false, false, false, false);
    // The coins stay in sight while a power-up is armed.
    if (Show_CoinPanel) Show_CoinPanel(true);
    const bool hand = power == Power::Hand;
    Show(Panel_HandFeature, hand);
    Show(Panel_HammerFeature, !hand);
    // Everything other than the hand is treated as the hammer, so a renewal must not be passed in
    // here.
    Set_Mode(hand ? InputStates::HandFeature : InputStates::HammerFeature);
    UpdateUI();
}

void PowerUpManager::Select_Hand() {
    Arm(Power::Hand);
}
void PowerUpManager::Select_Hammer() {
    Arm(Power::Hammer);
}

void PowerUpManager::Renew_Stacks() {
    {
        // A renewal bought and used at once is one saved step.
        pf::StoreBatch use(PP::store());
        // On a refusal the batch closes with nothing changed. After a purchase the count goes from
        // 0 to 1 and back to 0 inside the same batch, which ends before the stacks are rebuilt.
        if (!Hold_Or_Buy(Power::RenewStack)) return;
        PP::PlayerRenewStackPowerUp(Saturating_Add(PP::PlayerRenewStackPowerUp(), -1));
    }
    Play(&Sound_Manager::PowerUsed);
    if (auto generator = Chip_Stack_Generator::Instance) generator->Renew_Stacks();
    Hide_Banners();
    // A hand or hammer that was armed when the renewal was pressed is disarmed too, with its count
    // untouched.
    Set_Mode(InputStates::Normal);
    invoke(
        UpdateUI_Delay, [this] { UpdateUI(); }, pf::TimeKind::Real);
}

void PowerUpManager::Cancel_Feature() {
    Hide_Banners();
    if (Turn_Panels_On_Off) Turn_Panels_On_Off(true, false, false, false, false, false);
    if (Show_CoinPanel) Show_CoinPanel(true);
    Play(&Sound_Manager::ButtonPressed);
    Set_Mode(InputStates::Normal);
    UpdateUI();
}

// The unit is added only in the reward callback. Without an ad service the press just makes its
// sound.
void PowerUpManager::Grant_ByAd(Power power) {
    Play(&Sound_Manager::ButtonPressed);
    auto ads = MediationManager::instance;
    if (!ads) return;
    pf::Ref<PowerUpManager> self(this);
    // Points at a PP value rather than at anything in this manager, so the callback can still
    // credit the reward after the manager is gone; only the screen updates depend on self.
    const PP::Value* count = &Count_Of(int(power));
    ads->ShowRewardedAd([self, count] {
        (*count)((*count)() + 1);
        if (!self) return;
        self->UpdateUI();
        Show(self->Panel_PowerUpsBuy, false);
    });
}

void PowerUpManager::Grant_Hand_ByAd() {
    Grant_ByAd(Power::Hand);
}
void PowerUpManager::Grant_RenewStack_ByAd() {
    Grant_ByAd(Power::RenewStack);
}
void PowerUpManager::Grant_Hammer_ByAd() {
    Grant_ByAd(Power::Hammer);
}

void PowerUpManager::End_Mode() {
    auto input = Input_Manager::instance;
    // A level that ends with nothing armed leaves the panels as they are. Unlike Cancel_Feature,
    // this does not call Turn_Panels_On_Off, so the gameplay panels are not brought up under the
    // result card.
    if (!input || input->InputState == InputStates::Normal) return;
    Hide_Banners();
    Show(Panel_PowerUpsBuy, false);
    if (Show_CoinPanel) Show_CoinPanel(true);
    Set_Mode(InputStates::Normal);
    UpdateUI();
}

void PowerUpManager::Hide_Banners() {
    Show(Panel_HandFeature, false);
    Show(Panel_HammerFeature, false);
}

// Shared way back after a power-up has been used. It leaves InputState alone and refreshes the
// badges only after UpdateUI_Delay.
void PowerUpManager::Back_To_Gameplay() {
    Hide_Banners();
    if (Turn_Panels_On_Off) Turn_Panels_On_Off(true, false, false, false, false, false);
    if (Show_CoinPanel) Show_CoinPanel(true);
    invoke(
        UpdateUI_Delay, [this] { UpdateUI(); }, pf::TimeKind::Real);
}

void PowerUpManager::OnHammerUsed(Grid_Tile* grid_Tile) {
    if (!grid_Tile) return;
    // Copied now because the strike below runs later and should not depend on the tile still being
    // there.
    const glm::vec3 at = grid_Tile->transform().position();
    if (Knife) {
        Knife->setActive(true);
        Knife->transform().setPosition({0, 0, 0});
        world().service<pf::Tweens>().move(*Knife, at, Knife_Flight_Time).owner(life()).onComplete([this] {
            if (Knife_Animation) Knife_Animation->restart();
        });
    }
    // Runs on its own timer, not on the knife's arrival, so Hammer_Strike_Delay and
    // Knife_Flight_Time need tuning together. The effect appears even when no Knife is set.
    invoke(
        Hammer_Strike_Delay,
        [this, at] {
            if (!Hammer_Effect) return;
            pf::Object& effect = world().instantiate(Hammer_Effect);
            effect.transform().setPosition(at);
            // The identity rotation, with w given first.
            effect.transform().setRotation(glm::quat(1, 0, 0, 0));
        },
        pf::TimeKind::Real);
}

// OnHammerUsed does not restore the panels itself, so the hammer banner stays up until this is
// called.
void PowerUpManager::AfterKnifeAnimation() {
    Show(Knife, false);
    Back_To_Gameplay();
}

void PowerUpManager::OnHandUsed() {
    // The hand has no strike to wait for, so the panels return at once.
    Back_To_Gameplay();
}

}  // namespace game
