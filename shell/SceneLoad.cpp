/*
 * Button handlers that start a background load of a chosen or the current scene, or swap the
 * collapsible banner through the ads manager, doing nothing when no manager is live.
 */
#include "shell/SceneLoad.h"

#include "platform/object/World.h"
#include "services/MediationManager.h"

namespace game {

void SceneLoad::LoadScene() {
    world().loadSceneAsync(SceneNumber);
}

void SceneLoad::ReloadScene() {
    world().loadSceneAsync(world().activeSceneIndex());
}

void SceneLoad::DestroyBanners() {
    if (MediationManager::instance) MediationManager::instance->Common_HideBanners();
    if (MediationManager::instance) MediationManager::instance->DestroyCollapsibleBannerAd_1();
    if (MediationManager::instance) MediationManager::instance->RequestCollapsibleBannerView_1();
}

}  // namespace game
