/*
 * Drives the board scene from a test. The constructor sets up store, seed and PP, settles the
 * content, registers the game's scenes with it and then loads the board, which needs all of these
 * in place. After that, tests look up tiles and offered stacks through the scene's singletons and
 * turn them into screen points, which they feed back as pointer input. Each pointer call advances
 * the world by one frame.
 */
#include "tests/support/game/Headless_Game.h"

#include "board/Grid_Controller.h"
#include "board/Grid_Tile.h"
#include "core/PP.h"
#include "input/Chip_Stack_Generator.h"
#include "platform/camera/Camera.h"
#include "platform/content/Content.h"
#include "platform/input/Input.h"
#include "scenes/Board_Content.h"
#include "scenes/Board_Points.h"
#include "scenes/Game_Scenes.h"
#include "shell/Scene_Index.h"

namespace game {

std::shared_ptr<const Board_Content> Standard_Content() {
    static auto content = std::make_shared<const Board_Content>(Board_Content::Load(pf::Content::standard()));
    return content;
}

Headless_Game::Headless_Game(Options options) {
    world.setStore(store);
    world.random().seed(options.seed);
    // Binding comes before the first PP write, so the hint flag here and the level number in
    // Load_Board both go to this game's store.
    PP::bind(*store);
    if (!options.firstLevelGuide) PP::FirstStackHintPlayed(1);
    content = options.content ? options.content
                              : std::make_shared<const Board_Content>(
                                    Board_Content::Load(pf::Content::standard(options.contentOverride)));
    registerGameScenes(world, content);
    Load_Board(options.level);
}

Headless_Game::~Headless_Game() {
    PP::unbind();
}

void Headless_Game::Load_Board(int level) {
    PP::CurrentLevel(level);
    world.loadSceneNow(Scene_Index::Board);
    world.runFrames(1);
}

std::vector<Grid_Tile*> Headless_Game::Tiles() const {
    auto grid = Grid_Controller::instance;
    return grid ? grid->get_Grid_Tiles() : std::vector<Grid_Tile*>{};
}

Chip_Stack* Headless_Game::Offered(int slot) const {
    auto gen = Chip_Stack_Generator::Instance;
    return gen ? gen->Offered(slot) : nullptr;
}

glm::vec2 Headless_Game::Screen_Point(const glm::vec3& p) const {
    return Board_Screen_Point(const_cast<pf::World&>(world), p).value_or(kNowhere);
}

glm::vec2 Headless_Game::Tile_Point(int tile) const {
    return Tile_Screen_Point(const_cast<pf::World&>(world), tile).value_or(kNowhere);
}

glm::vec2 Headless_Game::Slot_Point(int slot) const {
    return Slot_Screen_Point(const_cast<pf::World&>(world), slot).value_or(kNowhere);
}

void Headless_Game::Press(glm::vec2 p) {
    world.service<pf::Input>().press(p.x, p.y);
    world.runFrames(1);
}

void Headless_Game::Move(glm::vec2 p) {
    world.service<pf::Input>().move(p.x, p.y);
    world.runFrames(1);
}

void Headless_Game::Release() {
    world.service<pf::Input>().release();
    world.runFrames(1);
}

// With 4 steps from x = 0 to x = 100 the moves go to 25, 50, 75 and 100, so the pointer is exactly
// at `to` before the release. The whole drag takes steps + 2 frames.
void Headless_Game::Drag(glm::vec2 from, glm::vec2 to, int steps) {
    Press(from);
    for (int k = 1; k <= steps; ++k) Move(from + (to - from) * (float(k) / float(steps)));
    Release();
}

}  // namespace game
