#pragma once
#include <memory>
#include <vector>

#include "platform/object/Object.h"
#include "platform/object/World.h"
#include "services/Service_Managers.h"

namespace pf {
class Button;
class Camera;
}  // namespace pf

namespace game {

struct Island_Content;
class Bullet_Pooler;
class ButtonHold;
class HomeScreen_Tutorial_Manager;
class Island_Manager;
class ObjectRotator;
class PandaMoving;
class Panel_Manager;
class SceneLoad;
class Settings_Panel;
class Sound_Manager;

// What buildIslandScene made.
class Island_Labels;

struct Island_Scene_Objects {
    Island_Manager* manager = nullptr;  // on the root of the island row
    Panel_Manager* panels = nullptr;
    ButtonHold* hold = nullptr;
    Bullet_Pooler* pool = nullptr;
    Sound_Manager* sound = nullptr;
    PandaMoving* panda = nullptr;
    ObjectRotator* rotator = nullptr;
    pf::Button* play = nullptr;  // Button_PlayLevel
    Island_Labels* labels = nullptr;
    SceneLoad* playLoad = nullptr;
    pf::Object* settingsButton = nullptr;
    pf::Object* settingsScreen = nullptr;
    Settings_Panel* settings = nullptr;
    std::vector<pf::Object*> islands;
    pf::Object* harvestButton = nullptr;  // Button_Harvest
    HomeScreen_Tutorial_Manager* tutorial = nullptr;
    Service_Managers_Objects services;
};

// Builds the island screen: the islands of `content` in a row on the water with their houses,
// the backgrounds, the two cameras, the build face (ball bar and hold-to-build button) and the
// home face (play button and settings), the title banner with the browse arrows, the walking
// panda and the circling gull. Call inside the scene's build (a build scope is opened here too).
Island_Scene_Objects buildIslandScene(pf::World& world, std::shared_ptr<const Island_Content> content);

}  // namespace game
