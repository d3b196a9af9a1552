/*
 * Assembles interface objects from a few small steps: Panel or Stretched makes a child with its
 * rectangle, Face adds the picture and decides whether it stops presses, and Card, Screen, Picture
 * and Button combine these. The child builders attach what they make to the given parent and
 * return references, so a caller can go on changing it.
 */
#include "kit/Kit.h"

#include <algorithm>

#include "platform/ui/Builders.h"

namespace game::kit {

pf::RectTransform& Place_At(pf::Object& o, const Place& at) { return pf::ui::placeAt(o, at.anchor, at.size, at.pos); }

pf::Object& Panel(pf::Object& parent, const std::string& name, const Place& at) {
    auto& o = parent.createChild(name);
    Place_At(o, at);
    return o;
}

pf::Object& Stretched(pf::Object& parent, const std::string& name) { return pf::ui::stretchedChild(parent, name); }

pf::Image& Face(pf::Object& o, const std::string& sprite, pf::Color color, bool takesPointer) {
    auto& img = o.addComponent<pf::Image>();
    img.sprite = sprite;
    img.color = color;
    img.raycastTarget = takesPointer;
    return img;
}

pf::Image& Picture(pf::Object& parent, const std::string& name, const Place& at, const std::string& sprite,
                   pf::Color color) {
    // The false lets a press on a picture through to what lies beneath, such as the face of the
    // button an icon sits on.
    return Face(Panel(parent, name, at), sprite, color, false);
}

pf::Text& Label(pf::Object& parent, const std::string& name, const Place& at, const std::string& text, float size,
                pf::Color color, bool bold) {
    return pf::ui::textChild(parent, name, text, at.anchor, at.size, at.pos, size, color, bold);
}

pf::Text& Filling_Label(pf::Object& parent, const std::string& name, const std::string& text, float size,
                        pf::Color color, bool bold) {
    return pf::ui::labelText(Stretched(parent, name), text, size, color, bold);
}

pf::Object& Card(pf::Object& parent, const std::string& name, const Place& at, pf::Color color) {
    auto& o = Panel(parent, name, at);
    Face(o, "panel", color);
    return o;
}

pf::Object& Screen(pf::Object& parent, const std::string& name, pf::Color backdrop) {
    auto& o = Stretched(parent, name);
    Face(o, "", backdrop);
    return o;
}

Built_Button Button(pf::Object& parent, const std::string& name, const Place& at, const Button_Look& look) {
    auto& o = Panel(parent, name, at);
    // Drawn as a shape in the face's own colour at any size (the painted button picture is
    // green and would tint every other colour muddy).
    Face(o, "button_shape", look.color);
    auto& button = o.addComponent<pf::Button>();
    const glm::vec2 size = at.size;
    if (!look.icon.empty()) {
        // On a 340 by 130 button the icon is 91 square; with a caption it is centred 106.3 left of
        // the middle and the caption moves 39 right.
        const float side = std::min(size.x, size.y) * 0.7f;
        const float x = look.caption.empty() ? 0 : -size.x * 0.5f + side * 0.7f;
        Picture(o, "Icon", {.size = {side, side}, .pos = {x, 0}}, look.icon);
    }
    // Stays null for a plain icon button, so a caller that fills in the text later has to set
    // captionLater.
    pf::Text* caption = nullptr;
    if (!look.caption.empty() || look.captionLater) {
        // Without a size of its own, the caption on a 130-high button is 54.6.
        const float fontSize = look.captionSize > 0 ? look.captionSize : size.y * theme::type::Button_Caption_Share;
        caption = &Label(o, look.captionName, {.size = size, .pos = {look.icon.empty() ? 0 : size.y * 0.3f, 0}},
                         look.caption, fontSize, pf::colors::white);
    }
    return {button, caption};
}

pf::Button& Close_Cross(pf::Object& card, const std::string& name) {
    // The 84-unit cross is centred 58 in from the corner, which leaves 16 units between it and the
    // card's top and right edges.
    return Button(card, name,
                  {.anchor = theme::layout::Top_Right, .size = theme::layout::Close_Size, .pos = theme::layout::Close_At},
                  {.color = theme::Red, .icon = "close"})
        .button;
}

}  // namespace game::kit
