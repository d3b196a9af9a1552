#pragma once
#include "platform/object/Object.h"
#include "platform/object/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "services/Service_Managers.h"
#include "shell/ExitGame.h"
#include "shell/Scene_Index.h"
#include "shell/Splash_Screen.h"

namespace game {

// What buildSplashScene made, for the scene's caller and for tests.
struct Splash_Scene_Objects {
    pf::Object* canvas = nullptr;
    pf::Image* background = nullptr;
    pf::Text* title = nullptr;
    pf::Slider* loadingSlider = nullptr;
    pf::Image* loadingFill = nullptr;  // Filled image that follows the slider's value
    Splash_Screen* splash = nullptr;
    ExitGame* exitGame = nullptr;       // null when built without the exit dialog
    Service_Managers_Objects services;  // empty when built without them or already live
};

struct Splash_Scene_Settings {
    float SceneReloadTime = 3.0f;
    int SceneToReload = Scene_Index::Islands;
    // The splash is loaded once per run, so it is where the run's one exit dialog is made.
    bool withExitDialog = true;
    // The run's ads, analytics, consent and remote tuning start here, behind the loading bar.
    bool withServices = true;
};

// Builds the splash scene's objects: canvas, background, title, loading bar, the
// Splash_Screen, and the service managers that are not live yet (buildServiceManagers). Call inside the
// scene's build (a World::BuildScope is opened here too).
Splash_Scene_Objects buildSplashScene(pf::World& world, const Splash_Scene_Settings& settings = {});

// What buildExitDialog made.
struct Exit_Dialog_Objects {
    pf::Object* root = nullptr;   // own canvas, drawn over every screen; survives scene changes
    pf::Object* panel = nullptr;  // Panel_Exit, built inactive
    pf::Button* yes = nullptr;
    pf::Button* no = nullptr;
    ExitGame* exitGame = nullptr;
};

// Builds the exit confirmation as a root object with its own canvas and the ExitGame on it.
Exit_Dialog_Objects buildExitDialog(pf::World& world);

}  // namespace game
