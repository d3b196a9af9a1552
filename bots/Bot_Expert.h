#pragma once
#include <optional>
#include <random>

#include "bots/Bot.h"
#include "bots/Bot_Board.h"

namespace game {

// The expert playtester. It copies the settled board into a Bot_Board and plans the stacks on
// offer together: every offered stack on every open tile, then, for the most promising of
// those, every remaining stack on every tile still open, and so on until the offer is used up
// (a beam search over the placements, each played out with the board's own rules). The first
// drop of the best plan is made; the plan is made again before the next drop.
struct Expert_Tuning {
    int beam = 6;  // plans kept at each depth
};

std::optional<Bot_Move> Expert_Move(const Bot_View& view, std::mt19937_64& rng, const Expert_Tuning& tuning = {});

// How good a board is for the expert (higher is better): passed above all, lost below all,
// otherwise the jars' progress, the room left and how tidy the piles are.
double Expert_Value(const Bot_Board& board);

}  // namespace game
