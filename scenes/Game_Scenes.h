#pragma once
#include <memory>

#include "platform/object/World.h"

namespace game {

struct Board_Content;

// Puts the game's scenes in the world's scene list in build-index order (shell/Scene_Index.h):
// the splash, the island screen and the board scene, built from `content`.
void registerGameScenes(pf::World& world, std::shared_ptr<const Board_Content> content);

}  // namespace game
