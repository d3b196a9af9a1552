/*
 * Maps each chip colour to a fixed English name; the views point at string literals, so they stay
 * valid for the whole run.
 */
#include "core/Chip_Color.h"

namespace game {

std::string_view toString(Chip_Color c) {
    switch (c) {
        case Chip_Color::None:
            return "None";
        case Chip_Color::Red:
            return "Red";
        case Chip_Color::Blue:
            return "Blue";
        case Chip_Color::White:
            return "White";
        case Chip_Color::Yellow:
            return "Yellow";
        case Chip_Color::Green:
            return "Green";
        case Chip_Color::Pink:
            return "Pink";
        case Chip_Color::Purple:
            return "Purple";
        case Chip_Color::Cyan:
            return "Cyan";
        case Chip_Color::Orange:
            return "Orange";
        case Chip_Color::Black:
            return "Black";
    }
    // Reached only by a number outside 0..10 cast to the enum, for example 11.
    return "?";
}

}  // namespace game
