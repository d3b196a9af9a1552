#include "shell/Splash_Scene.h"

#include "platform/ui/Builders.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace game {

namespace {

constexpr pf::Color kSky{0.17f, 0.45f, 0.72f, 1};  // deep enough for the cream title to read
constexpr pf::Color kTitle{1, 0.97f, 0.86f, 1};
constexpr pf::Color kBarBack{0.12f, 0.22f, 0.35f, 1};
constexpr pf::Color kBarFill{0.99f, 0.78f, 0.24f, 1};
constexpr pf::Color kDialog{0.93f, 0.82f, 0.64f, 1};
constexpr pf::Color kDialogText{0.2f, 0.16f, 0.12f, 1};
constexpr pf::Color kYes{0.86f, 0.33f, 0.3f, 1};
constexpr pf::Color kNo{0.35f, 0.72f, 0.38f, 1};
constexpr pf::Color kBackdrop{0.05f, 0.08f, 0.15f, 0.6f};

// Keeps the dimmed backdrop showing exactly while the dialog is: the dialog opens and closes
// itself, so the backdrop follows it rather than being switched by every caller.
class Backdrop_Follower : public pf::Component {
public:
    pf::Ref<pf::Object> dialog;
    pf::Ref<pf::Object> backdrop;
    void lateUpdate() override {
        if (!backdrop) return;
        const bool open = dialog && dialog->activeSelf();
        if (backdrop->activeSelf() != open) backdrop->setActive(open);
    }
};

pf::RectTransform& rect(pf::Object& o, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos = {0, 0}) {
    return pf::ui::placeAt(o, anchor, size, pos);
}

pf::Text& label(pf::Object& parent, const std::string& name, const std::string& text, float fontSize,
                pf::Color color) {
    auto& t = pf::ui::stretchedChild(parent, name).addComponent<pf::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    t.raycastTarget = false;
    return t;
}

pf::Button& button(pf::Object& parent, const std::string& name, const std::string& caption, glm::vec2 pos,
                   pf::Color color) {
    auto& o = parent.createChild(name);
    rect(o, {0.5f, 0.5f}, {300, 120}, pos);
    auto& img = o.addComponent<pf::Image>();
    img.color = color;
    img.sprite = "button_shape";
    auto& b = o.addComponent<pf::Button>();
    label(o, "Text", caption, 56, pf::colors::white).bold = true;
    return b;
}

}  // namespace

Splash_Scene_Objects buildSplashScene(pf::World& world, const Splash_Scene_Settings& settings) {
    pf::World::BuildScope scope(world);
    Splash_Scene_Objects out;

    auto& canvas = world.createObject("Splash_Canvas");
    canvas.addComponent<pf::Canvas>();
    out.canvas = &canvas;

    auto& bg = canvas.createChild("Background");
    bg.addComponent<pf::RectTransform>().stretch();
    out.background = &bg.addComponent<pf::Image>();
    out.background->color = kSky;
    out.background->raycastTarget = false;

    auto& titleObj = canvas.createChild("Title");
    rect(titleObj, {0.5f, 0.35f}, {1000, 240});
    out.title = &titleObj.addComponent<pf::Text>();
    out.title->text = "Stack Isles";
    out.title->fontSize = 130;
    out.title->bold = true;
    out.title->color = kTitle;
    out.title->raycastTarget = false;

    auto& bar = canvas.createChild("LoadingSlider");
    rect(bar, {0.5f, 0.78f}, {760, 56});
    auto& back = bar.addComponent<pf::Image>();
    back.sprite = "pill";
    back.color = kBarBack;
    back.raycastTarget = false;
    out.loadingSlider = &bar.addComponent<pf::Slider>();

    auto& fillObj = bar.createChild("Fill");
    fillObj.addComponent<pf::RectTransform>().stretch();
    auto& fill = fillObj.addComponent<pf::Image>();
    fill.sprite = "pill";
    fill.color = kBarFill;
    fill.raycastTarget = false;
    fill.type = pf::Image::Type::Filled;
    fill.fillMethod = pf::Image::FillMethod::Horizontal;
    fill.setFillAmount(0);
    out.loadingFill = &fill;
    pf::Ref<pf::Image> fillRef(fill);
    out.loadingSlider->onValueChanged = [fillRef](float v) {
        if (fillRef) fillRef->setFillAmount(v);
    };

    auto& splashObj = world.createObject("Splash_Screen");
    out.splash = &splashObj.addComponent<Splash_Screen>();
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
    auto& backdrop = root.createChild("Backdrop");
    backdrop.addComponent<pf::RectTransform>().stretch();
    backdrop.addComponent<pf::Image>().color = kBackdrop;

    auto& panel = root.createChild("Panel_Exit");
    rect(panel, {0.5f, 0.5f}, {900, 620});
    auto& box = panel.addComponent<pf::Image>();
    box.sprite = "panel";
    box.color = kDialog;
    out.panel = &panel;

    auto& question = panel.createChild("Question");
    rect(question, {0.5f, 0.3f}, {820, 220});
    auto& q = question.addComponent<pf::Text>();
    q.text = "Do you want to quit?";
    q.fontSize = 64;
    q.color = kDialogText;
    q.raycastTarget = false;

    out.yes = &button(panel, "YesButton", "Yes", {-190, 170}, kYes);
    out.no = &button(panel, "NoButton", "No", {190, 170}, kNo);

    out.exitGame = &root.addComponent<ExitGame>();
    out.exitGame->Panel_Exit = panel.ref();
    out.exitGame->YesButton = out.yes;
    out.exitGame->NoButton = out.no;
    auto& follower = root.addComponent<Backdrop_Follower>();
    follower.dialog = panel.ref();
    follower.backdrop = backdrop.ref();
    panel.setActive(false);
    backdrop.setActive(false);
    return out;
}

}  // namespace game
