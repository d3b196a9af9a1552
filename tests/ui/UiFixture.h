/*
 * Wires up a UI_Manager with live widgets and the managers around it, so that a test can raise an
 * event on the hub or click a button and then look at the result. The fixture binds PP, adds the
 * ads manager if asked, registers the scenes, loads the board and lets it settle, and finally
 * wipes what was recorded on the way. What a test reads afterwards, in `loads`, `oneShots()` and
 * `panels()`, therefore starts from a settled screen.
 */
#pragma once
// The board scene's screens without a board: a scene list of three (0 and 1 only count their
// loads; 2 is the board scene with the hub, a recording sound manager, a level manager whose
// level 0 has the score target 35, and a UI_Manager with every panel, button, text and picture),
// optionally with an ads manager over the test network, which survives scene changes.
//
//   ui_testing::UiFixture f;
//   f.hub()->MissionPass();
//   f.ui()->Button_Next->click();
#include <memory>
#include <string>
#include <vector>

#include "core/Chip_Level_Data.h"
#include "core/Fruits_Images.h"
#include "core/Game_Controller.h"
#include "core/Level_Manager.h"
#include "core/PP.h"
#include "core/Sound_Manager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/clock/WallClock.h"
#include "platform/clock/WallClockService.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/TestAdsNetwork.h"
#include "tests/support/Quiet_Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/MediationManager.h"
#include "tests/support/Harness.h"
#include "ui/UI_Manager.h"

namespace ui_testing {

inline constexpr int kBoardScene = 2;

// Ten fruit pictures, "fruit_0" for Red onwards.
inline std::shared_ptr<game::Fruits_Images> Ten_Fruits() {
    auto f = std::make_shared<game::Fruits_Images>();
    for (int i = 0; i < 10; ++i) f->Fruit_image.push_back("fruit_" + std::to_string(i));
    return f;
}

// The level has one jar, for red only, and `target` is that jar's score. Jar and Chip_Score go by
// the same index, so they need the same length.
inline std::shared_ptr<game::Chip_Level_Data> One_Level(int target) {
    auto d = std::make_shared<game::Chip_Level_Data>();
    game::Single_Level_Data level;
    level.Jar = {game::Jar{{game::Chip_Color::Red}}};
    level.Chip_Score = {target};
    d->Single_Level_Data.push_back(level);
    return d;
}

// Builds the screens' part of the board scene under `root`.
inline void Build_Ui(pf::World& world, std::shared_ptr<const game::Fruits_Images> fruits) {
    auto& root = world.createObject("Canvas");
    auto panel = [&](const std::string& name, pf::Object* parent = nullptr) -> pf::Object& {
        return (parent ? *parent : root).createChild(name);
    };
    auto button = [&](pf::Object& parent, const std::string& name) {
        return pf::Ref<pf::Button>(parent.createChild(name).addComponent<pf::Button>());
    };
    auto text = [&](pf::Object& parent, const std::string& name) {
        return pf::Ref<pf::Text>(parent.createChild(name).addComponent<pf::Text>());
    };
    auto image = [&](pf::Object& parent, const std::string& name) {
        return pf::Ref<pf::Image>(parent.createChild(name).addComponent<pf::Image>());
    };
    // The manager is added before its widgets exist and its references are filled in below. The
    // fixture calls this inside a BuildScope that stays open until the last one is set.
    auto& ui = root.addComponent<game::UI_Manager>();
    auto& gameplay = panel("Panel_Gameplay");
    ui.Panel_Gameplay = gameplay.ref();
    auto& spawn = panel("Panel_SpawnChips", &gameplay);
    ui.Panel_SpawnChips = spawn.ref();
    ui.Button_SpawnChips = button(spawn, "Button_SpawnChips");
    ui.Button_SpawnRunner = button(gameplay, "Button_SpawnRunner");
    auto& pass = panel("Panel_MissionPass");
    ui.Panel_MissionPass = pass.ref();
    ui.Panel_NewChipUnlocked = panel("Panel_NewChipUnlocked", &pass).ref();
    ui.Button_Next = button(pass, "Button_Next");
    ui.Button_X2_Reward = button(pass, "Button_X2_Reward");
    ui.Text_Level_Number_Passed = text(pass, "Text_Level_Number_Passed");
    ui.Text_Level_Coins = text(pass, "Text_Level_Coins");
    ui.Text_Level_Chips = text(pass, "Text_Level_Chips");
    ui.Fruits_Images = std::move(fruits);
    ui.Image_NewFruit_BG = image(pass, "Image_NewFruit_BG");
    // This picture sits inside the new-chip panel, so it is hidden along with it, while the other
    // two fruit pictures belong to the pass panel itself.
    ui.Image_NewFruit_ForPopup = image(*ui.Panel_NewChipUnlocked, "Image_NewFruit_ForPopup");
    ui.Image_NewFruit_ToFill = image(pass, "Image_NewFruit_ToFill");
    auto& fail = panel("Panel_MissionFail");
    ui.Panel_MissionFail = fail.ref();
    ui.Button_Retry = button(fail, "Button_Retry");
    auto& runner = panel("Panel_RunnerHome");
    ui.Panel_RunnerHome = runner.ref();
    ui.Button_Play = button(runner, "Button_Play");
    ui.Camera_ChipStackShowcase = world.createObject("Camera_ChipStackShowcase").ref();
    auto& showcase = panel("Panel_ChipStackShowcase");
    ui.Panel_ChipStackShowcase = showcase.ref();
    ui.Button_Continue = button(showcase, "Button_Continue");
    // Only the gameplay panel is left on. Panel_NewChipUnlocked is switched off in its own right
    // although its parent is off too, so showing the pass panel does not bring it up.
    for (auto* p : {&pass, &fail, &runner, &showcase, ui.Panel_NewChipUnlocked.get(), &spawn})
        p->setActive(false);
}

struct UiSetup {
    bool ads = false;
    std::shared_ptr<game::Fruits_Images> fruits = Ten_Fruits();
};

struct UiFixture {
    using Setup = UiSetup;

