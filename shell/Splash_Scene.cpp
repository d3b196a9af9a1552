/*
 * Builds the object trees of the splash screen and the quit dialog and returns pointers to the
 * parts that callers use. buildSplashScene lays out the canvas, ties the loading bar's picture to
 * its slider, hands the settings to the Splash_Screen and then, as the settings ask, adds the quit
 * dialog and the service managers. buildExitDialog can also be called by itself. Both fill in a
 * component's fields after adding it and before their BuildScope closes.
 */
#include "shell/Splash_Scene.h"

#include "kit/Kit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace game {

namespace {

// Keeps the dimmed backdrop showing exactly while the dialog is: the dialog opens and closes
// itself, so the backdrop follows it rather than being switched by every caller.
class Backdrop_Follower : public pf::Component {
public:
    pf::Ref<pf::Object> dialog;
    pf::Ref<pf::Object> backdrop;
    void lateUpdate() override {
        if (!backdrop) return;
        // An empty dialog reference counts as closed, so the backdrop goes away with the dialog.
        const bool open = dialog && dialog->activeSelf();
        if (backdrop->activeSelf() != open) backdrop->setActive(open);
    }
};

// The quit dialog's two answers.
pf::Button& Answer(pf::Object& panel, const std::string& name, const std::string& caption, glm::vec2 pos,
                   pf::Color color) {
    return kit::Button(panel, name, {.size = {300, 120}, .pos = pos},
                       {.color = color, .caption = caption, .captionSize = theme::type::Body, .captionName = "Text"})
        .button;
}

}  // namespace

Splash_Scene_Objects buildSplashScene(pf::World& world, const Splash_Scene_Settings& settings) {
    pf::World::BuildScope scope(world);
    Splash_Scene_Objects out;

    auto& canvas = world.createObject("Splash_Canvas");
    canvas.addComponent<pf::Canvas>();
    out.canvas = &canvas;

    out.background = &kit::Face(kit::Stretched(canvas, "Background"), "", theme::Sky, false);

    // The game's own picture under its name.
    kit::Picture(canvas, "Splash_Picture", {.anchor = {0.5f, 0.5f}, .size = {940, 940}, .pos = {0, 20}},
                 "splash_scene");
    out.title = &kit::Label(canvas, "Title", {.anchor = {0.5f, 0.2f}, .size = {1000, 240}}, "Stack Isles",
                            theme::type::Display, theme::Title);

    auto& bar = kit::Panel(canvas, "LoadingSlider", {.anchor = {0.5f, 0.78f}, .size = {760, 56}});
    kit::Face(bar, "pill", theme::Bar_Back, false);
    out.loadingSlider = &bar.addComponent<pf::Slider>();

    auto& fill = kit::Face(kit::Stretched(bar, "Fill"), "pill", theme::Gold, false);
    fill.type = pf::Image::Type::Filled;
    fill.fillMethod = pf::Image::FillMethod::Horizontal;
    // The listener below runs only when the slider reports a value, so the empty bar has to be set
    // here.
    fill.setFillAmount(0);
    out.loadingFill = &fill;
    // The listener holds a Ref rather than the reference itself: once the image is gone the Ref
    // tests empty and the call does nothing.
    pf::Ref<pf::Image> fillRef(fill);
    out.loadingSlider->onValueChanged = [fillRef](float v) {
        if (fillRef) fillRef->setFillAmount(v);
    };

    auto& splashObj = world.createObject("Splash_Screen");
    out.splash = &splashObj.addComponent<Splash_Screen>();
    // Splash_Screen's own defaults are 0 seconds and scene 0, which is the splash itself, so both
    // fields must be set.
    out.splash->SceneReloadTime = settings.SceneReloadTime;
    out.splash->SceneToReload = settings.SceneToReload;
    out.splash->LoadingSlider = out.loadingSlider;

    if (settings.withExitDialog) out.exitGame = buildExitDialog(world).exitGame;
    if (settings.withServices) out.services = buildServiceManagers(world);
    return out;
}

Exit_Dialog_Objects buildExitDialog(pf::World& world) {
    pf::World::BuildScope scope(world);
    Exit_Dialog_Objects out;

    auto& root = world.createObject("ExitGame");
    auto& canvas = root.addComponent<pf::Canvas>();
    canvas.sortingOrder = 100;  // over every screen of every scene
    out.root = &root;

    // Drawn under the dialog, and takes the presses meant for the screen behind it.
    auto& backdrop = kit::Screen(root, "Backdrop");

    auto& panel = kit::Card(root, "Panel_Exit", {.size = {900, 620}}, theme::Sand);
    out.panel = &panel;

    kit::Label(panel, "Question", {.anchor = {0.5f, 0.3f}, .size = {820, 220}}, "Do you want to quit?",
               theme::type::Question, theme::Ink, false);

    // The two answers are 380 apart and 300 wide, which leaves a gap of 80 between them.
    out.yes = &Answer(panel, "YesButton", "Yes", {-190, 170}, theme::Red);
    out.no = &Answer(panel, "NoButton", "No", {190, 170}, theme::Green);

    out.exitGame = &root.addComponent<ExitGame>();
    out.exitGame->Panel_Exit = panel.ref();
    out.exitGame->YesButton = out.yes;
    out.exitGame->NoButton = out.no;
    // Sits on the root, as ExitGame does, because it has to keep running while the panel and the
    // backdrop are inactive.
    auto& follower = root.addComponent<Backdrop_Follower>();
    follower.dialog = panel.ref();
    follower.backdrop = backdrop.ref();
    // Both start hidden. The follower would hide the backdrop only at its first lateUpdate.
    panel.setActive(false);
    backdrop.setActive(false);
    return out;
}

}  // namespace game
