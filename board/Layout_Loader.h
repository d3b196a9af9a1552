#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/Chip_Color.h"
#include "platform/object/World.h"

namespace pf {
class Content;
}

namespace game {

struct Chips_Data;
struct Grid_Data;

// One tile of a board layout, with the values the scene sets on its Grid_Tile.
struct Layout_Tile {
    int q = 0;  // axial hexagonal coordinates (docs/content.md, "Board layouts")
    int r = 0;
    std::vector<game::Chip_Color> Starting_Chips;
    bool IsAdBased = false;
    bool IsScoreBased = false;
    int ScoreToUnlock = 0;
};

// A board layout read from content/layouts/: its tiles in hierarchy order and the tuning its
// Grid_Controller carries (the game's assets with the layout's own overrides applied).
struct Board_Layout {
    std::string name;  // where it came from, for messages and the root object's name
    std::vector<Layout_Tile> tiles;
    std::shared_ptr<const game::Chips_Data> Chips_Data;
    std::shared_ptr<const game::Grid_Data> Grid_Data;
};

// Reads board layouts and turns them into layout templates for Level_Manager.Levels.
// Every error is a pf::ContentError whose message starts with the file and, for a tile, its
// position in the list: "layouts/a.json: tiles[3] (q 1, r 0): ...".
class Layout_Loader {
public:
    // Board geometry: flat-topped hexagons whose centres lie Tile_Spacing apart. The tile
    // collider (a sphere of Tile_Collider_Radius) and the tile's neighbour sphere (its default
    // radius 0.15) overlap for centres Tile_Spacing apart (0.2 < 0.25) but not for the next
    // ring (0.346 > 0.25), so the neighbours are exactly the up-to-six adjacent hexagons.
    static constexpr float Tile_Spacing = 0.2f;
    static constexpr float Tile_Collider_Radius = 0.1f;
    // The object layer of the tiles' colliders ("Tile"), for the input's ray casts.
    static constexpr int Tile_Layer = 8;
    // Limits no designed board comes near and a phone plays comfortably; content beyond them
    // is refused at load, naming the file and the entry.
    static constexpr int Max_Tiles = 400;
    static constexpr int Max_Coordinate = 64;  // |q| and |r|
    static constexpr int Max_Layouts = 1000;   // entries of the index
    static constexpr const char* Folder = "layouts";
    static constexpr const char* Index_File = "layouts/index.json";

    // Centre of a tile on the board (local to the board object that carries the tiles).
    static glm::vec3 Tile_Position(int q, int r);

    static Board_Layout Parse(const nlohmann::json& j, const std::string& where,
                              std::shared_ptr<const game::Chips_Data> chipsData,
                              std::shared_ptr<const game::Grid_Data> gridData);
    static Board_Layout Parse_Text(std::string_view text, const std::string& where,
                                   std::shared_ptr<const game::Chips_Data> chipsData,
                                   std::shared_ptr<const game::Grid_Data> gridData);
    // `file` is relative to the layouts folder ("hex19.json").
    static Board_Layout Load(const pf::Content& content, const std::string& file,
                             std::shared_ptr<const game::Chips_Data> chipsData,
                             std::shared_ptr<const game::Grid_Data> gridData);
    // Every layout of layouts/index.json, in its order (the order of Level_Manager.Levels).
    static std::vector<Board_Layout> Load_All(const pf::Content& content,
                                              std::shared_ptr<const game::Chips_Data> chipsData,
                                              std::shared_ptr<const game::Grid_Data> gridData);

    // The layout template: a root with a Grid_Controller, a "Grid_Tiles_Parent" child that turns with
    // the board, and one tile object per layout tile (collider on Tile_Layer, Grid_Tile, the
    // normal, advertisement-lock and score-lock visuals, the score label).
    static pf::Template Make_Template(Board_Layout layout);
    static std::vector<pf::Template> Make_Templates(std::vector<Board_Layout> layouts);
};

}  // namespace game
