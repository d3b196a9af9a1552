/*
 * Turns pile facts into the ordered transfers of a merge, without touching a pile or keeping
 * state. Merge_Transfers picks a helper by the number of matches. Each helper returns at its first
 * condition that holds, so the order of the tests is their priority.
 */
#include "board/rules/Merge.h"

namespace game::rules {

namespace {

constexpr int8_t N1 = 0, N2 = 1, N3 = 2;

// The helpers pass one to three transfers, which fits `steps`; slots past `count` are not
// iterated.
Transfers Chain(std::initializer_list<Transfer> steps) {
    Transfers t;
    for (const Transfer& s : steps) t.steps[size_t(t.count++)] = s;
    return t;
}

// One match: the run goes to the uniform side; else to the tile, unless the tile's colour
// underneath meets a neighbour or the neighbour is uniform, when the tile gives.
Transfers Single(const Pile_Facts& s, bool second, const Pile_Facts& n1) {
    if (s.Uniform() || (!second && !n1.Uniform())) return Chain({{N1, Self}});
    return Chain({{Self, N1}});
}

Transfers Double(const Pile_Facts& s, bool second, const Pile_Facts& n1, const Pile_Facts& n2) {
    if (s.Uniform()) return Chain({{N1, Self}, {N2, Self}});
    // The tile gathers before it gives: with runs of 2 here, 3 on N2 and 4 on N1, it holds 5, then
    // N1 ends with 9.
    if (n1.Uniform()) return Chain({{N2, Self}, {Self, N1}});
    if (n2.Uniform()) return Chain({{N1, Self}, {Self, N2}});
    if (second) return Chain({{N1, Self}, {Self, N2}});
    // The neighbour sharing the tile's bottom colour gives first and the run ends on the other,
    // uncovering chips on both.
    if (s.bottom == n1.bottom) return Chain({{N1, Self}, {Self, N2}});
    if (s.bottom == n2.bottom) return Chain({{N2, Self}, {Self, N1}});
    return Chain({{N1, Self}, {N2, Self}});
}

Transfers Triple(const Pile_Facts& s, bool second, const Pile_Facts& n1, const Pile_Facts& n2,
                 const Pile_Facts& n3) {
    if (s.Uniform()) return Chain({{N1, Self}, {N2, Self}, {N3, Self}});
    if (n1.Uniform()) return Chain({{N2, Self}, {N3, Self}, {Self, N1}});
    if (n2.Uniform()) return Chain({{N1, Self}, {N3, Self}, {Self, N2}});
    if (n3.Uniform()) return Chain({{N1, Self}, {N2, Self}, {Self, N3}});
    if (second) return Chain({{N2, Self}, {N3, Self}, {Self, N1}});
    if (s.bottom == n1.bottom) return Chain({{N1, Self}, {N3, Self}, {Self, N2}});
    if (s.bottom == n2.bottom) return Chain({{N1, Self}, {N2, Self}, {Self, N3}});
    // The run ends on N2 here too, so N3 gives its run away.
    if (s.bottom == n3.bottom) return Chain({{N1, Self}, {N3, Self}, {Self, N2}});
    return Chain({{N1, Self}, {N2, Self}, {N3, Self}});
}

}  // namespace

Transfers Merge_Transfers(const Pile_Facts& tile, bool secondMatch, std::span<const Pile_Facts> m) {
    switch (m.size()) {
        case 1:
            return Single(tile, secondMatch, m[0]);
        case 2:
            return Double(tile, secondMatch, m[0], m[1]);
        case 3:
            return Triple(tile, secondMatch, m[0], m[1], m[2]);
        default:
            return {};
    }
}

}  // namespace game::rules
