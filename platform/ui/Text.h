#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace pf {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A text label: what it says and how. Text and WorldText share it, so "every text label under
// this chip" is one component search.
class TextLabel : public Graphic {
public:
    std::string text;
    float fontSize = 36;  // canvas units for Text; see WorldText
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool bold = false;
};

// A label on a canvas, laid out in its object's RectTransform.
class Text : public TextLabel {};

// A label in the world (the count on top of a chip stack), drawn at its object's world
// placement: the text lies in the object's local x/y plane, reading along +x with +y up, and
// reads correctly from its -z side (from a camera looking along the object's +z). Its own
// rotation turns it. fontSize is the letter height in hundredths of a world unit (36 = 0.36).
class WorldText : public TextLabel {
public:
    WorldText() { raycastTarget = false; }
};

}  // namespace pf
