/*
 * Builds the interface of a board level: the gameplay panel, settings, power-up banners, win and
 * fail screens, the runner's screens and the reward flight. The builder creates the objects and
 * stores references to them in UI_Manager, Coin_Manager, PowerUpManager and Images_Spawner, which
 * drive them afterwards. Everything happens inside one build scope, so the wiring is in place
 * before those components wake. Most panels are filled first and then switched off, to be shown
 * later by whoever holds their reference. At run time control comes back through button listeners
 * and small hooks, which look up the managers' instances when called and skip the call if there is
 * none.
 */
#include "scenes/Board_Screens.h"
#include "scenes/Scene_Parts.h"

#include <algorithm>
#include <string>

#include "core/Sound_Manager.h"
#include "input/Chip_Stack_Generator.h"
#include "input/Input_Manager.h"
#include "input/PowerUpManager.h"
#include "kit/Kit.h"
#include "platform/camera/Camera.h"
#include "platform/material/ParticleBurst.h"
#include "platform/material/Renderer.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenAnimation.h"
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

using namespace theme::layout;

// Seconds of the reward flight (one picture) and between two pictures of a batch.
constexpr float kFlightTime = 0.8f;
// Keep this well below the flight time so that the pictures overlap in the air. With ten pictures
// the last leaves 9 x 0.06 = 0.54 s after the first and lands at about 0.54 + 0.8 = 1.34 s.
constexpr float kFlightGap = 0.06f;

// A button that changes the scene (the UI_Manager loads it) resets the banners first.
void Reset_Banners_On_Click(pf::Button& button) {
    // This SceneLoad is added only for DestroyBanners, so its SceneNumber is left alone; the
    // loading itself belongs to the UI_Manager. The listener is tied to the button's own life and
    // holds a Ref, so it does nothing if the component has gone.
    pf::Ref<SceneLoad> load(button.gameObject().addComponent<SceneLoad>());
    button.addListener(button.gameObject().life(), [load] {
        if (load) load->DestroyBanners();
    });
}

// Removes a one-off effect once it has played.
class Effect_Lifetime : public pf::Component {
public:
    // Read once, in start(), so a different value has to be set right after the component is
    // added, as the hammer effect does with 1.0.
    double seconds = 1.5;
    void start() override {
        // Destroys the whole object and not just this component, so it belongs on the root of the
        // effect.
        invoke(seconds, [this] { world().destroy(&gameObject()); });
    }
};

// Hides its object once everything built with it has woken: a screen that must wake with the
// scene (to apply settings) yet start hidden.
struct Power_Button {
    // Handles to the parts of one power-up button, gathered so that buildBoardScreens can copy
    // them into the matching PowerUpManager fields. The price and the count sit in separate
    // sections so that each can be shown or hidden without the other.
    pf::Ref<pf::Button> button;
    pf::Ref<pf::Image> priceSection, countSection;
    pf::Ref<pf::Text> price, count;
};

// `feature` names the button (Button_HandFeature), `badge` its badges (Image_Hand_PriceSection).
Power_Button Build_Power_Button(pf::Object& row, const std::string& feature, const std::string& badge,
                                const std::string& icon, float x) {
    Power_Button out;
    auto& b = kit::Button(row, "Button_" + feature, {.anchor = Top, .size = {150, 110}, .pos = {x, Power_Row_Y}},
                          {.color = theme::Blue, .icon = icon})
                  .button;
    out.button = &b;
    // Child positions count from the button's centre with y growing downward. The badge is 48 high
    // and centred at 62, so it reaches 86, while the button's lower edge is at 55: it hangs 31
    // below the button.
    auto& priceSection = kit::Picture(b.gameObject(), "Image_" + badge + "_PriceSection",
                                      {.size = {120, 48}, .pos = {0, 62}}, "pill", theme::Badge);
    kit::Picture(priceSection.gameObject(), "Coin", {.size = {32, 32}, .pos = {-30, 0}}, "coin");
    // The text starts empty, here and on the counter below; both labels go to the PowerUpManager
    // by way of the returned handles.
    out.price = &kit::Label(priceSection.gameObject(), "Text_" + badge + "_Price", {.size = {70, 40}, .pos = {16, 0}},
                            "", theme::type::Badge, pf::colors::white);
    out.priceSection = &priceSection;
    // The counter overlaps the button's upper right corner: centred at (60, -44) and 50 wide, it
    // reaches 85 to the right and -69 upward, against the button's edges at 75 and -55.
    auto& countSection = kit::Picture(b.gameObject(), "Image_" + badge + "_RemainingPowers",
                                      {.size = {50, 50}, .pos = {60, -44}}, "circle", theme::Red);
    out.count = &kit::Label(countSection.gameObject(), "Text_" + badge + "_RemainingTurns", {.size = {50, 50}}, "",
                            theme::type::Badge, pf::colors::white);
    out.countSection = &countSection;
    return out;
}

