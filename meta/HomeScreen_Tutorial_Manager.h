#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace game {

// The home screen's one-time harvest tutorial, started when the first house is finished.
class HomeScreen_Tutorial_Manager : public pf::Component {
public:
    static pf::Ref<HomeScreen_Tutorial_Manager> Instancs;

    // Told when house 0 of island 0 is finished.
    virtual void HouseCompleted();

    void awake() override;
    void onDestroy() override;
};

}  // namespace game
