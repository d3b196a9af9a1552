#pragma once
#include <memory>

#include "platform/object/Object.h"
#include "platform/object/World.h"

namespace game {

struct Board_Content;
class Chip_Stack_Generator;
class Coin_Manager;
class Images_Spawner;
class PowerUpManager;
class Settings_Panel;
class UI_Manager;

// What buildBoardScreens made.
struct Board_Screens_Objects {
    UI_Manager* ui = nullptr;
    PowerUpManager* powerUps = nullptr;
    Coin_Manager* coins = nullptr;
    Images_Spawner* spawner = nullptr;
    pf::Object* runnerButton = nullptr;    // Button_SpawnRunner
    pf::Object* settingsButton = nullptr;  // the gear on the gameplay panel
    pf::Object* settingsScreen = nullptr;  // Panel_Settings: backdrop, settings panel, close
    Settings_Panel* settings = nullptr;
};

// Builds the board screen's interface under `canvas` (an object with a pf::Canvas): the
// gameplay panel with the coin panel, the power-up buttons and their badges, the runner button,
// the settings gear and the spawn-chips panel; the settings screen (built once per level, so its
// panel applies the stored music and sound settings to this scene's sound sources); the hammer and hand
// banners and the buy panel; the pass screen with the next-fruit bar and its pop-up; the fail, runner-home
// and showcase screens; the reward flight toward the jars at the top. Also builds the knife in the world and
// the showcase camera. Call inside the board scene's build scope, after the canvas and the jars.
//
// Everything on screen sits either in the band above the board (the jars' band and the row just
// under it) or on screens that show only once the board takes no input, so a press meant for a
// button never lands on a tile or a stack.
Board_Screens_Objects buildBoardScreens(pf::World& world, pf::Object& canvas, const Board_Content& content,
                                        Chip_Stack_Generator* generator);

}  // namespace game
