#pragma once
// Small builders for the interface code of scenes: the placement and label set-up every screen
// repeats.
#include <glm/glm.hpp>
#include <string>

#include "platform/object/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace pf::ui {

// A rectangle centred on `anchor` of its parent (y down), `pos` away from it.
inline RectTransform& placeAt(Object& o, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos = {0, 0}) {
    auto& r = o.addComponent<RectTransform>();
    r.set(anchor, anchor, {0.5f, 0.5f}, size, pos);
    return r;
}

// A child that fills its parent.
inline Object& stretchedChild(Object& parent, const std::string& name) {
    auto& o = parent.createChild(name);
    o.addComponent<RectTransform>().stretch();
    return o;
}

// A label's text on an object already placed. Labels never take the pointer.
inline Text& labelText(Object& o, const std::string& text, float fontSize, Color color, bool bold) {
    auto& t = o.addComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    t.bold = bold;
    t.raycastTarget = false;
    return t;
}

// A text child placed as placeAt does.
inline Text& textChild(Object& parent, const std::string& name, const std::string& text, glm::vec2 anchor,
                       glm::vec2 size, glm::vec2 pos, float fontSize, Color color, bool bold) {
    auto& o = parent.createChild(name);
    placeAt(o, anchor, size, pos);
    return labelText(o, text, fontSize, color, bold);
}

}  // namespace pf::ui
