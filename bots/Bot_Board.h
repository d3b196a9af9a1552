#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "board/rules/Pile.h"

namespace game {

struct Bot_View;

// A fast copy of the settled board for planning: the tiles' piles and locks, the level score,
// the jars, and the same merge, completion and unlock rules the tiles run (board/rules), with the
// same durations, on an event queue of its own instead of the frame loop. Copying one is cheap (a
// copy assigned over an earlier one reuses its storage), so a planner can try many drops.
class Bot_Board {
public:
    static constexpr int Max_Neighbours = 6;

    struct Tile {
        std::vector<uint8_t> chips;  // colour numbers, bottom first
        std::array<int16_t, Max_Neighbours> neighbours{};
        int8_t neighbourCount = 0;
        bool adLocked = false;
        bool scoreLocked = false;
        int scoreToUnlock = 0;
        // The top run as the tile last counted it (its colour and length); the merges read the
        // count, as the tiles do, not the pile itself.
        uint8_t topColour = 0;
        int topRun = 0;
        bool busy = false;
    };

    struct Jar {
        int current = 0;
        int total = 0;
        std::array<uint8_t, 11> entries{};  // per colour: how many times the jar takes it
    };

    std::vector<Tile> tiles;
    std::array<Jar, 3> jars{};  // slots the level does not use stay at 0 of 0 (full)
    int jarCount = 0;
    int score = 0;  // the level score, which the score locks compare against
    int runToComplete = 10;
    float jumpTime = 0.75f, jumpGap = 0.1f, vanishTime = 0.1f, vanishDelay = 0.1f;
    bool passed = false;
    // Runs completed since the copy was made, and the chips they held.
    int completions = 0;
    int chipsCompleted = 0;
    // Game time the last drop took to settle.
    double settleSeconds = 0;

    // The board a bot sees; jars and timings come with the view.
    static Bot_Board From_View(const Bot_View& view);

    bool Is_Open(int tile) const {
        const Tile& t = tiles[std::size_t(tile)];
        return rules::Is_Open(!t.chips.empty(), t.busy, t.adLocked, t.scoreLocked);
    }
    int Open_Count() const;
    bool Failed() const { return !passed && Open_Count() == 0; }

    // Drops a stack (colour numbers, bottom first) on an open tile and runs every merge,
    // completion and unlock it leads to until the board is quiet again.
    void Place(int tile, const uint8_t* stack, int count);
    void Place(int tile, const std::vector<int>& stack);
    // The hammer: the tile's chips are gone (its neighbours are not checked again).
    void Clear(int tile);

    // The rules, one step each, as the tiles run them (public for the planner's tests).
    void Recount(int tile);
    bool Uniform(int tile) const { return tiles[std::size_t(tile)].topRun == int(tiles[std::size_t(tile)].chips.size()); }

private:
    enum class Kind : uint8_t { Check, Complete, Transfer_Done, Vanish_Done };
    struct Event {
        double time;
        uint32_t order;
        Kind kind;
        int16_t tile;    // Check, Complete, Vanish_Done: the tile; Transfer_Done: the chain
        int16_t step;    // Transfer_Done: the transfer that ended
        uint8_t colour;  // Vanish_Done
        int16_t size;    // Vanish_Done
    };
    struct Chain {
        std::array<int16_t, 6> tiles{};
        int8_t count = 0;  // tiles in the chain: 2, 4 or 6
    };

    bool Area_Busy(int tile) const;
    void Check(int tile);
    void Complete_Test(int tile);
    void Run_Chain(int chain, int step);
    void Vanish_Done(int tile, uint8_t colour, int size);
    void Count_Jars(uint8_t colour, int amount);
    void Open_Score_Locks();
    void Schedule(double delay, Kind kind, int tile, int step = 0, uint8_t colour = 0, int size = 0);
    void Run_Events();

    std::vector<Event> events_;  // a heap, earliest first
    std::vector<Chain> chains_;
    std::vector<uint8_t> moving_;
    double now_ = 0;
    int scorePending = -1;  // a lone jar's count-up sets the level score to this when it ends
    double scorePendingAt = 0;
    uint32_t order_ = 0;
};

}  // namespace game
