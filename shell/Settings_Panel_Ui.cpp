/*
 * Builds the settings card row by row, collecting each switch's pictures, then adds the
 * Settings_Panel to the root and hands it the pictures. The index ties the parts together: row,
 * button, picture set and listener 0, 1 and 2 must stay music, sound and vibration, the numbering
 * Settings_Panel uses.
 */
#include "shell/Settings_Panel_Ui.h"

#include <string>

#include "kit/Kit.h"
#include "platform/object/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

// A switch's track or knob. Unlike other pictures these take the pointer: the switch's button has
// no face of its own and is pressed through them.
pf::Image& Switch_Part(pf::Object& sw, const std::string& name, const kit::Place& at, pf::Color color,
                       const char* sprite) {
    return kit::Face(kit::Panel(sw, name, at), sprite, color, true);
}

}  // namespace

Settings_Panel_Objects buildSettingsPanel(pf::World& world, pf::Object& parent) {
    pf::World::BuildScope scope(world);
    Settings_Panel_Objects out;

    auto& root = kit::Card(parent, "Settings_Panel", {.size = {860, 820}});
    out.root = &root;

    kit::Label(root, "Title", {.anchor = {0.5f, 0.12f}, .size = {700, 140}}, "Settings", theme::type::Title);

    static const char* const kNames[3] = {"Music", "Sound", "Vibration"};
    std::array<Settings_Panel::Pics, 3> pics;
    for (int i = 0; i < 3; ++i) {
        // The rows' vertical anchors come out at 0.35, 0.55 and 0.75, clear of the title at 0.12.
        auto& row = kit::Panel(root, std::string(kNames[i]) + "_Row",
                               {.anchor = {0.5f, 0.35f + 0.2f * float(i)}, .size = {760, 150}});
        kit::Label(row, "Label", {.anchor = {0.3f, 0.5f}, .size = {420, 120}}, kNames[i], theme::type::Subtitle,
                   theme::Ink, false)
            .alignment = pf::TextAlignment::MiddleLeft;

        auto& sw = kit::Panel(row, "Switch" + std::string(kNames[i]), {.anchor = {0.8f, 0.5f}, .size = {220, 100}});
        out.switches[size_t(i)] = &sw.addComponent<pf::Button>();
        // Drawing order: the off track lies under the on track; knobs on top.
        const kit::Place track{.size = {220, 100}};
        pics[size_t(i)].ImageBackOff = &Switch_Part(sw, "ImageBackOff", track, theme::Switch_Off, "pill");
        pics[size_t(i)].ImageBackOn = &Switch_Part(sw, "ImageBackOn", track, theme::Green, "pill");
        // Both knobs are built, 58 to either side, and the panel shows one at a time. With a half
        // width of 42 a knob reaches 100, which leaves 10 to the end of the 220 wide track.
        pics[size_t(i)].ImageHandleOn =
            &Switch_Part(sw, "ImageHandleOn", {.size = {84, 84}, .pos = {58, 0}}, theme::Knob, "circle");
        pics[size_t(i)].ImageHandleOff =
            &Switch_Part(sw, "ImageHandleOff", {.size = {84, 84}, .pos = {-58, 0}}, theme::Knob_Off, "circle");
    }

    auto& panel = root.addComponent<Settings_Panel>();
    // Has to be in place before the panel wakes: awake draws the stored states through these
    // references and silently skips empty ones.
    panel.ToggleImages = pics;
    out.panel = &panel;
    pf::Ref<Settings_Panel> ref(panel);
    // The listener is tied to the panel's life and holds a Ref instead of a bare pointer, so it
    // has a checked way to reach the panel.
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
