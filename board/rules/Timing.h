#pragma once

namespace game::rules {

// The board's clock, shared by the tiles and the bots' planning copy.

// A tile whose check or completion test meets a busy tile in its area (itself or a neighbour:
// chips landing on it or vanishing from it) tries again this long after, in real seconds.
inline constexpr double Retry_Seconds = 0.5;

// The hammer's tile is flattened this long after the tap (the knife's flight), real seconds.
inline constexpr double Hammer_Delay_Seconds = 1.2;

// A transfer of `chips` chips: chip k (from 0) leaves `gap` * (k + 1) after the start and lands
// `jump` later, so the receiver is busy until the last one is down.
constexpr double Transfer_Seconds(int chips, float gap, float jump) {
    return double(gap) * double(chips) + double(jump);
}

// A completed run of `chips` chips: chip j (from the top) starts shrinking `delay` * j after the
// start and is gone `time` later; the tile is busy until the last one is.
constexpr double Vanish_Seconds(int chips, float delay, float time) {
    return double(delay) * double(chips - 1) + double(time);
}

}  // namespace game::rules
