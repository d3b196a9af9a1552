#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "board/Chip_List.h"
#include "board/rules/Pile.h"
#include "core/Chip_Color.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace pf {
class Object;
class TextLabel;
}  // namespace pf

namespace game {

class Chip_Stack;
class Grid_Controller;
struct Chips_Prefabs;

// One cell of the board: a pile of chips, its neighbours, its lock and the cached summary of
// its top run. Chips flow between neighbouring tiles from here, and a full top run vanishes
// and scores from here.
//
// Neighbours are found once, when the tile wakes, through an overlap sphere of `radius`; every
// collider of the layout must therefore be awake before the first tile (Layout_Loader builds
// layouts that way). They are kept counter-clockwise by direction on the board, starting at
// north-east: NE, N, NW, SW, S, SE.
class Grid_Tile : public pf::Component {
public:
    pf::Ref<pf::Object> Visual;
    std::vector<game::Chip_Color> Starting_Chips;
    pf::Ref<pf::Object> Visual_AdBased;
    bool IsAdBased = false;
    pf::Ref<pf::Object> Visual_ScoreBased;
    bool IsScoreBased = false;
    int ScoreToUnlock = 0;
    pf::Ref<pf::TextLabel> Label_ScoreToUnlock;
    float radius = 0.15f;
    bool ChipsPlaced = false;
    std::vector<pf::Ref<Grid_Tile>> Neighboring_Cells;
    Chip_List Chips;
    bool Chips_Are_Being_Vanished = false;

    void UpdateNeighboringCells();
    // Neighbours worked out by whoever built the board from its coordinates, in the order
    // UpdateNeighboringCells would find them; the tile then does no search of its own when it
    // wakes (a board of n tiles is set up in n steps, not n searches over n colliders).
    void Set_Neighbours(std::vector<pf::Ref<Grid_Tile>> cells);
    void Check_ForVisual();
    void Calculate_Total_Top_Chips();
    bool Check_for_EmptyNeighbors() const;
    // Puts `chips` (bottom first) on this empty, open tile as if the layout had them from the
    // start; the first level's teaching sets up its first move this way. False when the tile
    // cannot take them.
    bool Give_Starting_Chips(const std::vector<game::Chip_Color>& chips);
    void OnGridRotated();

    // Merging with neighbours.
    void Check_Neighboring_Cells();
    void HandleSingleMatch(int neighborIndex);
    void HandleDoubleMatch(const std::vector<int>& neighborNumbers);
    void HandleTripleMatch(const std::vector<int>& neighborNumbers);
    void forCount_1(Grid_Tile* neighbor1, Grid_Tile* neighbor2);
    void forCount_2(Grid_Tile* neighbor1, Grid_Tile* neighbor2, Grid_Tile* neighbor3, Grid_Tile* neighbor4);
    void forCount_3(Grid_Tile* neighbor1, Grid_Tile* neighbor2, Grid_Tile* neighbor3, Grid_Tile* neighbor4,
                    Grid_Tile* neighbor5, Grid_Tile* neighbor6);
    Chip_List PlaceYourChipsHere();
    void Add_New_Chips(Chip_List chips, std::function<void()> action);
    bool Check_If_Neighbor_Has_Second_Chip() const;

    // Completion of a full top run.
    void Check_If_MinimumChip_ThresholdReached();

    // Hub handlers.
    void OnChipsPlaced_On_GridCell(Chip_Stack* chip_Stack, Grid_Tile* grid_Cell);
    void OnHammerUsed(Grid_Tile* grid_Tile);
    void OnMissionPass();
    void OnChipStackComplete(game::Chip_Color chip_Color, int32_t amount, Grid_Tile* grid_Tile);

    // Read-only views of the tile's own bookkeeping.
    const Chip_List& get_Top_Chips() const { return Top_Chips; }
    game::Chip_Color get_Top_Chip_Color() const { return Top_Chip_Color; }
    int get_Total_Chips() const { return Total_Chips; }
    int get_Total_Top_Chips() const { return Total_Top_Chips; }
    float get_Chips_Gap() const { return Chips_Gap; }
    int get_MinChipsAmount_ForScoring() const { return MinChipsAmount_ForScoring; }
    float get_Vanishing_Time() const { return Vanishing_Time; }
    float get_Vanishing_Time_Delay() const { return Vanishing_Time_Delay; }
    float get_Jump_Duration() const { return Jump_Duration; }
    float get_Jump_Gap() const { return Jump_Gap; }
    // Uniform: every chip has the top colour (an empty tile is uniform).
    bool Is_Uniform() const { return Total_Chips == Total_Top_Chips; }
    // True while no lock is on and no chip is on the tile or on its way.
    bool Is_Open() const { return rules::Is_Open(ChipsPlaced, Chips_Are_Being_Vanished, IsAdBased, IsScoreBased); }

    void awake() override;
    void start() override;

private:
    bool neighboursGiven_ = false;
    void Initialise();
    void SpawnStartingChips();
    bool AreaBusy() const;
    // The pile as it lies now (board/rules reads these).
    rules::Pile_Facts Facts() const;
    // Runs the merge the rules decide for these matching neighbours (indices into
    // Neighboring_Cells, in order).
    void Merge(const std::vector<int>& neighborNumbers);
    void Completion_Step(game::Chip_Color color, int32_t size);

    Chip_List Top_Chips;
    game::Chip_Color Top_Chip_Color = game::Chip_Color::None;
    int Total_Chips = 0;
    int Total_Top_Chips = 0;
    float Chips_Gap = 0.033f;
    int MinChipsAmount_ForScoring = 10;
    float Vanishing_Time = 0.1f;
    float Vanishing_Time_Delay = 0.1f;
    float Jump_Duration = 0.75f;
    float Jump_Gap = 0.1f;
    [[maybe_unused]] int number = 0;
    std::shared_ptr<const game::Chips_Prefabs> Chips_Prefabs;
    pf::Ref<Grid_Controller> controller_;
};

}  // namespace game
