#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

// The store keeps any 32-bit number it is given, so the game's own sums over stored values
// are taken in 64 bits and clamped to the 32-bit range: a ball count near the top stays at
// the top instead of wrapping round to a negative number.
constexpr int32_t Clamp_Int32(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

constexpr int32_t Saturating_Add(int32_t a, int32_t b) {
    return Clamp_Int32(int64_t(a) + int64_t(b));
}

}  // namespace game
