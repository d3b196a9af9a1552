#pragma once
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
class Coin_Manager : public pf::Component {
public:
    static pf::Ref<Coin_Manager> instance;

    pf::Ref<pf::Object> Panel_CoinArea;
    pf::Ref<pf::Text> Text_Coins;
    pf::Ref<pf::ParticleBurst> Particle_Coins;

    void Show_CoinPanel(bool On);
    void Update_Coins();
    void Play_Coins_PS();

    void awake() override;
    void start() override;
    void onDestroy() override;
};

}  // namespace game
