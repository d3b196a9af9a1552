#pragma once
#include <cstdint>
#include <vector>

#include "bots/Bot.h"

namespace game {

class Bot_Hands;

// Plays on for about `frames` frames as a player would, from whatever screen the session is on:
// answers the consent form and closes test ads; on the board plays the level with the bot and
// then presses Next (or Retry); on the island screen holds the build button until the balls are
// spent (pressing again whenever a finished house stops the hold) and presses play. Returns the
// levels played on the board, in order.
std::vector<Bot_Result> Play_Rounds(Bot_Hands& hands, Bot_Kind kind, uint64_t seed, int64_t frames);

}  // namespace game