// A mode banner over the jars' band with its cancel cross (Button_HandFeature_Cross for
// Panel_HandFeature).
pf::Object& Build_Banner(pf::Object& canvas, const std::string& feature, const std::string& icon,
                         const std::string& hint, pf::Ref<pf::Button>& cross) {
    auto& banner = kit::Card(canvas, "Panel_" + feature, {.anchor = Top, .size = {960, 300}, .pos = Cards_At});
    kit::Picture(banner, "Icon", {.size = {150, 150}, .pos = {-330, 0}}, icon);
    kit::Label(banner, "Hint", {.size = {600, 200}, .pos = {60, 0}}, hint, theme::type::Hint);
    // The cross is handed back through the reference parameter because the return value is already
    // the banner. The caller passes the PowerUpManager's own field, which is filled before the
    // banner is hidden.
    cross = &kit::Close_Cross(banner, "Button_" + feature + "_Cross");
    banner.setActive(false);
    return banner;
}

// Builds the win screen and fills the UI_Manager's fields for it. Texts and fruit pictures that
// depend on the level are left blank here. The card is 1100 high, so its children run from -550 at
// the top to 550 at the bottom: title first, then fruit, rewards and buttons.
void Build_Pass_Screen(pf::Object& canvas, UI_Manager& ui) {
    auto& pass = kit::Screen(canvas, "Panel_MissionPass");
    ui.Panel_MissionPass = pass.ref();
    auto& card = kit::Card(pass, "Card", {.size = {900, 1100}});
    kit::Picture(card, "Star", {.size = {180, 180}, .pos = {0, -450}}, "star");
    ui.Text_Level_Number_Passed =
        &kit::Label(card, "Text_Level_Number_Passed", {.size = {700, 100}, .pos = {0, -320}}, "", theme::type::Title);
    kit::Label(card, "Completed", {.size = {700, 80}, .pos = {0, -230}}, "Completed!", theme::type::Body);

    // Next fruit: the picture greyed, and over it the same picture filled as far as the player
    // has come.
    const kit::Place fruitAt{.size = {260, 260}, .pos = {0, -60}};
    // Both fruit pictures use the same place, so the coloured one covers the grey one exactly and
    // the unfilled part shows as grey. Changing the size or position for one alone would break the
    // effect.
    auto& bg = kit::Picture(card, "Image_NewFruit_BG", fruitAt, "", theme::Greyed);
    ui.Image_NewFruit_BG = &bg;
    auto& fill = kit::Picture(card, "Image_NewFruit_ToFill", fruitAt, "");
    // The type has to be Filled for the fill method to matter; Vertical makes the colour rise or
    // fall along the height instead of sweeping round or across.
    fill.type = pf::Image::Type::Filled;
    fill.fillMethod = pf::Image::FillMethod::Vertical;
    ui.Image_NewFruit_ToFill = &fill;

    ui.Text_NewFruit_Caption = &kit::Label(card, "Text_NewFruit_Caption", {.size = {760, 60}, .pos = {0, 110}}, "",
                                           theme::type::Small, theme::Ink, false);

    kit::Picture(card, "Ball", {.size = {70, 70}, .pos = {-160, 210}}, "ball");
    ui.Text_Level_Chips =
        &kit::Label(card, "Text_Level_Chips", {.size = {200, 80}, .pos = {-60, 210}}, "", theme::type::Body);
    kit::Picture(card, "Coin", {.size = {70, 70}, .pos = {90, 210}}, "coin");
    ui.Text_Level_Coins =
        &kit::Label(card, "Text_Level_Coins", {.size = {200, 80}, .pos = {190, 210}}, "", theme::type::Body);

    ui.Button_X2_Reward = &kit::Button(card, "Button_X2_Reward", {.size = {380, 130}, .pos = {-200, 400}},
                                       {.color = theme::Orange, .caption = "x2 coins", .icon = "ad_badge"})
                               .button;
    ui.Button_Next = &kit::Button(card, "Button_Next", {.size = {340, 130}, .pos = {200, 400}},
                                  {.color = theme::Green, .caption = "Next"})
                          .button;
    Reset_Banners_On_Click(*ui.Button_Next);

    // The pop-up lies over the filling fruit only: the star, the level's title, "Completed!",
    // the rewards and the buttons stay in sight.
    auto& popup = kit::Card(card, "Panel_NewChipUnlocked", {.size = {820, 280}, .pos = {0, -50}});
    // The pop-up has its own picture of the fruit because it covers the two on the card. It is 280
    // high and centred at -50, so it spans -190 to 90: its top just meets the lower edge of
    // "Completed!" (-230 + 40 = -190), and the rewards row at 210 stays clear.
    ui.Image_NewFruit_ForPopup =
        &kit::Picture(popup, "Image_NewFruit_ForPopup", {.size = {230, 230}, .pos = {-270, 0}}, "");
    kit::Label(popup, "Title", {.size = {520, 90}, .pos = {120, -55}}, "New fruit unlocked!", theme::type::Subtitle);
    kit::Label(popup, "Body", {.size = {520, 110}, .pos = {120, 55}}, "A new chip colour joins the board",
               theme::type::Small, theme::Ink, false);
    ui.Panel_NewChipUnlocked = popup.ref();
    // The pop-up is switched off separately from the screen around it, so showing the win screen
    // does not show the pop-up; it needs its own setActive(true).
    popup.setActive(false);
    pass.setActive(false);
}

}  // namespace

