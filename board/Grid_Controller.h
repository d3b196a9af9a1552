#pragma once
#include <memory>
#include <vector>

#include "board/Chip_List.h"
#include "core/Chip_Color.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace pf {
class Object;
}

namespace game {

struct Chips_Data;
struct Grid_Data;
class Grid_Tile;

// Sits on the root of a board layout, knows its tiles, fails the level when no tile is open
// any more, and answers the colour questions of the stack generators.
class Grid_Controller : public pf::Component {
public:
    static pf::Ref<Grid_Controller> instance;

    std::shared_ptr<const game::Chips_Data> Chips_Data;
    std::shared_ptr<const game::Grid_Data> Grid_Data;
    pf::Ref<pf::Object> Grid_Tiles_Parent;

    // Distinct colours of every chip on the board, in order of first appearance.
    std::vector<game::Chip_Color> TypesOf_ChipsColors_Used();
    // Distinct top colours of occupied tiles that still have an empty neighbour.
    std::vector<game::Chip_Color> TypesOf_ChipsColors_WithOpenTiles();
    // Number of tiles a stack could be dropped on right now.
    int ReturnEmptyCells();

    // The tiles, in hierarchy order.
    std::vector<Grid_Tile*> get_Grid_Tiles() const;

    void awake() override;
    void start() override;

private:
    void Check_ForFailure();

    std::vector<pf::Ref<Grid_Tile>> Grid_Tiles;
    Chip_List Chips;
    Chip_List Chips_WithOpenTiles;
};

}  // namespace game
