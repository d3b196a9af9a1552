#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace pf {
class World;
}

namespace game {

class Bot_Hands;

enum class Bot_Kind { Greedy, Random, Expert };
const char* toString(Bot_Kind kind);
std::optional<Bot_Kind> Bot_Kind_From(const std::string& name);

// What a bot sees of the board: each tile's chips (bottom first, colour numbers), whether a
// stack may be dropped on it, and its neighbours; the offered stacks by slot (empty: none).
struct Bot_View {
    struct Tile {
        std::vector<int> chips;
        bool open = false;
        bool locked = false;
        std::vector<int> neighbours;
        bool adLocked = false;
        bool scoreLocked = false;
        int scoreToUnlock = 0;
        bool busy = false;  // chips are landing on it or vanishing from it
    };
    struct Jar {
        int current = 0;
        int total = 0;
        std::vector<int> colours;
    };
    std::vector<Tile> tiles;
    std::vector<std::vector<int>> offer;  // three slots
    std::vector<int> wanted;              // colours the jars take (empty: every colour)
    int runToComplete = 10;
    // What the expert plans with besides: the jars, the level score and the board's timings.
    std::vector<Jar> jars;
    bool useAllChips = false;
    int score = 0;
    int hammers = 0, renews = 0;  // power-ups the player holds
    float jumpTime = 0.75f, jumpGap = 0.1f, vanishTime = 0.1f, vanishDelay = 0.1f;
};

struct Bot_Move {
    enum class Power { None, Hammer, Renew };
    int slot = -1;  // the offered stack dropped (no power-up)
    int tile = -1;  // where it goes, or the tile the hammer clears
    Power power = Power::None;
};

// Greedy: the drop that merges the most (a run reaching completion above all), keeping open
// clusters open when nothing merges. Random: any offered stack on any open tile. Expert: plans
// the offered stacks on a copy of the board (bots/Bot_Expert.h).
std::optional<Bot_Move> Choose_Move(Bot_Kind kind, const Bot_View& view, std::mt19937_64& rng);
// The greedy bot's score of one drop (higher is better), for tests and tuning.
double Greedy_Score(const Bot_View& view, int slot, int tile);

Bot_View Read_Board(pf::World& world);

struct Bot_Result {
    int level = 0;  // 1-based
    bool ended = false;
    bool passed = false;
    int moves = 0;
    int powerUps = 0;    // power-ups used
    double seconds = 0;  // game time played
    int score = 0;
    int target = 0;
};

struct Bot_Limits {
    double maxSeconds = 1800;  // game time
    int maxMoves = 600;
};

// Plays the board level the session is on (waiting for the board scene first) until the
// mission ends or a limit is reached. Moves go through the pointer, as a player's would.
Bot_Result Play_Level(Bot_Hands& hands, Bot_Kind kind, uint64_t seed, const Bot_Limits& limits = {});

}  // namespace game
