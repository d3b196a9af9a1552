#pragma once
#include <memory>
#include <vector>

#include "board/Chips_Data.h"
#include "board/Chips_Prefabs.h"
#include "board/Grid_Data.h"
#include "board/Layout_Loader.h"
#include "core/Chip_Level_Data.h"
#include "core/Fruits_Images.h"
#include "meta/Island_Content.h"
#include "platform/object/World.h"
#include "runner/Runner_Tracks.h"

namespace pf {
class Content;
}

namespace game {

// Everything the board scene is built from, read once per run: the tuning assets, the chip and
// stack templates, the board layouts in the order of layouts/index.json and the level goals.
struct Board_Content {
    std::shared_ptr<const game::Chips_Data> Chips_Data;  // with the offered-stack template set
    std::shared_ptr<const game::Grid_Data> Grid_Data;
    std::shared_ptr<const game::Chips_Prefabs> Chips_Prefabs;
    std::shared_ptr<const game::Fruits_Images> Fruits_Images;
    std::shared_ptr<const game::Chip_Level_Data> Chip_Level_Data;
    std::vector<Board_Layout> Layouts;
    std::vector<pf::Template> Levels;  // one layout template per entry of Layouts
    std::shared_ptr<const game::Runner_Tracks> Runner_Tracks;
    std::shared_ptr<const game::Chips_Prefabs> Runner_Chips_Prefabs;  // single chips as track pickups
    // The island screen's chain of islands (islands/islands.json).
    std::shared_ptr<const Island_Content> Islands;

    // Object layer of the offered stacks' pick volumes ("Stack").
    static constexpr int Stack_Layer = 9;

    // Throws pf::ContentError naming the file and entry at fault.
    static Board_Content Load(const pf::Content& content);

    // The templates the game builds in code: one chip per colour (a hexagonal prism in the
    // colour's material, a Chip and a count label) and the empty offered stack.
    static std::shared_ptr<game::Chips_Prefabs> Make_Chip_Templates();
    static pf::Template Make_Stack_Template();
};

}  // namespace game
