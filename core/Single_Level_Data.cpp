#include "core/Single_Level_Data.h"

#include <numeric>

namespace game {

int Single_Level_Data::Total_Score() const {
    return std::accumulate(Chip_Score.begin(), Chip_Score.end(), 0);
}

}  // namespace game
