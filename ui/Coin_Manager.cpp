/*
 * Shows the stored PlayerCash less held_, the coins whose arrival is yet to be shown; each change
 * to held_ and each Show_CoinPanel call rewrites the text from both numbers.
 */
#include "ui/Coin_Manager.h"

#include <algorithm>
#include <string>

#include "core/PP.h"
#include "core/Saturating.h"
#include "platform/material/ParticleBurst.h"
#include "platform/ui/Text.h"

namespace game {

pf::Ref<Coin_Manager> Coin_Manager::instance;

void Coin_Manager::awake() {
    instance = this;
}

void Coin_Manager::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void Coin_Manager::start() {
    Show_CoinPanel(true);
}

void Coin_Manager::Show_CoinPanel(bool On) {
    Update_Coins();
    if (Panel_CoinArea) Panel_CoinArea->setActive(On);
}

void Coin_Manager::Update_Coins() {
    if (Text_Coins) Text_Coins->text = std::to_string(std::max<int64_t>(0, int64_t(PP::PlayerCash()) - held_));
}

void Coin_Manager::Hold_Back(int32_t coins) {
    held_ = Saturating_Add(held_, std::max(coins, 0));
    Update_Coins();
}

void Coin_Manager::Let_Through(int32_t coins) {
    // Clamped to what is held, so held_ can't fall below zero: with 5 held, letting 8 through
    // leaves 0.
    held_ -= std::clamp(coins, 0, held_);
    Update_Coins();
}

void Coin_Manager::Play_Coins_PS() {
    if (Particle_Coins) Particle_Coins->play();
}

}  // namespace game
