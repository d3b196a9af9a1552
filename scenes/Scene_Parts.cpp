/*
 * Builds the parts that scenes share: coloured meshes, the sound manager with its two sources, and
 * the settings screen. The settings screen relies on wake order, since its panel has to wake once
 * before the screen is hidden.
 */
#include "scenes/Scene_Parts.h"

#include "core/Sound_Manager.h"
#include "kit/Kit.h"
#include "platform/audio/AudioSource.h"
#include "shell/Settings_Panel_Ui.h"

namespace game {

namespace {

// Switches its own object off as soon as it wakes. Components added before it on that object get
// their own waking first.
class Hide_After_Wake : public pf::Component {
public:
    void awake() override { gameObject().setActive(false); }
};

}  // namespace

pf::Renderer& Mesh(pf::Object& parent, const std::string& name, pf::MeshKind kind, glm::vec3 pos,
                   glm::vec3 scale, pf::Color color) {
    auto& o = parent.createChild(name);
    o.transform().setLocalPosition(pos);
    o.transform().setLocalScale(scale);
    auto& r = o.addComponent<pf::Renderer>();
    r.mesh = kind;
    r.material().color = color;
    return r;
}

Sound_Manager& Build_Sound_Manager(pf::World& world) {
    auto& soundObject = world.createObject("Sound_Manager");
    auto& music = soundObject.createChild("bgSoundSource").addComponent<pf::AudioSource>();
    auto& effects = soundObject.createChild("effectSource").addComponent<pf::AudioSource>();
    auto& sound = soundObject.addComponent<Sound_Manager>();
    sound.bgSoundSource = &music;
    sound.effectSource = &effects;
    sound.Use_Synthesised_Clips();
    return sound;
}

Settings_Screen Build_Settings_Screen(pf::World& world, pf::Object& canvas, std::function<void()> on_close) {
    auto& screen = kit::Screen(canvas, "Panel_Settings");
    const Settings_Panel_Objects built = buildSettingsPanel(world, screen);
    auto& close = kit::Close_Cross(*built.root, "Button_Close_Settings");
    // The listener holds a checked reference, so a press after the screen is gone skips the
    // hiding.
    pf::Ref<pf::Object> ref = screen.ref();
    close.addListener(screen.life(), [ref, on_close = std::move(on_close)] {
        if (auto s = Sound_Manager::instance) s->PlayButtonClickSound();
        if (ref) ref->setActive(false);
        // `on_close` runs last and finds the screen already hidden; it is empty by default, hence
        // the test.
        if (on_close) on_close();
    });
    // Added after the panel: it wakes after the panel has applied the settings.
    screen.addComponent<Hide_After_Wake>();
    return {&screen, built.panel};
}

}  // namespace game
