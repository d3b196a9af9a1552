/*
 * Runs a scene load and a timed bar side by side from start. The load is held at the door until
 * the bar's tween completes; then the banners are reset and the scene is let in.
 */
#include "shell/Splash_Screen.h"

#include "platform/tween/Tween.h"
#include "services/MediationManager.h"

namespace game {

void Splash_Screen::start() {
    LoadScene();
}

void Splash_Screen::LoadScene() {
    Operation = world().loadSceneAsync(SceneToReload);
    // Set right after the load is requested, so that a quick load cannot replace the splash while
    // the bar is still filling.
    Operation->allowSceneActivation = false;
    if (LoadingSlider) LoadingSlider->setValue(0);

    // The bar's value is the tween's own: the timing holds even if the scene has no bar.
    auto bar = std::make_shared<float>(0.0f);
    pf::Ref<pf::Slider> slider = LoadingSlider;
    world()
        .service<pf::Tweens>()
        .floatTo(
            life(), [bar] { return *bar; },
            [bar, slider](float v) {
                *bar = v;
                if (slider) slider->setValue(v);
            },
            1.0f, SceneReloadTime)
        .onComplete([this] { barFilled(); });
}

void Splash_Screen::barFilled() {
    if (MediationManager::instance) MediationManager::instance->Common_HideBanners();
    if (MediationManager::instance) MediationManager::instance->DestroyCollapsibleBannerAd_1();
    if (MediationManager::instance) MediationManager::instance->RequestCollapsibleBannerView_1();
    // Released last, after the banner calls. A load still under way simply enters when it is done.
    if (Operation) Operation->allowSceneActivation = true;
}

}  // namespace game
