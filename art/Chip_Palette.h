#pragma once
#include <array>
#include <string>
#include <string_view>

#include "platform/material/Color.h"
#include "platform/material/Material.h"

namespace game::palette {

// The ten chip colours, in chip-colour order (Red, Blue, White, Yellow, Green, Pink, Purple,
// Cyan, Orange, Black). Eight come from the Okabe-Ito set, which stays distinct under the
// common forms of colour blindness; white, black and a violet (from IBM's accessible set) fill
// it up. Symbols carry the difference where hue alone cannot.
enum class Symbol { Circle, Square, Triangle, Diamond, Star, Heart, Moon, Ring, Plus, Bolt };

struct ChipColour {
    std::string_view name;
    pf::Color color;
    Symbol symbol;
};

constexpr pf::Color rgb(unsigned hex) {
    return {float((hex >> 16) & 0xff) / 255.0f, float((hex >> 8) & 0xff) / 255.0f, float(hex & 0xff) / 255.0f,
            1.0f};
}

inline constexpr std::array<ChipColour, 10> kChips{{
    {"Red", rgb(0xD55E00), Symbol::Circle},
    {"Blue", rgb(0x0072B2), Symbol::Square},
    {"White", rgb(0xF2F2EE), Symbol::Triangle},
    {"Yellow", rgb(0xF0E442), Symbol::Diamond},
    {"Green", rgb(0x009E73), Symbol::Star},
    {"Pink", rgb(0xCC79A7), Symbol::Heart},
    {"Purple", rgb(0x785EF0), Symbol::Moon},
    {"Cyan", rgb(0x56B4E9), Symbol::Ring},
    {"Orange", rgb(0xE69F00), Symbol::Plus},
    {"Black", rgb(0x2B2B2B), Symbol::Bolt},
}};

// Chip colour numbers run 1..10; anything else has no entry.
inline const ChipColour* chip(int colourNumber) {
    return colourNumber >= 1 && colourNumber <= int(kChips.size()) ? &kChips[size_t(colourNumber - 1)]
                                                                   : nullptr;
}

// Picture name of a colour's symbol, e.g. "symbol_3".
inline std::string symbolPicture(int colourNumber) {
    return "symbol_" + std::to_string(colourNumber);
}

// How a colour's symbol sits on a chip's top face: centred, left out under a chip resting on
// it, and small at the far edge while the stack's count label lies on that chip.
inline pf::TopDecal symbolDecal(int colourNumber) {
    pf::TopDecal d;
    if (!chip(colourNumber)) return d;
    d.picture = symbolPicture(colourNumber);
    d.size = 0.56f;
    d.hideWhenCovered = true;
    // Clear of the count's figures: the symbol's near edge stops where a figure's top ends.
    d.besideLabelSize = 0.2f;
    d.besideLabelShift = 0.32f;
    return d;
}

}  // namespace game::palette
