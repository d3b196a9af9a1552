#pragma once
#include <cstdint>
#include <memory>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/World.h"
#include "platform/ui/Slider.h"

namespace game {

// The first screen: loads the game scene behind a loading bar and lets it in only once the
// bar is full. The bar shows elapsed time, not load progress, so the splash lasts at least
// SceneReloadTime however fast the load is.
class Splash_Screen : public pf::Component {
public:
    float SceneReloadTime = 0;
    int32_t SceneToReload = 0;
    pf::Ref<pf::Slider> LoadingSlider;
    std::shared_ptr<pf::AsyncLoad> Operation;

    void start() override;

    void LoadScene();

private:
    void barFilled();
};

}  // namespace game
