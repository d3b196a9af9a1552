#pragma once
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>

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
    // The fields present in `j` over those of `base` (a layout's overrides start from the
    // shared tuning); `where` prefixes every message.
    static Grid_Data Parse(const nlohmann::json& j, const std::string& where, const Grid_Data& base);
};

}  // namespace game
