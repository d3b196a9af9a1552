#pragma once
#include <algorithm>
#include <vector>

#include "core/Chip_Color.h"

namespace game {

// One goal jar: the colours it collects.
struct Jar {
    std::vector<game::Chip_Color> Chip_Color;
};

// How many times a completed colour counts for a jar: once per matching entry, or once per
// entry when every colour counts. A jar listing no colour in such a level still counts once,
// or it could never fill. The jars' counters and the reward pictures both count this way.
inline int Counting_Entries(const Jar& jar, bool allChips, game::Chip_Color c) {
    if (allChips) return std::max<int>(1, int(jar.Chip_Color.size()));
    return int(std::count(jar.Chip_Color.begin(), jar.Chip_Color.end(), c));
}

}  // namespace game