    // `h` has to stay declared above `world`: members are initialised in order of declaration, and
    // the reference is taken from `h`.
    testing_support::Harness h;
    pf::World& world = h.world;
    pf::sdk::TestAdsNetwork* net = nullptr;
    std::vector<int> loads;  // build index of every scene built

    explicit UiFixture(Setup s) {
        game::PP::bind(*h.store);
        if (s.ads) {
            // The ads manager is created here and not in a scene builder, so loading the board
            // again does not make a second one. The fake wall clock keeps real time out of the
            // test. Without ads `net` stays null.
            net = &testing_support::Quiet_Ads(world, std::make_shared<pf::FakeWallClock>());
            pf::World::BuildScope scope(world);
            world.createObject("MediationManager").addComponent<game::MediationManager>();
        }
        // The builders stored in the world hold `this`, and so does the board's below, so a
        // fixture must stay where it was constructed and not be copied or moved.
        auto counted = [this](int index) { return [this, index](pf::World&) { loads.push_back(index); }; };
        auto fruits = s.fruits;
        // A scene's place in this list is its build index, so Board must stay third to match
        // kBoardScene. Its builder keeps its own share of the fruits, and each load passes on a
        // copy of the pointer, so a reload shows the same set.
        world.setScenes({{"Splash", counted(0)},
                         {"Next", counted(1)},
                         {"Board", [this, fruits](pf::World& w) {
                              loads.push_back(kBoardScene);
                              pf::World::BuildScope scope(w);
                              w.createObject("Game_Controller").addComponent<game::Game_Controller>();
                              auto& soundObject = w.createObject("Sound_Manager");
                              auto& effects =
                                  soundObject.createChild("Effects").addComponent<pf::AudioSource>();
                              auto& sound = soundObject.addComponent<game::Sound_Manager>();
                              sound.effectSource = &effects;
                              // Each clip is a single silent sample that carries its own name,
                              // which is what lets oneShots() report sounds by name.
                              for (auto name : game::Sound_Manager::Clip_Names)
                                  *sound.Clip(name) = pf::AudioClip::fromFloat(std::string(name), {0.0f});
                              auto& lm = w.createObject("Level_Manager").addComponent<game::Level_Manager>();
                              lm.Chip_Level_Data = One_Level(35);
                              Build_Ui(w, fruits);
                          }}});
        world.loadSceneNow(kBoardScene);
        world.runFrames(1);
        // Waits a little longer than the test network's load delay, so that an ad requested at
        // startup has had time to load before the test begins. `net` is set whenever `s.ads` is.
        if (s.ads) world.runFor(net->config.loadDelay + 0.1);
        // Drops the sounds and the scene load of the setup itself, so a test that reloads the
        // board once finds exactly {2} in `loads`.
        recording().clear();
        loads.clear();
    }
    UiFixture() : UiFixture(Setup{}) {}
    ~UiFixture() { game::PP::unbind(); }

    // The instance is looked up on each call. Call this again after a scene change instead of
    // keeping the pointer, since the old scene's object may be gone.
    game::UI_Manager* ui() { return game::UI_Manager::instance.get(); }
    game::Game_Controller* hub() { return game::Game_Controller::instance.get(); }

    pf::RecordingAudioBackend& recording() { return *world.service<pf::Audio>().recording(); }
    // Names of the one-shot clips in the order they were recorded; entries of other kinds are left
    // out.
    std::vector<std::string> oneShots() {
        std::vector<std::string> out;
        for (auto& e : recording().entries())
            if (e.kind == pf::RecordingAudioBackend::Kind::OneShot) out.push_back(e.clip);
        return out;
    }
    // Which of gameplay, spawn-chips, pass, fail, runner home and showcase are showing.
    std::vector<bool> panels() {
        // Gameplay alone gives {true, false, false, false, false, false}. The flags are each
        // panel's own: Panel_SpawnChips is a child of the gameplay panel and can read true while
        // its parent is off.
        auto* u = ui();
        return {u->Panel_Gameplay->activeSelf(),    u->Panel_SpawnChips->activeSelf(),
                u->Panel_MissionPass->activeSelf(), u->Panel_MissionFail->activeSelf(),
                u->Panel_RunnerHome->activeSelf(),  u->Panel_ChipStackShowcase->activeSelf()};
    }
};

}  // namespace ui_testing
