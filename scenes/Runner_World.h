#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/object/Object.h"
#include "platform/object/World.h"

namespace pf {
class Camera;
class PathFollower;
}  // namespace pf

namespace game {

struct Board_Content;
struct Chips_Prefabs;
class Character_Controller;
class Chip_Stack_Generator;
class Runner_Level_Manager;

// What buildRunnerWorld made.
struct Runner_World_Objects {
    pf::Object* root = nullptr;  // Runner_Object: hidden until the runner opens
    Runner_Level_Manager* levels = nullptr;
    std::vector<pf::Object*> tracks;  // one level root per track, in content order
    pf::PathFollower* follower = nullptr;
    Character_Controller* character = nullptr;
    pf::Camera* camera = nullptr;
    // Names board overlays (jars, caption) to hide while the runner shows.
    std::function<void(std::vector<pf::Object*>)> hideBoardOverlays;
    // Gives the camera the height of the column the runner carries, to keep the track in sight.
    std::function<void(std::function<float()>)> followColumn;
    // Distance of each track's finish line along its path, in `tracks` order.
    std::vector<float> finishes;
};

// Builds the runner world of the board scene, hidden: the tracks of the content (path, ground
// and edges, stack anchors, rows of single chips, hurdles, movers, finish line), the character
// on its path follower and the camera that follows it from behind and above, which takes over
// from `boardCamera` while the runner shows. Stacks fall back to the colours `generator` offers
// when the board shows too few. Call inside the board scene's build scope.
Runner_World_Objects buildRunnerWorld(pf::World& world, const Board_Content& content, pf::Camera* boardCamera,
                                      Chip_Stack_Generator* generator);

// The runner's templates: an empty track stack (a pickup, five times the chips' size) and single
// chips that are pickups, standing up to face the runner.
pf::Template Make_Runner_Stack_Template();
std::shared_ptr<Chips_Prefabs> Make_Runner_Chip_Templates(const Chips_Prefabs& boardChips);

}  // namespace game
