#pragma once
// The builders every screen of the game is made with: one argument order everywhere (the parent,
// the object's name, where it sits, then how it looks), the theme's colours and sizes by default.
//
//   auto& card = kit::Card(screen, "Card", {.size = {900, 1100}});
//   kit::Label(card, "Title", {.size = {700, 80}, .pos = {0, -230}}, "Completed!", theme::type::Body);
//   auto& next = kit::Button(card, "Button_Next", {.size = {340, 130}, .pos = {200, 400}},
//                            {.color = theme::Green, .caption = "Next"}).button;
#include <string>

#include <glm/glm.hpp>

#include "kit/Theme.h"
#include "platform/object/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game::kit {

// Where a rectangle sits in its parent: centred on `anchor` of the parent's rectangle (y down),
// `pos` away from it, `size` wide and high.
struct Place {
    glm::vec2 anchor = theme::layout::Centre;
    glm::vec2 size{100, 100};
    glm::vec2 pos{0, 0};
};

// Gives an object its rectangle.
pf::RectTransform& Place_At(pf::Object& o, const Place& at);
// A new child with its rectangle and nothing drawn.
pf::Object& Panel(pf::Object& parent, const std::string& name, const Place& at);
// A new child that fills its parent.
pf::Object& Stretched(pf::Object& parent, const std::string& name);

// Draws `sprite` over an object's own rectangle; `takesPointer` makes it stop the presses that
// land on it (and reach a button on the same object).
pf::Image& Face(pf::Object& o, const std::string& sprite, pf::Color color, bool takesPointer = true);
// A picture child; pictures never take the pointer.
pf::Image& Picture(pf::Object& parent, const std::string& name, const Place& at, const std::string& sprite,
                   pf::Color color = pf::colors::white);
// A text child; labels never take the pointer.
pf::Text& Label(pf::Object& parent, const std::string& name, const Place& at, const std::string& text,
                float size, pf::Color color = theme::Ink, bool bold = true);
// A text child over the whole of its parent.
pf::Text& Filling_Label(pf::Object& parent, const std::string& name, const std::string& text, float size,
                        pf::Color color = theme::Ink, bool bold = true);
// A card: a panel picture that takes the presses on it.
pf::Object& Card(pf::Object& parent, const std::string& name, const Place& at, pf::Color color = theme::Card);
// A whole-screen layer with a dimmed backdrop that takes every press.
pf::Object& Screen(pf::Object& parent, const std::string& name, pf::Color backdrop = theme::Dim);

struct Button_Look {
    pf::Color color = theme::Green;
    std::string caption{};  // none: an icon button
    std::string icon{};     // a picture left of the caption, or alone in the middle
    float captionSize = 0;                // 0: a share of the button's height
    std::string captionName = "Caption";  // the caption's object name
    bool captionLater = false;            // a caption even while empty: its text comes later
};

struct Built_Button {
    pf::Button& button;
    pf::Text* caption = nullptr;  // null without a caption
};

// A button face (a shape in the look's colour at any size) with its caption and icon.
Built_Button Button(pf::Object& parent, const std::string& name, const Place& at, const Button_Look& look);
// The round red cross in a card's top-right corner.
pf::Button& Close_Cross(pf::Object& card, const std::string& name);

}  // namespace game::kit
