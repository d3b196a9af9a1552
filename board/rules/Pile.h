#pragma once
#include <cstdint>

namespace game::rules {

// A chip colour by its number, as the content files and the dump write it: 1..10 are the
// colours, 0 is "no chip" (the top of an empty pile).
using Colour = uint8_t;

// What the merge reads of one pile of chips.
struct Pile_Facts {
    Colour top = 0;       // the top chip's colour (0: empty)
    int topRun = 0;       // chips of the top colour counted down from the top
    int size = 0;         // chips in the pile
    Colour bottom = 0;    // the bottom chip's colour (0: empty)
    Colour underTop = 0;  // the colour just under the top run (0: the pile is one colour)

    // Every chip has the top colour (an empty pile is uniform).
    constexpr bool Uniform() const { return size == topRun; }
};

// The facts of a pile listed bottom first; `colour_of(chip)` gives a chip's colour number.
template <class Pile, class Colour_Of>
constexpr Pile_Facts Read_Pile(const Pile& pile, Colour_Of colour_of) {
    Pile_Facts f;
    f.size = int(pile.size());
    if (pile.empty()) return f;
    f.bottom = Colour(colour_of(pile.front()));
    f.top = Colour(colour_of(pile.back()));
    auto it = pile.rbegin();
    while (it != pile.rend() && Colour(colour_of(*it)) == f.top) ++it, ++f.topRun;
    if (it != pile.rend()) f.underTop = Colour(colour_of(*it));
    return f;
}

template <class Pile>
constexpr Pile_Facts Read_Pile(const Pile& pile) {
    return Read_Pile(pile, [](auto c) { return c; });
}

// A tile takes a dropped stack while it holds no chip, nothing is landing on it or vanishing
// from it, and no lock is on.
constexpr bool Is_Open(bool holdsChips, bool busy, bool adLocked, bool scoreLocked) {
    return !holdsChips && !busy && !adLocked && !scoreLocked;
}

}  // namespace game::rules
