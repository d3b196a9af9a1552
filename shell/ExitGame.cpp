#include "shell/ExitGame.h"

#include <glm/glm.hpp>

#include "platform/input/Input.h"
#include "platform/object/World.h"
#include "services/MediationManager.h"

namespace game {

pf::Ref<ExitGame> ExitGame::instance;

void ExitGame::awake() {
    // Reloading the scene that holds the dialog brings a second one; two would both answer
    // the back key and open two dialogs, so the one already serving stays.
    if (instance && instance.get() != this && &instance->world() == &world()) {
        duplicate_ = true;
        world().log().info("ExitGame: a dialog is already live; the new one is removed");
        world().destroy(gameObject());
        return;
    }
    instance = this;
    world().dontDestroyOnLoad(gameObject());
}

void ExitGame::start() {
    if (duplicate_) return;
    if (YesButton) YesButton->addListener(life(), [this] { Quit(); });
    if (NoButton) NoButton->addListener(life(), [this] { ClosePanel(); });
    if (Panel_Exit) Panel_Exit->transform().setLocalScale(glm::vec3(0));
}

void ExitGame::update() {
    if (duplicate_) return;
    if (world().service<pf::Input>().backKeyDown() && !IsPanelOpen) OpenPanel();
}

void ExitGame::OpenPanel() {
    IsPanelOpen = true;
    if (MediationManager::instance) MediationManager::instance->Common_HideBanners();
    if (MediationManager::instance) MediationManager::instance->ShowCollapibleBannerOnPeriority_2();
    if (!Panel_Exit) return;
    // A closing shrink still under way would deactivate the dialog just opened.
    closing_.kill();
    Panel_Exit->setActive(true);
    // On real time: a screen that pauses the game under the dialog (the runner) must not also
    // hold the dialog at nothing.
    opening_ =
        world().service<pf::Tweens>().scale(*Panel_Exit, glm::vec3(kOpenScale), kOpenSeconds).realTime();
}

void ExitGame::ClosePanel() {
    if (Panel_Exit) {
        // A growth still under way would carry on past the close and leave the dialog large
        // for the next opening.
        opening_.kill();
        pf::Ref<pf::Object> panel = Panel_Exit;
        closing_ = world()
                       .service<pf::Tweens>()
                       .scale(*Panel_Exit, glm::vec3(0), kCloseSeconds)
                       .realTime()
                       .onComplete([panel] {
                           if (panel) panel->setActive(false);
                       });
        Panel_Exit->setActive(false);
    }
    if (MediationManager::instance) MediationManager::instance->Common_HideBanners();
    if (MediationManager::instance) MediationManager::instance->ShowCollapibleBannerOnPeriority_3();
    IsPanelOpen = false;
}

void ExitGame::Quit() {
    world().requestQuit();
}

}  // namespace game
