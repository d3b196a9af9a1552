/*
 * Switches paired panels and cameras between two faces, turning one pair on as it turns the other
 * off. The choice is made at start and again whenever Check_For_Panel_Activation is called, not
 * every frame.
 */
#include "meta/Panel_Manager.h"

#include "core/PP.h"
#include "platform/object/Object.h"
#include "services/MediationManager.h"

namespace game {

pf::Ref<Panel_Manager> Panel_Manager::instance;

void Panel_Manager::awake() {
    instance = this;
}

void Panel_Manager::onDestroy() {
    // Another instance may have taken the slot since, so only the current holder clears it.
    if (instance.get() == this) instance.reset();
}

void Panel_Manager::start() {
    if (auto ads = MediationManager::instance) ads->ShowCollapibleBannerOnPeriority_1();
    Check_For_Panel_Activation();
}

bool Panel_Manager::Build_Face() {
    return PP::IslandHouses_Maxed() == 0 && PP::PlayerBalls() > 0;
}

void Panel_Manager::Check_For_Panel_Activation() {
    const bool build = Build_Face();
    if (Panel_Filler) Panel_Filler->setActive(build);
    if (Camera_Build) Camera_Build->setActive(build);
    if (Panel_HomeScreen) Panel_HomeScreen->setActive(!build);
    if (Camera_HomeScreen) Camera_HomeScreen->setActive(!build);
}

void Panel_Manager::ActivateHarvestPanel(bool On) {
    if (Panel_Harvest) Panel_Harvest->setActive(On);
}

}  // namespace game
