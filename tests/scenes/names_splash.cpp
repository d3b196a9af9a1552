// The splash scene's objects that stand for a component's field. See Scene_Names.h.
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "services/MediationManager.h"
#include "shell/ExitGame.h"
#include "shell/Scene_Index.h"
#include "shell/Splash_Screen.h"
#include "tests/scenes/Scene_Names.h"

namespace {

using namespace game;
using scene_names::Kind;
using scene_names::Of;

// Adds the splash's table before main. Each of its rows has a finder, so every name here is
// checked against a component's field as well as for its kind.
const bool registered = scene_names::Register({
    "Splash",
    [](game::Headless_Game& g) {
        // Replaces the board that the headless game starts on; the frame after it lets the
        // splash's objects start.
        g.world.loadSceneNow(Scene_Index::Splash);
        g.world.runFrames(1);
    },
    {
        {"LoadingSlider", Kind::Slider, Of(&Splash_Screen::LoadingSlider)},
        {"AppOpenPanel", Kind::Object, Of(&MediationManager::AppOpenPanel)},
        {"Panel_Exit", Kind::Panel, Of(&ExitGame::Panel_Exit)},
        {"YesButton", Kind::Button, Of(&ExitGame::YesButton)},
        {"NoButton", Kind::Button, Of(&ExitGame::NoButton)},
    },
});

}  // namespace
