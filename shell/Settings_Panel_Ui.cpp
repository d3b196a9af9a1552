#include "shell/Settings_Panel_Ui.h"

#include <string>

#include "platform/object/World.h"
#include "platform/ui/Builders.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

constexpr pf::Color kPanel{0.97f, 0.94f, 0.86f, 1};
constexpr pf::Color kInk{0.22f, 0.18f, 0.14f, 1};
constexpr pf::Color kTrackOff{0.62f, 0.62f, 0.64f, 1};
constexpr pf::Color kTrackOn{0.33f, 0.74f, 0.4f, 1};
constexpr pf::Color kKnob{1, 1, 1, 1};
constexpr pf::Color kKnobOff{0.9f, 0.9f, 0.92f, 1};

pf::RectTransform& rect(pf::Object& o, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos = {0, 0}) {
    return pf::ui::placeAt(o, anchor, size, pos);
}

pf::Image& picture(pf::Object& parent, const std::string& name, glm::vec2 size, glm::vec2 pos,
                   pf::Color color, const char* sprite) {
    auto& o = parent.createChild(name);
    rect(o, {0.5f, 0.5f}, size, pos);
    auto& img = o.addComponent<pf::Image>();
    img.color = color;
    img.sprite = sprite;
    return img;
}

pf::Text& text(pf::Object& parent, const std::string& name, const std::string& s, glm::vec2 anchor,
               glm::vec2 size, float fontSize) {
    return pf::ui::textChild(parent, name, s, anchor, size, {0, 0}, fontSize, kInk, false);
}

}  // namespace

Settings_Panel_Objects buildSettingsPanel(pf::World& world, pf::Object& parent) {
    pf::World::BuildScope scope(world);
    Settings_Panel_Objects out;

    auto& root = parent.createChild("Settings_Panel");
    rect(root, {0.5f, 0.5f}, {860, 820});
    auto& back = root.addComponent<pf::Image>();
    back.color = kPanel;
    back.sprite = "panel";
    out.root = &root;

    text(root, "Title", "Settings", {0.5f, 0.12f}, {700, 140}, 80).bold = true;

    static const char* const kNames[3] = {"Music", "Sound", "Vibration"};
    std::array<Settings_Panel::Pics, 3> pics;
    for (int i = 0; i < 3; ++i) {
        auto& row = root.createChild(std::string(kNames[i]) + "_Row");
        rect(row, {0.5f, 0.35f + 0.2f * float(i)}, {760, 150});
        text(row, "Label", kNames[i], {0.3f, 0.5f}, {420, 120}, 60).alignment = pf::TextAlignment::MiddleLeft;

        auto& sw = row.createChild("Switch_" + std::string(kNames[i]));
        rect(sw, {0.8f, 0.5f}, {220, 100});
        out.switches[size_t(i)] = &sw.addComponent<pf::Button>();
        // Drawing order: the off track lies under the on track; knobs on top.
        pics[size_t(i)].ImageBackOff = &picture(sw, "ImageBackOff", {220, 100}, {0, 0}, kTrackOff, "pill");
        pics[size_t(i)].ImageBackOn = &picture(sw, "ImageBackOn", {220, 100}, {0, 0}, kTrackOn, "pill");
        pics[size_t(i)].ImageHandleOn = &picture(sw, "ImageHandleOn", {84, 84}, {58, 0}, kKnob, "circle");
        pics[size_t(i)].ImageHandleOff =
            &picture(sw, "ImageHandleOff", {84, 84}, {-58, 0}, kKnobOff, "circle");
    }

    auto& panel = root.addComponent<Settings_Panel>();
    panel.ToggleImages = pics;
    out.panel = &panel;
    pf::Ref<Settings_Panel> ref(panel);
    out.switches[0]->addListener(panel.life(), [ref] {
        if (ref) ref->SwitchMusic();
    });
    out.switches[1]->addListener(panel.life(), [ref] {
        if (ref) ref->SwitchSound();
    });
    out.switches[2]->addListener(panel.life(), [ref] {
        if (ref) ref->SwitchVibration();
    });
    return out;
}

}  // namespace game
