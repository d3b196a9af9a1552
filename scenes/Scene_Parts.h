#pragma once
// Pieces every scene builds the same way: a coloured mesh, the sound manager with its two
// sources, and the settings screen.
#include <functional>
#include <glm/vec3.hpp>
#include <string>

#include "platform/material/Color.h"
#include "platform/material/Renderer.h"
#include "platform/object/World.h"

namespace game {

class Settings_Panel;
class Sound_Manager;

// A child of `parent` drawn as `kind`, placed and scaled locally, in a plain colour.
pf::Renderer& Mesh(pf::Object& parent, const std::string& name, pf::MeshKind kind, glm::vec3 pos,
                   glm::vec3 scale, pf::Color color);

// The scene's Sound_Manager with its bgSoundSource and effectSource, on synthesised clips.
Sound_Manager& Build_Sound_Manager(pf::World& world);

// The settings screen: a dimmed backdrop that takes every press, the shell's settings panel and
// a close cross that plays the click, hides the screen and then runs `on_close`. Built active so
// that the panel wakes with the scene (and applies the stored switches); hidden right after.
struct Settings_Screen {
    pf::Object* screen = nullptr;
    Settings_Panel* panel = nullptr;
};
Settings_Screen Build_Settings_Screen(pf::World& world, pf::Object& canvas,
                                      std::function<void()> on_close = {});

}  // namespace game
