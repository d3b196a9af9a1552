#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

// Stored and written as its number (runner sets, content files), so the values are fixed.
enum class Chip_Color : int32_t {
    None = 0,
    Red = 1,
    Blue = 2,
    White = 3,
    Yellow = 4,
    Green = 5,
    Pink = 6,
    Purple = 7,
    Cyan = 8,
    Orange = 9,
    Black = 10,
};

inline constexpr int32_t Chip_Color_Count = 10;  // real colours, 1..10

constexpr int32_t toInt(Chip_Color c) {
    return static_cast<int32_t>(c);
}

// A real chip colour: 1..10 (None is "no chip", never a chip's own colour).
constexpr bool isChipColor(int32_t value) {
    return value >= 1 && value <= Chip_Color_Count;
}

// Colour of a real chip number; empty for None or anything outside 1..10.
constexpr std::optional<Chip_Color> chipColorFromInt(int32_t value) {
    if (!isChipColor(value)) return std::nullopt;
    return static_cast<Chip_Color>(value);
}

// Template entry of a colour in Chips_Prefabs.chips and picture entry in Fruits_Images.
constexpr int32_t templateIndex(Chip_Color c) {
    return toInt(c) - 1;
}

std::string_view toString(Chip_Color c);

}  // namespace game
