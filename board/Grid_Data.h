#pragma once
#include <glm/vec4.hpp>

namespace pf {
class Content;
}

namespace game {

// Dragging and tile highlighting. Tints are red, green, blue, alpha in 0..1.
struct Grid_Data {
    float stackHeight = 0.25f;
    float offsetInZ = 0.1f;
    glm::vec4 Tile_Color_Selected{0.55f, 0.85f, 0.55f, 1.0f};
    glm::vec4 Tile_Color_Unselected{1.0f, 1.0f, 1.0f, 1.0f};

    static constexpr const char* File = "tuning/Grid_Data.json";
    // Throws pf::ContentError naming the file and field.
    static Grid_Data Load(const pf::Content& content);
};

}  // namespace game
