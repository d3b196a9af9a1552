#pragma once
#include <cstdint>
#include <vector>

namespace game {

// The house prices of one island, in house order: the balls (fill steps) each house takes.
struct Islands {
    std::vector<int32_t> Houses_Price;
};

// Prices of every house of every island, in island order.
struct Islands_House_Data {
    std::vector<game::Islands> Islands;
};

}  // namespace game
