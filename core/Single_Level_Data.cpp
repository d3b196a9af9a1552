#include "core/Single_Level_Data.h"

#include <numeric>
#include "core/Saturating.h"

namespace game {

int Single_Level_Data::Total_Score() const {
    // The loader refuses targets whose sum does not fit; levels made in code are clamped.
    return Clamp_Int32(std::accumulate(Chip_Score.begin(), Chip_Score.end(), int64_t(0)));
}

}  // namespace game
