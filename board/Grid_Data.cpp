/*
 * Turns the dragging and highlighting tuning from JSON into checked values. Load reads the shared
 * file and lays it over the built-in defaults; a layout passes its own overrides to Parse with the
 * shared tuning as base. Bad input ends in a ContentError, so a caller gets a complete result or
 * none.
 */
#include "board/Grid_Data.h"

#include "platform/content/Content.h"

namespace game {

// A missing key leaves `out` as the caller set it, which is how a base colour survives. Messages
// count from 1, so a bad blue is "value 3".
static void readTint(const nlohmann::json& j, const char* key, glm::vec4& out, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return;
    const std::string field = where + ": " + key;
    if (!it->is_array() || it->size() != 4)
        throw pf::ContentError(field + " must be a list of four numbers [red, green, blue, alpha]");
    for (int i = 0; i < 4; ++i) {
        const auto& v = (*it)[size_t(i)];
        if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1)
            throw pf::ContentError(field + ": value " + std::to_string(i + 1) +
                                   " must be a number from 0 to 1");
        out[i] = v.get<float>();
    }
}

Grid_Data Grid_Data::Load(const pf::Content& content) {
    auto file = content.readJson(File);
    return Parse(file.json, file.name, Grid_Data{});
}

Grid_Data Grid_Data::Parse(const nlohmann::json& j, const std::string& where, const Grid_Data& base) {
    namespace c = pf::content;
    c::requireObject(j, where);
    c::rejectUnknownFields(j, {"stackHeight", "offsetInZ", "Tile_Color_Selected", "Tile_Color_Unselected"},
                           where);
    Grid_Data d = base;
    c::read(j, "stackHeight", d.stackHeight, where);
    c::read(j, "offsetInZ", d.offsetInZ, where);
    readTint(j, "Tile_Color_Selected", d.Tile_Color_Selected, where);
    readTint(j, "Tile_Color_Unselected", d.Tile_Color_Unselected, where);
    return d;
}

}  // namespace game
