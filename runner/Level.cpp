/*
 * Rebuilds a track's chip stacks on each enable. onEnable first clears the old stacks and reads
 * the board's colours into chipsColorUsedOnGrid_Numbers; Lay_Stack then draws chip counts and
 * colours for each anchor, and Build_Stack creates the objects and records them in ChipStacks for
 * the next clearing. chipsPrefabs and Chips_Data must be set before the enable, otherwise the old
 * stacks go and nothing new is laid.
 */
#include "runner/Level.h"

#include <algorithm>

#include "board/Chip_Stack.h"
#include "board/Chips_Data.h"
#include "board/Chips_Prefabs.h"
#include "board/Grid_Controller.h"
#include "core/PP.h"
#include "platform/object/World.h"

namespace game {

namespace {

std::vector<int> Without(const std::vector<int>& from, int colour) {
    std::vector<int> out;
    for (int c : from)
        if (c != colour) out.push_back(c);
    return out;
}

}  // namespace

void Level::onEnable() {
    for (auto& s : ChipStacks)
        if (s) world().destroy(s.get());
    ChipStacks.clear();

    chipsColorUsedOnGrid_Numbers.clear();
    if (auto grid = Grid_Controller::instance)
        for (Chip_Color c : grid->TypesOf_ChipsColors_Used())
            chipsColorUsedOnGrid_Numbers.push_back(toInt(c));

    if (!chipsPrefabs || !Chips_Data) return;
    for (auto& anchor : Spawn_Positions)
        if (anchor) Lay_Stack(*anchor);
}

// Reads chipsPrefabs unchecked, so it relies on the test in onEnable. Colour numbers start at 1:
// three templates give 1, 2, 3.
std::vector<int> Level::Fallback() const {
    std::vector<int> out = Fallback_Colors ? Fallback_Colors() : std::vector<int>{};
    if (out.empty())
        for (int c = 1; c <= int(chipsPrefabs->chips.size()); ++c) out.push_back(c);
    return out;
}

// The list must not be empty. The upper bound of range is exclusive, so every index drawn is
// valid.
int Level::Pick(const std::vector<int>& from) {
    return from[size_t(world().random().range(0, int(from.size())))];
}

// A colour other than `a`: drawn again and again from `from` while it holds another; from the
// fallback colours when it does not; `a` itself when no other colour exists at all.
int Level::Pick_Other(const std::vector<int>& from, int a) {
    if (!Without(from, a).empty()) {
        // Ends because the list was just found to hold a colour other than a.
        int b = Pick(from);
        while (b == a) b = Pick(from);
        return b;
    }
    const std::vector<int> others = Without(Fallback(), a);
    return others.empty() ? a : Pick(others);
}

pf::Object* Level::Build_Stack(pf::Object& anchor, const std::vector<int>& colours, int firstSlot) {
    if (!Chips_Data->Chip_Stack_For_Runner) return nullptr;
    pf::Object& stack = world().instantiate(Chips_Data->Chip_Stack_For_Runner, &anchor);
    for (size_t k = 0; k < colours.size(); ++k) {
        const pf::Template* chip = chipsPrefabs->Template_For(Chip_Color(colours[k]));
        if (!chip) continue;
        pf::Object& o = world().instantiate(*chip, &stack);
        // The slot follows k, so a colour without a template leaves a gap. With firstSlot 1 the
        // third chip sits at 3 gaps, with 0 at 2.
        o.transform().setLocalPosition({0, Chips_Data->Chips_Gap * float(int(k) + firstSlot), 0});
    }
    if (auto* s = stack.getComponent<Chip_Stack>()) s->Get_ChipsReferences();
    ChipStacks.push_back(stack.ref());
    return &stack;
}

void Level::Lay_Stack(pf::Object& anchor) {
    const int lo = Chips_Data->Min_Chips_In_Runner_Sets, hi = Chips_Data->Max_Chips_In_Runner_Sets;
    pf::Random& rng = world().random();
    // hi + 1 makes the maximum reachable: 3 and 6 give 3 to 6 chips.
    const int n = rng.range(lo, hi + 1);
    std::vector<int> pool = chipsColorUsedOnGrid_Numbers;
    if (pool.empty()) pool = Fallback();
    if (pool.empty()) return;  // no chip template at all
    const int difficulty = PP::Runner_DifficultyLevel();
    if (difficulty == 1) {
        const int c = Pick(pool);
        if (pf::Object* stack = Build_Stack(anchor, std::vector<int>(size_t(n), c), 1))
            stack->transform().setLocalScale(glm::vec3(Easy_Stack_Scale));
        return;
    }
    // Any other stored difficulty lays nothing.
    if (difficulty != 2 && difficulty != 3) return;
    int a, b;
    if (difficulty == 2) {
        a = Pick(pool);
        b = Pick_Other(pool, a);
    } else {
        std::vector<int> all;
        for (int c = 1; c <= int(chipsPrefabs->chips.size()); ++c) all.push_back(c);
        if (all.empty()) return;
        a = Pick(all);
        b = all.size() > 1 ? Pick_Other(all, a) : a;
    }
    const int m = rng.range(lo, hi + 1);
    // With m 5, p is 0 to 4: the upper colour b always gets a chip, while a may get none.
    const int p = rng.range(0, m);
    std::vector<int> colours(size_t(p), a);
    colours.insert(colours.end(), size_t(m - p), b);
    Build_Stack(anchor, colours, 0);
}

}  // namespace game
