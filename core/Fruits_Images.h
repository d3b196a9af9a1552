#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "core/Chip_Color.h"

namespace pf {
class Content;
}

namespace game {

// One fruit picture per chip colour: colour c at entry c - 1. Pictures are names the renderer
// draws (pf::Image::sprite).
struct Fruits_Images {
    std::vector<std::string> Fruit_image;

    // The picture of a colour; empty when the table has none for it.
    std::string Picture_For(game::Chip_Color color) const;

    static constexpr const char* File = "tuning/Fruits_Images.json";
    // Throws pf::ContentError naming the file and entry.
    static Fruits_Images Load(const pf::Content& content);
    // The same from parsed JSON; `where` names the file in messages.
    static Fruits_Images Parse(const nlohmann::json& j, const std::string& where);
};

}  // namespace game
