/*
 * Turns world points into screen positions. The tile and slot lookups check their index and the
 * live grid or generator, then pass a world position to the shared projection, which rejects what
 * the main camera does not show.
 */
#include "scenes/Board_Points.h"

#include "board/Grid_Controller.h"
#include "board/Grid_Tile.h"
#include "input/Chip_Stack_Generator.h"
#include "platform/camera/Camera.h"

namespace game {

namespace {
// The middle of an offered stack's pick volume above its anchor (anchor units).
constexpr glm::vec3 kStackMiddle{0, 0.08f, 0};
}  // namespace

std::optional<glm::vec2> Board_Screen_Point(pf::World& world, const glm::vec3& p) {
    pf::Camera* cam = pf::Camera::main(world);
    if (!cam) return std::nullopt;
    const glm::vec3 s = cam->worldToScreenPoint(p);
    const glm::vec2 screen = cam->pixelSize();
    // The edges count as on screen: at a width of 1080, x = 1080 passes and 1080.5 does not.
    if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > screen.x || s.y > screen.y) return std::nullopt;
    return glm::vec2(s.x, s.y);
}

std::optional<glm::vec2> Tile_Screen_Point(pf::World& world, int tile) {
    auto grid = Grid_Controller::instance;
    if (!grid) return std::nullopt;
    const auto tiles = grid->get_Grid_Tiles();
    if (tile < 0 || tile >= int(tiles.size())) return std::nullopt;
    return Board_Screen_Point(world, tiles[size_t(tile)]->transform().position());
}

std::optional<glm::vec2> Slot_Screen_Point(pf::World& world, int slot) {
    auto gen = Chip_Stack_Generator::Instance;
    if (!gen || slot < 0 || slot > 2 || !gen->Spawn_Positions[size_t(slot)]) return std::nullopt;
    // The offset takes the anchor's scale: at 0.5, 0.08 becomes 0.04 in the world.
    return Board_Screen_Point(world, gen->Spawn_Positions[size_t(slot)]->transform().transformPoint(kStackMiddle));
}

}  // namespace game
