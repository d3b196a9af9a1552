#include "scenes/Board_Screens.h"

#include <algorithm>
#include <string>

#include "core/Sound_Manager.h"
#include "input/Chip_Stack_Generator.h"
#include "input/Input_Manager.h"
#include "input/PowerUpManager.h"
#include "platform/camera/Camera.h"
#include "platform/material/ParticleBurst.h"
#include "platform/material/Renderer.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/Board_Content.h"
#include "scenes/Service_Overlays.h"
#include "shell/SceneLoad.h"
#include "shell/Scene_Index.h"
#include "shell/Settings_Panel_Ui.h"
#include "ui/Coin_Manager.h"
#include "ui/Images_Spawner.h"
#include "ui/UI_Manager.h"

namespace game {

namespace {

constexpr pf::Color kInk{0.25f, 0.18f, 0.12f, 1};
constexpr pf::Color kCard{0.98f, 0.93f, 0.82f, 1};
constexpr pf::Color kDim{0.05f, 0.08f, 0.15f, 0.6f};
constexpr pf::Color kGreen{0.36f, 0.74f, 0.38f, 1};
constexpr pf::Color kOrange{0.98f, 0.62f, 0.2f, 1};
constexpr pf::Color kBlue{0.28f, 0.55f, 0.86f, 1};
constexpr pf::Color kRed{0.88f, 0.32f, 0.3f, 1};
constexpr pf::Color kBadge{0.2f, 0.2f, 0.25f, 0.9f};
constexpr pf::Color kGrey{0.55f, 0.55f, 0.58f, 0.5f};

// Where the jars sit (top-anchored, canvas units) and the row of power-up buttons under them,
// all below the band at the top of the screen where the banners show (a banner takes the
// presses that land on it).
constexpr float kBannerBand = 50 * Service_Overlays::Canvas_Units_Per_Dp;
constexpr glm::vec2 kTop{0.5f, 0.0f};
constexpr glm::vec2 kJarsAt{0, 250 + kBannerBand};
constexpr float kPowerRowY = 470 + kBannerBand;
constexpr float kTopRowY = 60 + kBannerBand;  // coins, runner, settings
// The mode and buy cards over the jars' band: clear of the top row above and the power-ups below.
constexpr glm::vec2 kCardsAt = kJarsAt + glm::vec2(0, 12);

// Seconds of the reward flight (one picture) and between two pictures of a batch.
constexpr float kFlightTime = 0.8f;
constexpr float kFlightGap = 0.06f;

pf::RectTransform& Rect(pf::Object& o, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos) {
    return pf::ui::placeAt(o, anchor, size, pos);
}

pf::Object& Stretched(pf::Object& parent, const std::string& name) {
    return pf::ui::stretchedChild(parent, name);
}

pf::Text& Label(pf::Object& parent, const std::string& name, const std::string& s, glm::vec2 size,
                glm::vec2 pos, float fontSize, pf::Color color = kInk) {
    return pf::ui::textChild(parent, name, s, {0.5f, 0.5f}, size, pos, fontSize, color, true);
}

pf::Image& Picture(pf::Object& parent, const std::string& name, const std::string& sprite, glm::vec2 size,
                   glm::vec2 pos, pf::Color color = pf::colors::white) {
    auto& o = parent.createChild(name);
    Rect(o, {0.5f, 0.5f}, size, pos);
    auto& img = o.addComponent<pf::Image>();
    img.sprite = sprite;
    img.color = color;
    img.raycastTarget = false;
    return img;
}

// A button face with a caption or an icon (or both).
pf::Button& Button(pf::Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                   glm::vec2 pos, pf::Color color, const std::string& caption, const std::string& icon = {}) {
    auto& o = parent.createChild(name);
    Rect(o, anchor, size, pos);
    auto& face = o.addComponent<pf::Image>();
    // Drawn as a shape in the face's own colour at any size (the painted button picture is
    // green and would tint every other colour muddy).
    face.sprite = "button_shape";
    face.color = color;
    if (!icon.empty()) {
        const float side = std::min(size.x, size.y) * 0.7f;
        const float x = caption.empty() ? 0 : -size.x * 0.5f + side * 0.7f;
        Picture(o, "Icon", icon, {side, side}, {x, 0});
    }
    if (!caption.empty())
        Label(o, "Caption", caption, size, {icon.empty() ? 0 : size.y * 0.3f, 0}, size.y * 0.42f,
              pf::colors::white);
    return o.addComponent<pf::Button>();
}

pf::Object& Card(pf::Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                 glm::vec2 pos) {
    auto& o = parent.createChild(name);
    Rect(o, anchor, size, pos);
    auto& img = o.addComponent<pf::Image>();
    img.sprite = "panel";
    img.color = kCard;
    return o;
}

// A whole-screen panel with a dimmed backdrop that takes every press.
pf::Object& Screen(pf::Object& parent, const std::string& name) {
    auto& o = Stretched(parent, name);
    o.addComponent<pf::Image>().color = kDim;
    return o;
}

// A button that changes the scene (the UI_Manager loads it) resets the banners first.
void Reset_Banners_On_Click(pf::Button& button) {
    pf::Ref<SceneLoad> load(button.gameObject().addComponent<SceneLoad>());
    button.addListener([load] {
        if (load) load->DestroyBanners();
    });
}

// Removes a one-off effect once it has played.
class Effect_Lifetime : public pf::Component {
public:
    double seconds = 1.5;
    void start() override {
        invoke(seconds, [this] { world().destroy(&gameObject()); });
    }
};

// Hides its object once everything built with it has woken: a screen that must wake with the
// scene (to apply settings) yet start hidden.
class Hide_After_Wake : public pf::Component {
public:
    void awake() override { gameObject().setActive(false); }
};

// The settings screen: a dimmed backdrop that takes every press, the shell's settings panel and
// a close cross. Built active so that the panel wakes with the scene; hidden right after.
pf::Object& Build_Settings_Screen(pf::World& world, pf::Object& canvas, Board_Screens_Objects& out) {
    auto& screen = Screen(canvas, "Panel_Settings");
    const Settings_Panel_Objects built = buildSettingsPanel(world, screen);
    out.settings = built.panel;
    auto& close =
        Button(*built.root, "Button_Close_Settings", {1, 0}, {84, 84}, {-58, 58}, kRed, "", "close");
    pf::Ref<pf::Object> ref = screen.ref();
    close.addListener([ref] {
        if (auto s = Sound_Manager::instance) s->PlayButtonClickSound();
        if (ref) ref->setActive(false);
        if (auto input = Input_Manager::instance) input->setEnabled(true);
    });
    // Added after the panel: it wakes after the panel has applied the settings.
    screen.addComponent<Hide_After_Wake>();
    return screen;
}

struct Power_Button {
    pf::Ref<pf::Button> button;
    pf::Ref<pf::Image> priceSection, countSection;
    pf::Ref<pf::Text> price, count;
};

Power_Button Build_Power_Button(pf::Object& row, const std::string& name, const std::string& icon, float x) {
    Power_Button out;
    auto& b = Button(row, "Button_" + name, kTop, {150, 110}, {x, kPowerRowY}, kBlue, "", icon);
    out.button = &b;
    auto& priceSection =
        Picture(b.gameObject(), "Image_" + name + "_PriceSection", "pill", {120, 48}, {0, 62}, kBadge);
    Picture(priceSection.gameObject(), "Coin", "coin", {32, 32}, {-30, 0});
    out.price = &Label(priceSection.gameObject(), "Text_" + name + "_Price", "", {70, 40}, {16, 0}, 30,
                       pf::colors::white);
    out.priceSection = &priceSection;
    auto& countSection =
        Picture(b.gameObject(), "Image_" + name + "_RemainingPowers", "circle", {50, 50}, {60, -44}, kRed);
    out.count = &Label(countSection.gameObject(), "Text_" + name + "_RemainingTurns", "", {50, 50}, {0, 0},
                       30, pf::colors::white);
    out.countSection = &countSection;
    return out;
}

// A mode banner over the jars' band with its cancel cross.
pf::Object& Build_Banner(pf::Object& canvas, const std::string& name, const std::string& icon,
                         const std::string& hint, pf::Ref<pf::Button>& cross) {
    auto& banner = Card(canvas, name, kTop, {960, 300}, kCardsAt);
    Picture(banner, "Icon", icon, {150, 150}, {-330, 0});
    Label(banner, "Hint", hint, {600, 200}, {60, 0}, 52);
    cross = &Button(banner, "Cross", {1, 0}, {84, 84}, {-58, 58}, kRed, "", "close");
    banner.setActive(false);
    return banner;
}

void Build_Pass_Screen(pf::Object& canvas, UI_Manager& ui) {
    auto& pass = Screen(canvas, "Panel_MissionPass");
    ui.Panel_MissionPass = pass.ref();
    auto& card = Card(pass, "Card", {0.5f, 0.5f}, {900, 1100}, {0, 0});
    Picture(card, "Star", "star", {180, 180}, {0, -450});
    ui.Text_Level_Number_Passed = &Label(card, "Text_Level_Number_Passed", "", {700, 100}, {0, -320}, 80);
    Label(card, "Completed", "Completed!", {700, 80}, {0, -230}, 56);

    // Next fruit: the picture greyed, and over it the same picture filled as far as the player
    // has come.
    auto& bg = Picture(card, "Image_NewFruit_BG", "", {260, 260}, {0, -40}, kGrey);
    ui.Image_NewFruit_BG = &bg;
    auto& fill = Picture(card, "Image_NewFruit_ToFill", "", {260, 260}, {0, -40});
    fill.type = pf::Image::Type::Filled;
    fill.fillMethod = pf::Image::FillMethod::Vertical;
    ui.Image_NewFruit_ToFill = &fill;

    Picture(card, "Ball", "ball", {70, 70}, {-160, 160});
    ui.Text_Level_Chips = &Label(card, "Text_Level_Chips", "", {200, 80}, {-60, 160}, 56);
    Picture(card, "Coin", "coin", {70, 70}, {90, 160});
    ui.Text_Level_Coins = &Label(card, "Text_Level_Coins", "", {200, 80}, {190, 160}, 56);

    ui.Button_X2_Reward =
        &Button(card, "Button_X2_Reward", {0.5f, 0.5f}, {380, 130}, {-200, 400}, kOrange, "x2", "ad_badge");
    ui.Button_Next = &Button(card, "Button_Next", {0.5f, 0.5f}, {340, 130}, {200, 400}, kGreen, "Next");
    Reset_Banners_On_Click(*ui.Button_Next);

    // The pop-up covers the fruit, never the two buttons.
    auto& popup = Card(card, "Panel_NewChipUnlocked", {0.5f, 0.5f}, {760, 560}, {0, -60});
    Label(popup, "Title", "New fruit unlocked!", {700, 90}, {0, -200}, 60);
    ui.Image_NewFruit_ForPopup = &Picture(popup, "Image_NewFruit_ForPopup", "", {300, 300}, {0, 40});
    ui.Panel_NewChipUnlocked = popup.ref();
    popup.setActive(false);
    pass.setActive(false);
}

}  // namespace

Board_Screens_Objects buildBoardScreens(pf::World& world, pf::Object& canvas, const Board_Content& content,
                                        Chip_Stack_Generator* generator) {
    pf::World::BuildScope scope(world);
    Board_Screens_Objects out;

    auto& uiObject = world.createObject("UI_Manager");
    auto& ui = uiObject.addComponent<UI_Manager>();
    out.ui = &ui;
    ui.Chip_Stack_Generator = generator;
    ui.SceneNumber = Scene_Index::Islands;
    ui.Fruits_Images = content.Fruits_Images;

    // Gameplay panel: coins, runner button, power-ups, spawn-chips.
    auto& gameplay = Stretched(canvas, "Panel_Gameplay");
    ui.Panel_Gameplay = gameplay.ref();

    auto& coinArea = Card(gameplay, "Panel_CoinArea", {0, 0}, {260, 90}, {150, kTopRowY});
    Picture(coinArea, "Coin", "coin", {64, 64}, {-80, 0});
    auto& coins = uiObject.addComponent<Coin_Manager>();
    out.coins = &coins;
    coins.Panel_CoinArea = coinArea.ref();
    coins.Text_Coins = &Label(coinArea, "Text_Coins", "", {160, 80}, {30, 0}, 50);
    auto& burst = coinArea.createChild("Particle_Coins").addComponent<pf::ParticleBurst>();
    burst.playOnEnable = false;
    burst.color = kOrange;
    coins.Particle_Coins = &burst;

    ui.Button_SpawnRunner =
        &Button(gameplay, "Button_SpawnRunner", {1, 0}, {170, 90}, {-235, kTopRowY}, kGreen, "Runner");
    out.runnerButton = &ui.Button_SpawnRunner->gameObject();

    auto& settingsScreen = Build_Settings_Screen(world, canvas, out);
    out.settingsScreen = &settingsScreen;
    auto& gear = Button(gameplay, "Button_Settings", {1, 0}, {100, 100}, {-70, kTopRowY}, kBlue, "", "gear");
    out.settingsButton = &gear.gameObject();
    pf::Ref<pf::Object> settingsRef = settingsScreen.ref();
    gear.addListener([settingsRef] {
        if (auto s = Sound_Manager::instance) s->PlayButtonClickSound();
        if (settingsRef) settingsRef->setActive(true);
        // The board reads the pointer through the camera, not the interface: a press on a
        // switch must not also pick the stack or the ad-locked tile under it.
        if (auto input = Input_Manager::instance) input->setEnabled(false);
    });

    auto& spawn = Stretched(gameplay, "Panel_SpawnChips");
    ui.Panel_SpawnChips = spawn.ref();
    // Shown only while the offering is empty, so it may sit over the empty slots.
    ui.Button_SpawnChips =
        &Button(spawn, "Button_SpawnChips", {0.5f, 1}, {460, 130}, {0, -200}, kGreen, "New stacks");
    spawn.setActive(false);

    auto& powerObject = world.createObject("PowerUpManager");
    auto& p = powerObject.addComponent<PowerUpManager>();
    out.powerUps = &p;
    const Power_Button hand = Build_Power_Button(gameplay, "HandFeature", "hand", -190);
    const Power_Button hammer = Build_Power_Button(gameplay, "HammerFeature", "hammer", 0);
    const Power_Button renew = Build_Power_Button(gameplay, "RenewStackFeature", "renew", 190);
    p.Button_HandFeature = hand.button;
    p.Image_Hand_PriceSection = hand.priceSection;
    p.Text_Hand_Price = hand.price;
    p.Image_Hand_RemainingPowers = hand.countSection;
    p.Text_Hand_RemainingTurns = hand.count;
    p.Button_HammerFeature = hammer.button;
    p.Image_Hammer_PriceSection = hammer.priceSection;
    p.Text_Hammer_Price = hammer.price;
    p.Image_Hammer_RemainingPowers = hammer.countSection;
    p.Text_Hammer_RemainingTurns = hammer.count;
    p.Button_RenewStackFeature = renew.button;
    p.Image_RenewStack_PriceSection = renew.priceSection;
    p.Text_RenewStack_Price = renew.price;
    p.Image_RenewStack_RemainingPowers = renew.countSection;
    p.Text_RenewStack_RemainingTurns = renew.count;

    p.Panel_HammerFeature = Build_Banner(canvas, "Panel_HammerFeature", "hammer", "Tap a stack to smash it",
                                         p.Button_HammerFeature_Cross)
                                .ref();
    p.Panel_HandFeature = Build_Banner(canvas, "Panel_HandFeature", "hand", "Drag a stack to another tile",
                                       p.Button_HandFeature_Cross)
                              .ref();

    auto& buy = Card(canvas, "Panel_PowerUpsBuy", kTop, {960, 300}, kCardsAt);
    Label(buy, "Title", "Watch an ad for a free one", {800, 70}, {0, -100}, 48);
    p.Button_Hand_Ad =
        &Button(buy, "Button_Hand_Ad", {0.5f, 0.5f}, {240, 140}, {-290, 40}, kOrange, "+1", "hand");
    p.Button_Knife_Ad =
        &Button(buy, "Button_Knife_Ad", {0.5f, 0.5f}, {240, 140}, {0, 40}, kOrange, "+1", "hammer");
    p.Button_Reset_Ad =
        &Button(buy, "Button_Reset_Ad", {0.5f, 0.5f}, {240, 140}, {290, 40}, kOrange, "+1", "renew");
    // Closing without watching: only the click.
    auto& close = Button(buy, "Button_Close", {1, 0}, {84, 84}, {-58, 58}, kRed, "", "close");
    pf::Ref<pf::Object> buyPanel = buy.ref();
    close.addListener([buyPanel] {
        if (auto s = Sound_Manager::instance) s->PlayButtonClickSound();
        if (buyPanel) buyPanel->setActive(false);
    });
    p.Panel_PowerUpsBuy = buyPanel;
    buy.setActive(false);

    // The knife flies in the world from the origin to the struck tile, then chops once.
    auto& knife = world.createObject("Knife");
    auto& blade = knife.createChild("Blade");
    blade.transform().setLocalPosition({0, 0.25f, 0});
    blade.transform().setLocalScale({0.05f, 0.4f, 0.16f});
    auto& bladeLook = blade.addComponent<pf::Renderer>();
    bladeLook.mesh = pf::MeshKind::Box;
    bladeLook.material().color = {0.78f, 0.8f, 0.84f, 1};
    bladeLook.sortingOrder = 2;
    auto& chop = knife.addComponent<pf::TweenAnimation>();
    chop.autoPlay = false;
    chop.loops = 2;
    chop.loopType = pf::LoopType::Yoyo;
    pf::Ref<PowerUpManager> store(&p);
    chop.build = [store](pf::Tweens& tw, pf::Object& o) {
        return tw.rotateLocal(o, {0, 0, -50}, 0.25f).onComplete([store] {
            if (store) store->AfterKnifeAnimation();
        });
    };
    p.Knife = knife.ref();
    p.Knife_Animation = &chop;
    knife.setActive(false);

    p.Hammer_Effect.name = "Hammer_Effect";
    p.Hammer_Effect.build = [](pf::Object& root) {
        auto& burst = root.addComponent<pf::ParticleBurst>();
        burst.color = {0.95f, 0.85f, 0.55f, 1};
        burst.count = 30;
        burst.duration = 0.6f;
        burst.speed = 1.2f;
        burst.size = 0.05f;
        root.addComponent<Effect_Lifetime>().seconds = 1.0;
    };

    p.Turn_Panels_On_Off = [](bool a, bool b, bool c, bool d, bool e, bool f) {
        if (auto u = UI_Manager::instance) u->Turn_Panels_On_Off(a, b, c, d, e, f);
    };
    p.Show_CoinPanel = [](bool on) {
        if (auto c = Coin_Manager::instance) c->Show_CoinPanel(on);
    };
    p.Update_Coins = [] {
        if (auto c = Coin_Manager::instance) c->Update_Coins();
    };

    Build_Pass_Screen(canvas, ui);

    auto& fail = Screen(canvas, "Panel_MissionFail");
    // Held up over the jars so the whole full board shows beneath it: the player sees why.
    auto& failCard = Card(fail, "Card", {0.5f, 0.5f}, {860, 470}, {0, -470});
    Label(failCard, "Title", "No space left!", {760, 120}, {0, -100}, 80);
    ui.Button_Retry = &Button(failCard, "Button_Retry", {0.5f, 0.5f}, {380, 140}, {0, 100}, kGreen, "Retry");
    Reset_Banners_On_Click(*ui.Button_Retry);
    ui.Panel_MissionFail = fail.ref();
    fail.setActive(false);

    auto& runnerHome = Screen(canvas, "Panel_RunnerHome");
    ui.Button_Play = &Button(runnerHome, "Button_Play", {0.5f, 0.5f}, {380, 140}, {0, 300}, kGreen, "Play");
    ui.Panel_RunnerHome = runnerHome.ref();
    runnerHome.setActive(false);

    auto& showcase = Screen(canvas, "Panel_ChipStackShowcase");
    ui.Button_Continue =
        &Button(showcase, "Button_Continue", {0.5f, 1}, {420, 140}, {0, -220}, kGreen, "Continue");
    ui.Panel_ChipStackShowcase = showcase.ref();
    showcase.setActive(false);
    auto& showcaseCamera = world.createObject("Camera_ChipStackShowcase");
    showcaseCamera.addComponent<pf::Camera>().depth = 1;
    ui.Camera_ChipStackShowcase = showcaseCamera.ref();
    showcaseCamera.setActive(false);

    // Reward flight: from the tile's place on screen to the jars, over everything else.
    auto& flight = Stretched(canvas, "Fruit_Layer");
    auto& goal = flight.createChild("Goal_Target");
    auto& goalRect = Rect(goal, kTop, {300, 300}, kJarsAt);
    auto& glow = goal.addComponent<pf::TweenAnimation>();
    glow.autoPlay = false;
    glow.loops = -1;
    glow.loopType = pf::LoopType::Yoyo;
    glow.build = [](pf::Tweens& tw, pf::Object& o) { return tw.scale(o, 1.12f, 0.15f); };
    auto& sparkles = Picture(goal, "Particle_Sparkles", "sparkle", {260, 260}, {0, 0});
    auto& fruitParent = Stretched(flight, "Fruit_Parent");

    auto& spawner = uiObject.addComponent<Images_Spawner>();
    out.spawner = &spawner;
    spawner.Chip_Level_Data = content.Chip_Level_Data;
    spawner.Fruits_Images = content.Fruits_Images;
    spawner.canvasRect = flight.getComponent<pf::RectTransform>();
    spawner.target = &goalRect;
    spawner.target_Tween = &glow;
    spawner.Particle_Sparkles = sparkles.gameObject().ref();
    spawner.Fruit_Parent = fruitParent.ref();
    spawner.MoveTime = kFlightTime;
    spawner.delay = kFlightGap;
    spawner.Prefab_Fruits_Image.name = "Fruits_Image";
    spawner.Prefab_Fruits_Image.build = [](pf::Object& root) {
        Rect(root, {0.5f, 0.5f}, {90, 90}, {0, 0});
        root.addComponent<pf::Image>().raycastTarget = false;
    };
    return out;
}

}  // namespace game