// Creates the board's interface under the given canvas and returns the handles the rest of the
// scene needs. The generator is passed straight on to the UI_Manager and not used here. Children
// of the canvas are made in a deliberate order, with the reward flight last so that it lies over
// the others.
Board_Screens_Objects buildBoardScreens(pf::World& world, pf::Object& canvas, const Board_Content& content,
                                        Chip_Stack_Generator* generator) {
    // Holds back the waking of the components added below, so the managers do not start with half
    // their fields set. Assign new references before the function returns.
    pf::World::BuildScope scope(world);
    Board_Screens_Objects out;

    auto& uiObject = world.createObject("UI_Manager");
    auto& ui = uiObject.addComponent<UI_Manager>();
    out.ui = &ui;
    ui.Chip_Stack_Generator = generator;
    ui.SceneNumber = Scene_Index::Islands;
    ui.Fruits_Images = content.Fruits_Images;

    // Gameplay panel: coins, runner button, power-ups, spawn-chips.
    auto& gameplay = kit::Stretched(canvas, "Panel_Gameplay");
    ui.Panel_Gameplay = gameplay.ref();

    // On the canvas itself, not in the gameplay panel: the coins stay in sight while a power-up
    // is armed (which hides that panel).
    auto& coinArea = kit::Card(canvas, "Panel_CoinArea", {.anchor = {0, 0}, .size = {260, 90}, .pos = {150, Top_Row_Y}});
    kit::Picture(coinArea, "Coin", {.size = {64, 64}, .pos = {-80, 0}}, "coin");
    // Shares one object with the UI_Manager, as the Images_Spawner does further down, so the three
    // live and die together.
    auto& coins = uiObject.addComponent<Coin_Manager>();
    out.coins = &coins;
    coins.Panel_CoinArea = coinArea.ref();
    coins.Text_Coins = &kit::Label(coinArea, "Text_Coins", {.size = {160, 80}, .pos = {30, 0}}, "", theme::type::Counter);
    auto& burst = coinArea.createChild("Particle_Coins").addComponent<pf::ParticleBurst>();
    // Keeps the coins from bursting just because the panel became active; the Coin_Manager holds
    // the reference and decides when to play it.
    burst.playOnEnable = false;
    burst.color = theme::Orange;
    coins.Particle_Coins = &burst;

    ui.Button_SpawnRunner =
        &kit::Button(gameplay, "Button_SpawnRunner", {.anchor = Top_Right, .size = {170, 90}, .pos = {-235, Top_Row_Y}},
                     {.color = theme::Green, .caption = "Runner"})
             .button;
    out.runnerButton = &ui.Button_SpawnRunner->gameObject();

    // The callback is the counterpart of the gear's listener below, which switches the board's
    // input off. If one of the two is removed the other must go too, or the board would stay deaf
    // after the settings were used.
    const Settings_Screen settingsBuilt = Build_Settings_Screen(world, canvas, [] {
        if (auto input = Input_Manager::instance) input->setEnabled(true);
    });
    out.settings = settingsBuilt.panel;
    // The screen is dereferenced at once, so Build_Settings_Screen has to return one. The handles
    // returned to the caller keep both the settings component and the object it is shown on.
    auto& settingsScreen = *settingsBuilt.screen;
    out.settingsScreen = &settingsScreen;
    auto& gear = kit::Button(gameplay, "Button_Settings", {.anchor = Top_Right, .size = {100, 100}, .pos = {-70, Top_Row_Y}},
                             {.color = theme::Blue, .icon = "gear"})
                     .button;
    out.settingsButton = &gear.gameObject();
    // The way back to the islands from a level (the level starts over when played again).
    auto& toIslands = kit::Button(settingsScreen, "Button_Settings_Islands", {.size = {640, 130}, .pos = {0, 530}},
                                  {.color = theme::Blue, .caption = "Back to the islands", .icon = "house",
                                   .captionSize = theme::type::Small})
                          .button;
    pf::Ref<SceneLoad> islandsLoad(toIslands.gameObject().addComponent<SceneLoad>());
    islandsLoad->SceneNumber = Scene_Index::Islands;
    // The banners are cleared before LoadScene, since the load leaves this scene. The click sound
    // comes first and does not depend on the SceneLoad still being there.
    toIslands.addListener(toIslands.gameObject().life(), [islandsLoad] {
        if (auto s = Sound_Manager::instance) s->PlayButtonClickSound();
        if (!islandsLoad) return;
        islandsLoad->DestroyBanners();
        islandsLoad->LoadScene();
    });
    pf::Ref<pf::Object> settingsRef = settingsScreen.ref();
    // The listener is tied to the life of the settings screen, not of the gear, because the screen
    // is what it acts on.
    gear.addListener(settingsScreen.life(), [settingsRef] {
        if (auto s = Sound_Manager::instance) s->PlayButtonClickSound();
        if (settingsRef) settingsRef->setActive(true);
        // The board reads the pointer through the camera, not the interface: a press on a
        // switch must not also pick the stack or the ad-locked tile under it.
        if (auto input = Input_Manager::instance) input->setEnabled(false);
    });

    auto& spawn = kit::Stretched(gameplay, "Panel_SpawnChips");
    ui.Panel_SpawnChips = spawn.ref();
    // Shown only while the offering is empty, so it may sit over the empty slots.
    ui.Button_SpawnChips = &kit::Button(spawn, "Button_SpawnChips", {.anchor = {0.5f, 1}, .size = {460, 130}, .pos = {0, -200}},
                                        {.color = theme::Green, .caption = "New stacks"})
                                .button;
    // Hidden as a whole panel, so showing Panel_SpawnChips is enough to bring the button back.
    spawn.setActive(false);

    auto& powerObject = world.createObject("PowerUpManager");
    auto& p = powerObject.addComponent<PowerUpManager>();
    out.powerUps = &p;
    // The three buttons are 150 wide and stand 190 apart, which leaves gaps of 40. A fourth would
    // need new offsets for all of them to stay centred.
    const Power_Button hand = Build_Power_Button(gameplay, "HandFeature", "Hand", "hand", -190);
    const Power_Button hammer = Build_Power_Button(gameplay, "HammerFeature", "Hammer", "hammer", 0);
    const Power_Button renew = Build_Power_Button(gameplay, "RenewStackFeature", "RenewStack", "renew", 190);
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
    // The manager gets its two price colours from here, so the theme remains the one place to
    // change them.
    p.Price_Ready = pf::colors::white;
    p.Price_Short = theme::Price_Short;
    p.Image_RenewStack_PriceSection = renew.priceSection;
    p.Text_RenewStack_Price = renew.price;
    p.Image_RenewStack_RemainingPowers = renew.countSection;
    p.Text_RenewStack_RemainingTurns = renew.count;

    // Only the hammer and the hand get a banner with a cross: their hints ask the player to act on
    // a stack, so there is a mode to cancel. No banner is built for renewing the stacks.
    p.Panel_HammerFeature = Build_Banner(canvas, "HammerFeature", "hammer", "Tap a stack to smash it",
                                         p.Button_HammerFeature_Cross)
                                .ref();
    p.Panel_HandFeature = Build_Banner(canvas, "HandFeature", "hand", "Drag a stack to another tile",
                                       p.Button_HandFeature_Cross)
                              .ref();

    auto& buy = kit::Card(canvas, "Panel_PowerUpsBuy", {.anchor = Top, .size = {960, 340}, .pos = Cards_At});
    p.Text_NotEnoughCoins = &kit::Label(buy, "Text_NotEnoughCoins", {.size = {780, 60}, .pos = {0, -125}},
                                        "Not enough coins", theme::type::Small, theme::Red);
    kit::Label(buy, "Title", {.size = {800, 56}, .pos = {0, -68}}, "Watch an ad for a free one", theme::type::Small,
               theme::Ink, false);
    // Captures the card by reference, which is fine because the helper is used only within this
    // function. Buttons 240 wide at -290, 0 and 290 leave gaps of 50 and span -410 to 410 inside
    // the 960 wide card.
    const auto adButton = [&buy](const std::string& name, float x, const std::string& icon) {
        return &kit::Button(buy, name, {.size = {240, 140}, .pos = {x, 70}},
                            {.color = theme::Orange, .caption = "+1", .icon = icon})
                    .button;
    };
    p.Button_Hand_Ad = adButton("Button_Hand_Ad", -290, "hand");
    // The field names differ from the power-up names: as the icons show, Knife stands for the
    // hammer and Reset for renewing the stacks.
    p.Button_Knife_Ad = adButton("Button_Knife_Ad", 0, "hammer");
    p.Button_Reset_Ad = adButton("Button_Reset_Ad", 290, "renew");
    // Closing without watching: only the click.
    auto& close = kit::Close_Cross(buy, "Button_Close");
    pf::Ref<pf::Object> buyPanel = buy.ref();
    close.addListener(buy.life(), [buyPanel] {
        if (auto s = Sound_Manager::instance) s->PlayButtonClickSound();
        if (buyPanel) buyPanel->setActive(false);
    });
    p.Panel_PowerUpsBuy = buyPanel;
    buy.setActive(false);

    // The knife flies in the world from the origin to the struck tile, then chops once.
    auto& knife = world.createObject("Knife");
    // The blade sits 0.25 above the knife's origin, so turning the parent swings it in an arc like
    // a chop. Turning the blade itself would only spin it in place.
    auto& blade = knife.createChild("Blade");
    blade.transform().setLocalPosition({0, 0.25f, 0});
    blade.transform().setLocalScale({0.05f, 0.4f, 0.16f});
    auto& bladeLook = blade.addComponent<pf::Renderer>();
    bladeLook.mesh = pf::MeshKind::Box;
    bladeLook.material().color = {0.78f, 0.8f, 0.84f, 1};
    bladeLook.sortingOrder = 2;
    auto& chop = knife.addComponent<pf::TweenAnimation>();
    // The knife has to fly to its tile before it chops, so the animation waits to be played
    // instead of starting when the object is shown.
    chop.autoPlay = false;
    // One loop down and one back: 50 degrees in 0.25 s each way, so a chop takes 0.5 s and ends at
    // the starting angle, ready for the next use.
    chop.loops = 2;
    chop.loopType = pf::LoopType::Yoyo;
    // The end of the chop is reported to the manager through a Ref, so a tween that finishes after
    // the manager has gone calls nothing.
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
    // A recipe that is run on a fresh root for each effect, so nothing is shared between two hits.
    // The lifetime of 1.0 s outlasts the burst's 0.6 s by 0.4 s; raise it as well if the duration
    // grows.
    p.Hammer_Effect.build = [](pf::Object& root) {
        auto& burst = root.addComponent<pf::ParticleBurst>();
        burst.color = {0.95f, 0.85f, 0.55f, 1};
        burst.count = 30;
        burst.duration = 0.6f;
        burst.speed = 1.2f;
        burst.size = 0.05f;
        root.addComponent<Effect_Lifetime>().seconds = 1.0;
    };

    // These hooks let the PowerUpManager reach the panels and coins without holding the other
    // managers. The instance is looked up at each call, so it need not exist yet while the scene
    // is being built. The six flags are passed on in the order given, so their meaning is set by
    // UI_Manager::Turn_Panels_On_Off.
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

    auto& fail = kit::Screen(canvas, "Panel_MissionFail");
    // Held up over the jars so the whole full board shows beneath it: the player sees why.
    auto& failCard = kit::Card(fail, "Card", {.size = {860, 560}, .pos = {0, -470}});
    ui.Text_Level_Number_Failed =
        &kit::Label(failCard, "Text_Level_Number_Failed", {.size = {760, 70}, .pos = {0, -200}}, "", theme::type::Body);
    kit::Label(failCard, "Title", {.size = {760, 120}, .pos = {0, -110}}, "No space left!", theme::type::Title);
    ui.Text_Jars_Progress = &kit::Label(failCard, "Text_Jars_Progress", {.size = {760, 70}, .pos = {0, -10}}, "",
                                        theme::type::Small, theme::Ink, false);
    ui.Button_Retry =
        &kit::Button(failCard, "Button_Retry", {.size = {380, 140}, .pos = {0, 150}}, {.caption = "Retry"}).button;
    // Retry leaves the current scene just as Next does, so it needs the same clearing of banners.
    Reset_Banners_On_Click(*ui.Button_Retry);
    ui.Panel_MissionFail = fail.ref();
    fail.setActive(false);

    // Over the track itself, not dimmed: the player sees the road ahead before starting.
    auto& runnerHome = kit::Screen(canvas, "Panel_RunnerHome", pf::colors::clear);
    auto& runnerCard = kit::Card(runnerHome, "Card", {.anchor = Top, .size = {860, 400}, .pos = {0, 340 + Banner_Band}});
    kit::Label(runnerCard, "Title", {.size = {620, 100}, .pos = {0, -120}}, "Runner", theme::type::Title);
    kit::Label(runnerCard, "Hint", {.size = {780, 120}, .pos = {0, 0}}, "Swipe to steer. Grab the stacks, dodge the hurdles!",
               theme::type::Small);
    kit::Label(runnerCard, "Trade", {.size = {780, 110}, .pos = {0, 120}},
               "The stacks you bring back take the place of the ones on offer.", theme::type::Small, theme::Ink,
               false);
    // The cross goes back to the board with its offer untouched; only Play trades it.
    ui.Button_RunnerBack = &kit::Close_Cross(runnerCard, "Button_RunnerBack");
    // Placed on the screen itself and anchored to its bottom edge, apart from the card at the top,
    // which keeps the middle free for the track.
    ui.Button_Play = &kit::Button(runnerHome, "Button_Play", {.anchor = {0.5f, 1}, .size = {420, 150}, .pos = {0, -190}},
                                  {.caption = "Play"})
                          .button;
    ui.Panel_RunnerHome = runnerHome.ref();
    runnerHome.setActive(false);

    // Not a dimmed screen: the collected stacks stand in the results camera's view below the
    // card, and a tap on one leaves it out.
    auto& showcase = kit::Stretched(canvas, "Panel_ChipStackShowcase");
    auto& showCard = kit::Card(showcase, "Card", {.anchor = Top, .size = {860, 260}, .pos = {0, 200 + Banner_Band}});
    kit::Label(showCard, "Title", {.size = {760, 100}, .pos = {0, -55}}, "Stacks collected!", theme::type::Headline);
    kit::Label(showCard, "Hint", {.size = {780, 100}, .pos = {0, 60}},
               "Tap a stack to leave it behind; tap again to take it", theme::type::Small, theme::Ink, false);
    ui.Button_Continue =
        &kit::Button(showcase, "Button_Continue", {.anchor = {0.5f, 1}, .size = {420, 140}, .pos = {0, -220}},
                     {.caption = "Continue"})
             .button;
    ui.Panel_ChipStackShowcase = showcase.ref();
    showcase.setActive(false);
    auto& showcaseCamera = world.createObject("Camera_ChipStackShowcase");
    // While the results show it is the camera drawn; the runner world places it.
    showcaseCamera.tag = "MainCamera";
    // A camera with a higher depth draws after those with a lower one, so the results view comes
    // out on top while this object is active.
    showcaseCamera.addComponent<pf::Camera>().depth = 1;
    ui.Camera_ChipStackShowcase = showcaseCamera.ref();
    // Switching off the object, not just the camera, also takes its MainCamera tag out of play
    // until the results are shown.
    showcaseCamera.setActive(false);

    // Reward flight: from the tile's place on screen to the jars, over everything else.
    auto& flight = kit::Stretched(canvas, "canvasRect");
    // It lands on the jars: the same place the jars are built at.
    auto& goal = flight.createChild("target");
    // Uses the shared Jars_At constant, so moving the jars in the layout moves the landing point
    // with them.
    auto& goalRect = kit::Place_At(goal, {.anchor = Top, .size = {300, 300}, .pos = Jars_At});
    auto& glow = goal.addComponent<pf::TweenAnimation>();
    glow.autoPlay = false;
    // Repeats without end, so whoever starts the pulse must also stop it. Each way takes 0.15 s,
    // so the goal swells to 1.12 and shrinks back every 0.3 s, and the sparkles, being its child,
    // scale along.
    glow.loops = -1;
    glow.loopType = pf::LoopType::Yoyo;
    glow.build = [](pf::Tweens& tw, pf::Object& o) { return tw.scale(o, 1.12f, 0.15f); };
    auto& sparkles = kit::Picture(goal, "Particle_Sparkles", {.size = {260, 260}}, "sparkle");
    // A parent of their own for the flying pictures, made after the goal so that they pass over it
    // and stay apart from it in the hierarchy.
    auto& fruitParent = kit::Stretched(flight, "Fruit_Parent");

    auto& spawner = uiObject.addComponent<Images_Spawner>();
    out.spawner = &spawner;
    spawner.Chip_Level_Data = content.Chip_Level_Data;
    spawner.Fruits_Images = content.Fruits_Images;
    // The flight layer covers the whole canvas, so its rectangle can serve as the frame for
    // turning a tile's place on screen into a position for a picture.
    spawner.canvasRect = flight.getComponent<pf::RectTransform>();
    spawner.target = &goalRect;
    spawner.target_Tween = &glow;
    spawner.Particle_Sparkles = sparkles.gameObject().ref();
    spawner.Fruit_Parent = fruitParent.ref();
    spawner.MoveTime = kFlightTime;
    spawner.delay = kFlightGap;
    spawner.Prefab_Fruits_Image.name = "Prefab_Fruits_Image";
    spawner.Prefab_Fruits_Image.build = [](pf::Object& root) {
        kit::Place_At(root, {.size = {90, 90}});
        // The flying pictures cross the whole interface; as raycast targets they would catch taps
        // meant for the buttons beneath them.
        root.addComponent<pf::Image>().raycastTarget = false;
    };
    return out;
}

}  // namespace game
