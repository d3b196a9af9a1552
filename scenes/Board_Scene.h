#pragma once
#include <array>
#include <memory>

#include "platform/object/Object.h"
#include "platform/object/World.h"
#include "scenes/Board_Screens.h"
#include "scenes/Runner_Harvest.h"
#include "scenes/Runner_World.h"
#include "services/Service_Managers.h"

namespace pf {
class Camera;
class Canvas;
}  // namespace pf

namespace game {

struct Board_Content;
class All_Jars_References;
class Chip_Stack_Generator;
class Game_Controller;
class Input_Manager;
class Level_Manager;
class Managers_Controller;
class Sound_Manager;

// What buildBoardScene made. The layout itself (Grid_Controller and tiles) is created by the
// Level_Manager when the build scope closes: reach it through Grid_Controller::instance.
struct Board_Scene_Objects {
    pf::Camera* camera = nullptr;
    pf::Object* light = nullptr;
    Game_Controller* hub = nullptr;
    Managers_Controller* managers = nullptr;
    Level_Manager* levels = nullptr;
    pf::Object* board = nullptr;  // Grid_Tiles: the swipe turns it; the layout is created inside it
    Sound_Manager* sound = nullptr;
    Chip_Stack_Generator* generator = nullptr;
    std::array<pf::Object*, 3> spawnPositions{};
    Input_Manager* input = nullptr;
    pf::Canvas* canvas = nullptr;
    All_Jars_References* jars = nullptr;
    Board_Screens_Objects screens;      // panels, power-ups, coins, reward flight
    Runner_World_Objects runner;        // hidden until the runner opens
    Runner_Harvest_Objects harvest;     // the chips the runner carries, the results showcase
    Service_Managers_Objects services;  // the managers made here (none when already live)
};

// Builds the board scene's objects for the level in PP.CurrentLevel. Call inside the scene's
// build (a World::BuildScope is opened here too); the components wake when it closes.
Board_Scene_Objects buildBoardScene(pf::World& world, std::shared_ptr<const Board_Content> content);

}  // namespace game
