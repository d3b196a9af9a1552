/*
 * Sets up a world with its own store, random seed and content, loads the board scene and lets a
 * caller play it through simulated pointer input. Tile_Point and Slot_Point turn tiles and offered
 * stacks into screen points; Press, Move and Release pass such points to the input service and run
 * one frame each, so the game reacts before the next call.
 */
#include "scenes/Headless_Game.h"

#include "board/Grid_Controller.h"
#include "board/Grid_Tile.h"
#include "core/PP.h"
#include "input/Chip_Stack_Generator.h"
#include "platform/camera/Camera.h"
#include "platform/content/Content.h"
#include "platform/input/Input.h"
#include "scenes/Board_Content.h"
#include "scenes/Game_Scenes.h"
#include "shell/Scene_Index.h"

namespace game {

namespace {
// The middle of an offered stack's pick volume above its anchor (anchor units).
constexpr glm::vec3 kStackMiddle{0, 0.08f, 0};
}  // namespace

Headless_Game::Headless_Game(Options options) {
    world.setStore(store);
    // Seeded before the board loads, so that draws made during the build repeat for the same seed.
    world.random().seed(options.seed);
    // Must come before Load_Board, which writes the level through PP.
    PP::bind(*store);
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
    pf::Camera* cam = pf::Camera::main(const_cast<pf::World&>(world));
    return cam ? glm::vec2(cam->worldToScreenPoint(p)) : glm::vec2(0);
}

glm::vec2 Headless_Game::Tile_Point(int tile) const {
    auto tiles = Tiles();
    // An index out of range gives (-1, -1); a missing camera gives (0, 0), from Screen_Point.
    if (tile < 0 || tile >= int(tiles.size())) return glm::vec2(-1);
    return Screen_Point(tiles[size_t(tile)]->transform().position());
}

glm::vec2 Headless_Game::Slot_Point(int slot) const {
    auto gen = Chip_Stack_Generator::Instance;
    if (!gen || slot < 0 || slot > 2 || !gen->Spawn_Positions[size_t(slot)]) return glm::vec2(-1);
    return Screen_Point(gen->Spawn_Positions[size_t(slot)]->transform().transformPoint(kStackMiddle));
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

// With 4 steps the pointer stops at 1/4, 1/2, 3/4 and exactly at `to`, taking six frames with the
// press and the release. With 0 steps it is released at `from`.
void Headless_Game::Drag(glm::vec2 from, glm::vec2 to, int steps) {
    Press(from);
    for (int k = 1; k <= steps; ++k) Move(from + (to - from) * (float(k) / float(steps)));
    Release();
}

}  // namespace game
