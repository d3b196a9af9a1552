#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "board/rules/Pile.h"

namespace game::rules {

// The merge: a tile whose top colour meets the same top colour on one, two or three of its
// neighbours gathers that colour by a chain of transfers, each moving the whole top run (as last
// counted) of one pile onto another. Four or more matching neighbours, or none, move nothing.
// The board (board/Grid_Tile) and the bots' planning copy (bots/Bot_Board) both ask here.
//
// A transfer names the tile itself (`Self`) or its k-th matching neighbour (0, 1, 2, in
// neighbour order). The chain runs its transfers one after the other, each when the previous
// receiver's last chip has landed; a transfer with nothing to move ends the chain. After the
// last one every tile of the chain checks its neighbours again and the last receiver tests its
// top run for completion.
inline constexpr int8_t Self = -1;

struct Transfer {
    int8_t from = Self;
    int8_t to = Self;
    friend constexpr bool operator==(const Transfer&, const Transfer&) = default;
};

struct Transfers {
    std::array<Transfer, 3> steps{};
    int count = 0;
    const Transfer* begin() const { return steps.data(); }
    const Transfer* end() const { return steps.data() + count; }
    bool empty() const { return count == 0; }
};

// The second match: the colour just under the tile's top run is the top colour of one of its
// neighbours (`neighbourTops`, every neighbour's top colour).
template <class Tops>
constexpr bool Second_Match(const Pile_Facts& tile, const Tops& neighbourTops) {
    if (tile.size == tile.topRun) return false;
    for (Colour t : neighbourTops)
        if (t == tile.underTop) return true;
    return false;
}

// The decision table: which transfers a tile with these facts starts with its matching
// neighbours (`matches`, in neighbour order).
Transfers Merge_Transfers(const Pile_Facts& tile, bool secondMatch, std::span<const Pile_Facts> matches);

}  // namespace game::rules
