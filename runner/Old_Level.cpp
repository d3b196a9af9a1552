/*
 * Fills a track with single chips on each enable: onEnable clears the old chips and shuffles the
 * template indices once per group, and Lay_Row places the first three of that order.
 */
#include "runner/Old_Level.h"

#include <utility>

#include "board/Chips_Prefabs.h"
#include "platform/object/World.h"

namespace game {

void Old_Level::onEnable() {
    for (auto& c : chips)
        if (c) world().destroy(c.get());
    chips.clear();
    if (!chipsPrefabs || !chipsParentAndStartingPoint || linesPerGroup <= 0) return;

    const int L = int(chipsPrefabs->chips.size());
    pf::Random& rng = world().random();
    // Integer division drops an unfinished group: 12 lines in groups of 5 give 10 rows.
    for (int g = 0; g < numberOfLines / linesPerGroup; ++g) {
        std::vector<int> order(static_cast<size_t>(L));
        for (int i = 0; i < L; ++i) order[size_t(i)] = i;
        // Each place swaps with itself or a later one, so every index stays in the order exactly
        // once.
        for (int i = 0; i < L; ++i) std::swap(order[size_t(i)], order[size_t(rng.range(i, L))]);
        for (int r = 0; r < linesPerGroup; ++r)
            Lay_Row(distanceBetweenLines * float(g * linesPerGroup + r), order);
    }
}

void Old_Level::Lay_Row(float z, const std::vector<int>& order) {
    pf::Object& parent = *chipsParentAndStartingPoint;
    const glm::vec3 origin = parent.transform().position();
    // With fewer than three chip templates the row has fewer chips.
    for (size_t k = 0; k < 3 && k < order.size(); ++k) {
        pf::Object& chip = world().instantiate(chipsPrefabs->chips[size_t(order[k])].Chip, &parent);
        chips.push_back(chip.ref());
        chip.transform().setPosition(origin + glm::vec3(Column_X[k], 0, z));
    }
}

}  // namespace game
