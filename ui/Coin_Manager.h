#pragma once
#include <cstdint>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Ref.h"

namespace pf {
class Text;
class ParticleBurst;
}  // namespace pf

namespace game {

// The coin balance in its corner panel.
//
//   if (auto c = Coin_Manager::instance) c->Update_Coins();   // after anything spends or pays coins
//
// A payment stored at once but shown as it arrives (a harvest's coins, one per flight) is held
// back from the counter and let through coin by coin:
//
//   coins->Hold_Back(5);   // right after the five coins were added to PlayerCash
//   coins->Let_Through(1); // as each coin's flight starts: the counter rises by one
//
// The count belongs to this counter, so a scene left mid-flight leaves nothing held back in the
// next scene's counter.
class Coin_Manager : public pf::Component {
public:
    static pf::Ref<Coin_Manager> instance;

    pf::Ref<pf::Object> Panel_CoinArea;
    pf::Ref<pf::Text> Text_Coins;
    pf::Ref<pf::ParticleBurst> Particle_Coins;

    void Show_CoinPanel(bool On);
    void Update_Coins();
    void Play_Coins_PS();

    // The counter shows PlayerCash less the coins held back (never below zero).
    void Hold_Back(int32_t coins);
    void Let_Through(int32_t coins);

    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    int32_t held_ = 0;
};

}  // namespace game
