#pragma once
#include <memory>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Ref.h"

namespace game {

struct Chips_Data;
struct Chips_Prefabs;

// Lays rows of three single chips along a runner track (world z from its starting point)
// whenever the track is shown. Rows come in groups; every row of a group shows the same
// shuffled order of colours. The chips of the previous showing are removed first.
class Old_Level : public pf::Component {
public:
    std::shared_ptr<const game::Chips_Prefabs> chipsPrefabs;
    std::shared_ptr<const game::Chips_Data> Chips_Data;
    pf::Ref<pf::Object> chipsParentAndStartingPoint;
    int numberOfLines = 60;
    float distanceBetweenLines = 2.5f;
    int linesPerGroup = 5;
    pf::Ref<pf::Object> ChipStack;

    // Sideways places of a row's three chips.
    static constexpr float Column_X[3] = {-2.5f, 0.0f, 2.5f};

    const std::vector<pf::Ref<pf::Object>>& Laid_Chips() const { return chips; }

    void onEnable() override;

private:
    void Lay_Row(float z, const std::vector<int>& order);

    std::vector<pf::Ref<pf::Object>> chips;
};

}  // namespace game
