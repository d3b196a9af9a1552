/*
 * Fills a scene table with one builder per build index and hands it to the world. The island and
 * board builders capture the shared content, so it lives as long as they do.
 */
#include "scenes/Game_Scenes.h"

#include <vector>

#include "scenes/Board_Content.h"
#include "scenes/Board_Scene.h"
#include "scenes/Island_Scene.h"
#include "shell/Scene_Index.h"
#include "shell/Splash_Scene.h"

namespace game {

void registerGameScenes(pf::World& world, std::shared_ptr<const Board_Content> content) {
    // Sized by Count first, so each scene can be assigned straight to its own index.
    std::vector<pf::SceneDef> scenes(Scene_Index::Count);
    scenes[Scene_Index::Splash] = {Scene_Index::name(Scene_Index::Splash),
                                   [](pf::World& w) { buildSplashScene(w); }};
    scenes[Scene_Index::Islands] = {Scene_Index::name(Scene_Index::Islands), [content](pf::World& w) {
                                        buildIslandScene(w, content->Islands);
                                    }};
    scenes[Scene_Index::Board] = {Scene_Index::name(Scene_Index::Board),
                                  [content](pf::World& w) { buildBoardScene(w, content); }};
    world.setScenes(std::move(scenes));
}

}  // namespace game
