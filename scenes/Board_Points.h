#pragma once
// Where the board's tiles and the offered stacks show on the screen, through the main camera:
// the one projection the driver's scripts and the test harness both aim with.
#include <glm/glm.hpp>
#include <optional>

#include "platform/object/World.h"

namespace game {

// Screen pixels (origin top-left, y down) of a world point. Empty without a main camera, for a
// point behind the camera, and for one off the screen: a press there would reach nothing.
std::optional<glm::vec2> Board_Screen_Point(pf::World& world, const glm::vec3& p);
// A tile's centre (tiles in the layout's order) and the middle of an offered slot's stack;
// empty for an index with no tile or slot, as for a point off the screen.
std::optional<glm::vec2> Tile_Screen_Point(pf::World& world, int tile);
std::optional<glm::vec2> Slot_Screen_Point(pf::World& world, int slot);

}  // namespace game
