#pragma once
#include <array>

#include "platform/object/Object.h"
#include "platform/ui/Button.h"
#include "shell/Settings_Panel.h"

namespace game {

// What buildSettingsPanel made.
struct Settings_Panel_Objects {
    pf::Object* root = nullptr;
    Settings_Panel* panel = nullptr;
    // The three switches, bound to SwitchMusic, SwitchSound and SwitchVibration.
    std::array<pf::Button*, 3> switches{};
};

// Builds the settings panel (title, three labelled switches with their on/off pictures, the
// Settings_Panel on the root) under `parent`, an object on a canvas.
//
// The toggles reach the scene's sound sources when the Settings_Panel wakes, that is when its
// object is first active: a scene that keeps the panel hidden until opened should build it
// active and hide it afterwards, or the stored music and sound settings wait for the first
// opening.
Settings_Panel_Objects buildSettingsPanel(pf::World& world, pf::Object& parent);

}  // namespace game
