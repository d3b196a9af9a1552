// The island screen's objects that stand for a component's field. See Scene_Names.h.
#include "core/Sound_Manager.h"
#include "meta/HomeScreen_Tutorial_Manager.h"
#include "meta/House.h"
#include "meta/Island.h"
#include "meta/Island_Manager.h"
#include "meta/Panel_Manager.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "services/MediationManager.h"
#include "shell/ExitGame.h"
#include "shell/Scene_Index.h"
#include "tests/scenes/Scene_Names.h"
#include "ui/Coin_Manager.h"

namespace {

using namespace game;
using scene_names::Kind;
using scene_names::Object_Of;
using scene_names::Of;

// House 0 of island 0: every house is built alike.
template <class F>
std::function<const pf::Object*(pf::World&)> House_0(F House::*field) {
    // The returned function captures nothing but the member pointer and looks up the manager, the
    // island and the house afresh at each call. That lets the table below be filled before an
    // island scene exists, and a scene loaded again is read as it then stands. The world passed in
    // goes unused, because the manager is reached through its static Instance.
    return [field](pf::World&) -> const pf::Object* {
        auto m = Island_Manager::Instance;
        Island* island = m ? m->Island_At(0) : nullptr;
        // The tests run left to right and stop at the first that holds, so Houses[0] is read only
        // once the list is known to have an entry. No manager, no island 0, an empty list and an
        // empty first entry all end in a null result instead of a bad access.
        if (!island || island->Houses.empty() || !island->Houses[0]) return nullptr;
        // The get() yields the plain pointer that the built-in ->* works on. Object_Of then turns
        // the field, whatever its type among those listed below, into the object it stands for.
        return Object_Of(island->Houses[0].get()->*field);
    };
}

// Of takes a pointer to a field, but the backgrounds are a list, so entry 0 needs a finder of its
// own. It gives null when there is no manager or the list is empty.
const pf::Object* First_BG(pf::World&) {
    auto m = Island_Manager::Instance;
    return m && !m->Islands_BGs.empty() ? Object_Of(m->Islands_BGs[0]) : nullptr;
}

// The call sits in the initializer of a namespace constant, so the table is registered as the
// program's statics are set up, without a call from elsewhere. Hence the entries carry functions
// that find an object later, not objects. An entry is a name, a kind and, where a component field
// refers to the object, its finder: YesButton has one, through ExitGame, while SwitchMusic gives
// only its name and kind. House entries spell out the path from Island_0 down, since houses built
// alike repeat the same child names.
const bool registered = scene_names::Register({
    "Islands",
    [](game::Headless_Game& g) {
        // The scene has to be loaded before the frame is run, so that this frame belongs to the
        // island screen and the managers behind the finders have had one frame there.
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
        // The build and home faces and their cameras
        {"Panel_Filler", Kind::Panel, Of(&Panel_Manager::Panel_Filler)},
        {"Panel_HomeScreen", Kind::Panel, Of(&Panel_Manager::Panel_HomeScreen)},
        {"Camera_Build", Kind::Camera, Of(&Panel_Manager::Camera_Build)},
        {"Camera_HomeScreen", Kind::Camera, Of(&Panel_Manager::Camera_HomeScreen)},
        {"ButtonHold", Kind::Button},
        {"Button_PlayLevel", Kind::Button},
        {"Button_Settings", Kind::Button},
        {"Panel_Settings", Kind::Panel},
        // The island manager's fields
        {"Button_Forward", Kind::Button, Of(&Island_Manager::Button_Forward)},
        {"Button_Backward", Kind::Button, Of(&Island_Manager::Button_Backward)},
        {"Image_To_Fill", Kind::Image, Of(&Island_Manager::Image_To_Fill)},
        {"Text_remainingBalls", Kind::Text, Of(&Island_Manager::Text_remainingBalls)},
        {"Text_IslandName", Kind::Text, Of(&Island_Manager::Text_IslandName)},
        {"Island_Banner_Image", Kind::Image, Of(&Island_Manager::Island_Banner_Image)},
        {"Island_BG_0", Kind::Object, First_BG},
        {"Island_0", Kind::Object},
        {"Bullet_Pooler", Kind::Object},
        // A house (every house is built alike)
        {"Island_0/House_0/Model/House_Complete", Kind::Object, House_0(&House::House_Complete)},
        {"Island_0/House_0/Model/House_Incomplete", Kind::Object, House_0(&House::House_Incomplete)},
        {"Island_0/House_0/Visual", Kind::Object, House_0(&House::Visual)},
        {"Island_0/House_0/Canvas_Gameobject", Kind::Object, House_0(&House::Canvas_Gameobject)},
        {"Island_0/House_0/Canvas_Gameobject/Text_Percentage", Kind::World_Text,
         House_0(&House::Text_Percentage)},
        {"Island_0/House_0/Confetti", Kind::Particles, House_0(&House::Confetti)},
        // Fruit, harvest and notifiers
        {"Panel_Harvest", Kind::Panel, Of(&Panel_Manager::Panel_Harvest)},
        {"Button_Harvest", Kind::Button},
        {"Panel_Notifiers", Kind::Panel},
        {"Item_Parent", Kind::Panel, Of(&Island_Manager::Item_Parent)},
        {"Image_Exclamation", Kind::Panel, Of(&Island_Manager::Image_Exclamation)},
        {"Panel_Small", Kind::Panel, Of(&Island_Manager::Panel_Small)},
        {"Panel_Big", Kind::Panel, Of(&Island_Manager::Panel_Big)},
        {"Coin_Images_Parent", Kind::Panel, Of(&Island_Manager::Coin_Images_Parent)},
        {"Panel_CoinArea", Kind::Panel, Of(&Coin_Manager::Panel_CoinArea)},
        {"Text_Coins", Kind::Text, Of(&Coin_Manager::Text_Coins)},
        // The harvest tutorial
        {"Panel_Tutorial", Kind::Panel, Of(&HomeScreen_Tutorial_Manager::Panel_Tutorial)},
        {"Tree_Timing", Kind::Panel, Of(&HomeScreen_Tutorial_Manager::Tree_Timing)},
        {"Tree_Timing_Image", Kind::Panel, Of(&HomeScreen_Tutorial_Manager::Tree_Timing_Image)},
        {"Button_Tree_Timing_Ok", Kind::Button, Of(&HomeScreen_Tutorial_Manager::Button_Tree_Timing_Ok)},
        {"Harvest_Notifier", Kind::Panel, Of(&HomeScreen_Tutorial_Manager::Harvest_Notifier)},
        {"Harvest_Notifier_Image", Kind::Panel, Of(&HomeScreen_Tutorial_Manager::Harvest_Notifier_Image)},
        {"Button_Harvest_Notifier_Ok", Kind::Button, Of(&HomeScreen_Tutorial_Manager::Button_Harvest_Notifier_Ok)},
        {"Harvest_Button", Kind::Panel, Of(&HomeScreen_Tutorial_Manager::Harvest_Button)},
        {"Harvest_Button_Image", Kind::Panel, Of(&HomeScreen_Tutorial_Manager::Harvest_Button_Image)},
        {"Canvas_Tree", Kind::Object, Of(&HomeScreen_Tutorial_Manager::Canvas_Tree)},
    },
});

}  // namespace
