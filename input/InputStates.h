#pragma once
#include <cstdint>

namespace game {

// The mode of Input_Manager; the power-up code switches it.
enum class InputStates : int32_t {
    Normal = 0,
    HammerFeature = 1,
    HandFeature = 2,
};

}  // namespace game
