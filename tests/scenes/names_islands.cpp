// The island screen's objects that stand for a component's field. See Scene_Names.h.
#include "core/Sound_Manager.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "services/MediationManager.h"
#include "shell/ExitGame.h"
#include "shell/Scene_Index.h"
#include "tests/scenes/Scene_Names.h"

namespace {

using namespace game;
using scene_names::Kind;
using scene_names::Of;

const bool registered = scene_names::Register({
    "Islands",
    [](game::Headless_Game& g) {
        g.world.loadSceneNow(Scene_Index::Islands);
        g.world.runFrames(1);
    },
    {
        {"bgSoundSource", Kind::Audio_Source, Of(&Sound_Manager::bgSoundSource)},
        {"effectSource", Kind::Audio_Source, Of(&Sound_Manager::effectSource)},
        {"SwitchMusic", Kind::Button},
        {"SwitchSound", Kind::Button},
        {"SwitchVibration", Kind::Button},
        {"AppOpenPanel", Kind::Object, Of(&MediationManager::AppOpenPanel)},
        {"Panel_Exit", Kind::Panel, Of(&ExitGame::Panel_Exit)},
        {"YesButton", Kind::Button, Of(&ExitGame::YesButton)},
        {"NoButton", Kind::Button, Of(&ExitGame::NoButton)},
    },
});

}  // namespace
