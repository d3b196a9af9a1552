#pragma once
#include <cstdint>
#include <functional>

#include "platform/material/Color.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Ref.h"
#include "platform/object/World.h"

namespace pf {
class Button;
class Image;
class Text;
class TweenAnimation;
}  // namespace pf

namespace game {

class Grid_Tile;

// The three power-up buttons (hand, hammer, renew), their price and count badges, the buy
// panel that offers each for a rewarded advertisement, and the screen side of the hammer and
// hand: the flying knife, the strike effect and the return to the gameplay screen.
//
// A held power-up is armed (hand, hammer) or used (renew) by its button; one not held is bought
// on the spot when the coins suffice. The count drops only when the power-up is used.
//
// The board screen's panels and the coin panel live in the interface layer; the scene connects
// them through the three hooks below (left empty, the call is skipped).
class PowerUpManager : public pf::Component {
public:
    pf::Ref<pf::Object> Panel_HammerFeature;
    pf::Ref<pf::Button> Button_HammerFeature;
    pf::Ref<pf::Image> Image_Hammer_PriceSection;
    pf::Ref<pf::Text> Text_Hammer_Price;
    pf::Ref<pf::Image> Image_Hammer_RemainingPowers;
    pf::Ref<pf::Text> Text_Hammer_RemainingTurns;
    pf::Ref<pf::Button> Button_HammerFeature_Cross;
    pf::Ref<pf::Object> Panel_HandFeature;
    pf::Ref<pf::Button> Button_HandFeature;
    pf::Ref<pf::Image> Image_Hand_PriceSection;
    pf::Ref<pf::Text> Text_Hand_Price;
    pf::Ref<pf::Image> Image_Hand_RemainingPowers;
    pf::Ref<pf::Text> Text_Hand_RemainingTurns;
    pf::Ref<pf::Button> Button_HandFeature_Cross;
    pf::Ref<pf::Button> Button_RenewStackFeature;
    pf::Ref<pf::Image> Image_RenewStack_PriceSection;
    pf::Ref<pf::Text> Text_RenewStack_Price;
    pf::Ref<pf::Image> Image_RenewStack_RemainingPowers;
    pf::Ref<pf::Text> Text_RenewStack_RemainingTurns;
    pf::Ref<pf::Object> Panel_PowerUpsBuy;
    // The buy panel's line saying why it opened.
    pf::Ref<pf::Text> Text_NotEnoughCoins;
    pf::Ref<pf::Button> Button_Hand_Ad;
    pf::Ref<pf::Button> Button_Reset_Ad;
    pf::Ref<pf::Button> Button_Knife_Ad;
    pf::Ref<pf::Object> Knife;
    // Its end calls AfterKnifeAnimation (the scene binds that).
    pf::Ref<pf::TweenAnimation> Knife_Animation;
    pf::Template Hammer_Effect;
    static constexpr int32_t Default_HandPrice = 50, Default_HammerPrice = 25, Default_RenewStackPrice = 10;
    int32_t HandPrice = Default_HandPrice;
    int32_t HammerPrice = Default_HammerPrice;
    int32_t RenewStackPrice = Default_RenewStackPrice;
    // A price the coins cover, and one they do not.
    pf::Color Price_Ready = pf::colors::white;
    pf::Color Price_Short{1.0f, 0.52f, 0.46f, 1};

    // UI_Manager.Turn_Panels_On_Off, Coin_Manager.Show_CoinPanel and Coin_Manager.Update_Coins.
    std::function<void(bool, bool, bool, bool, bool, bool)> Turn_Panels_On_Off;
    std::function<void(bool)> Show_CoinPanel;
    std::function<void()> Update_Coins;

    // Seconds of the knife's flight, of the strike after the tap, and of the pause before the
    // buttons show the new counts.
    static constexpr float Knife_Flight_Time = 0.7f;
    static constexpr double Hammer_Strike_Delay = 1.2;
    static constexpr double UpdateUI_Delay = 1.0;

    void UpdateUI();
    void OnHammerUsed(Grid_Tile* grid_Tile);
    void OnHandUsed();
    void AfterKnifeAnimation();

    // The button actions.
    void Select_Hand();
    void Select_Hammer();
    void Renew_Stacks();
    void Cancel_Feature();
    void Grant_Hand_ByAd();
    void Grant_RenewStack_ByAd();
    void Grant_Hammer_ByAd();

    void start() override;

private:
    enum class Power { Hand, Hammer, RenewStack };
    // Buys one when none is held; false when the coins are short (the buy panel is then up).
    bool Hold_Or_Buy(Power power);
    void Arm(Power power);
    void Grant_ByAd(Power power);
    void Hide_Banners();
    void End_Mode();
    void Back_To_Gameplay();
};

}  // namespace game
