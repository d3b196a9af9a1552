/*
 * Checks that the settings panel, the stored counters, the switch pictures and the audio sources
 * stay in step. Each setting is a counter that goes up by one per press, and its lowest bit says
 * whether the setting is on. A test makes a store, starts a Game_Run on it, opens the panel and
 * calls the panel's switch methods, then compares the counters in PP with the pictures and
 * sources. PP is global state: each Game_Run binds it to the shared store and the fixture unbinds
 * it after the test, so the runs of one test must follow each other and not overlap.
 */
#include "shell/Settings_Panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/PP.h"
#include "core/Sound_Manager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Canvas.h"
#include "shell/Settings_Panel_Ui.h"
#include "tests/support/Harness.h"

using game::PP;
using game::Settings_Panel;
using testing_support::Harness;

namespace {

// One run of the game: a scene with a sound manager (music and effect sources) and,
// when asked, the settings panel. Runs share a save store, as restarts do.
struct Game_Run {
    explicit Game_Run(std::shared_ptr<pf::MemoryStore> store, bool withSoundManager = true) {
        h.world.setStore(store);
        PP::bind(store);
        // Stays open until the constructor returns, so the manager has its sources and clips, and
        // the canvas exists, before the scope ends.
        pf::World::BuildScope scope(h.world);
        if (withSoundManager) {
            auto& o = h.world.createObject("Sound_Manager");
            sound = &o.addComponent<game::Sound_Manager>();
            sound->bgSoundSource = &o.createChild("Music").addComponent<pf::AudioSource>();
            sound->effectSource = &o.createChild("Effects").addComponent<pf::AudioSource>();
            sound->Use_Synthesised_Clips();
        }
        canvas = &h.world.createObject("Canvas");
        canvas->addComponent<pf::Canvas>();
    }
    // Keeps the built objects in ui, which switchShowsOn reads, so this has to be called before
    // any switch is looked at.
    Settings_Panel& openPanel() {
        ui = game::buildSettingsPanel(h.world, *canvas);
        return *ui.panel;
    }
    pf::RecordingAudioBackend& audio() { return *h.world.service<pf::Audio>().recording(); }
    std::vector<std::string> effectsPlayed() {
        std::vector<std::string> out;
        for (auto& e : audio().entries())
            if (e.sourceName == "Effects" && e.kind == pf::RecordingAudioBackend::Kind::OneShot)
                out.push_back(e.clip);
        return out;
    }
    // Whether the switch shows on, from its pictures; fails the test on a mixed look.
    bool switchShowsOn(int i) {
        auto& p = ui.panel->ToggleImages[size_t(i)];
        bool on = p.ImageBackOn->enabled();
        EXPECT_EQ(p.ImageHandleOn->enabled(), on) << "switch " << i;
        EXPECT_EQ(p.ImageHandleOff->enabled(), !on) << "switch " << i;
        EXPECT_TRUE(p.ImageBackOff->enabled()) << "the off track is never switched";
        return on;
    }

    Harness h;
    game::Sound_Manager* sound = nullptr;
    pf::Object* canvas = nullptr;
    game::Settings_Panel_Objects ui;
};

class SettingsPanel : public ::testing::Test {
protected:
    // Runs after the test body, so the Game_Run locals are already destroyed and PP stays bound
    // for as long as they live.
    void TearDown() override { PP::unbind(); }
    std::shared_ptr<pf::MemoryStore> store = std::make_shared<pf::MemoryStore>();
};

// With an empty store the panel has to write 1 for each setting; 1 is odd, so everything starts
// on.
TEST_F(SettingsPanel, FirstRunStoresEverythingOn) {
    Game_Run run(store);
    auto& panel = run.openPanel();
    EXPECT_EQ(PP::PlayerMusicState(), 1);
    EXPECT_EQ(PP::PlayerSoundState(), 1);
    EXPECT_EQ(PP::PlayerVibrationState(), 1);
    EXPECT_TRUE(panel.isMusicOn && panel.isSoundOn && panel.isVibrationOn);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(run.switchShowsOn(i));
    EXPECT_TRUE(run.sound->bgSoundSource->enabled());
    EXPECT_TRUE(run.sound->effectSource->enabled());
}

// Raw counter values as they lie in the save, not on/off flags.
struct Stored {
    int music, sound, vibration;
};

class SettingsPanelStored : public SettingsPanel, public ::testing::WithParamInterface<Stored> {};

TEST_P(SettingsPanelStored, CreationAppliesStoredCountersWithoutChangingThem) {
    auto s = GetParam();
    // Written straight to the store under PP's keys before a run exists, as an earlier session
    // would have left them.
    store->setInt(PP::PlayerMusicState.key, s.music);
    store->setInt(PP::PlayerSoundState.key, s.sound);
    store->setInt(PP::PlayerVibrationState.key, s.vibration);
    Game_Run run(store);
    auto& panel = run.openPanel();
    // Odd means on. The bit test also holds for negative counters: -1 and -3 have the lowest bit
    // set and count as on, -2 does not. A test such as n % 2 == 1 would get -1 wrong, because the
    // remainder is -1.
    bool music = (s.music & 1) != 0, sound = (s.sound & 1) != 0, vibration = (s.vibration & 1) != 0;
    EXPECT_EQ(panel.isMusicOn, music);
    EXPECT_EQ(panel.isSoundOn, sound);
    EXPECT_EQ(panel.isVibrationOn, vibration);
    EXPECT_EQ(run.switchShowsOn(0), music);
    EXPECT_EQ(run.switchShowsOn(1), sound);
    EXPECT_EQ(run.switchShowsOn(2), vibration);
    EXPECT_EQ(run.sound->bgSoundSource->enabled(), music);
    EXPECT_EQ(run.sound->effectSource->enabled(), sound);
    // Opening the panel must only read: a stored 5 stays 5 and is not folded to 1.
    EXPECT_EQ(PP::PlayerMusicState(), s.music);
    EXPECT_EQ(PP::PlayerSoundState(), s.sound);
    EXPECT_EQ(PP::PlayerVibrationState(), s.vibration);
}

// Across the rows each setting gets both odd and even values, and the mixed rows, such as 1, 2, 7,
// would show a panel that applied one setting's counter to another.
INSTANTIATE_TEST_SUITE_P(Counters, SettingsPanelStored,
                         ::testing::Values(Stored{3, 3, 3}, Stored{2, 3, 4}, Stored{1, 2, 7}, Stored{5, 6, 2},
                                           Stored{-1, -2, -3}));  // no range is enforced on stored values

TEST_F(SettingsPanel, MusicCounterSurvivesARestart) {
    {
        Game_Run run(store);
        auto& panel = run.openPanel();
        // The first press takes the counter from 1 to 2, which is even and so off; the second
        // takes it to 3, which is on again. The counter does not return to 1.
        panel.SwitchMusic();
        EXPECT_EQ(PP::PlayerMusicState(), 2);
        EXPECT_FALSE(panel.isMusicOn);
        EXPECT_FALSE(run.switchShowsOn(0));
        EXPECT_FALSE(run.sound->bgSoundSource->enabled());
        panel.SwitchMusic();
        EXPECT_EQ(PP::PlayerMusicState(), 3);
        EXPECT_TRUE(panel.isMusicOn);
        EXPECT_TRUE(run.switchShowsOn(0));
        EXPECT_TRUE(run.sound->bgSoundSource->enabled());
        EXPECT_TRUE(run.sound->effectSource->enabled()) << "music leaves the effects alone";
    }
    Game_Run restarted(store);
    // Checked before the panel is opened, so the 3 can only come from the store; the check after
    // opening shows that the first-run default does not replace it.
    EXPECT_EQ(PP::PlayerMusicState(), 3);
    auto& panel = restarted.openPanel();
    EXPECT_EQ(PP::PlayerMusicState(), 3);
    EXPECT_TRUE(panel.isMusicOn);
}

TEST_F(SettingsPanel, SoundOffSilencesEveryEffectUntilTurnedOn) {
    Game_Run run(store);
    auto& panel = run.openPanel();
    panel.SwitchSound();
    EXPECT_FALSE(run.sound->effectSource->enabled());
    // The press that turned the sound off played its own click first, so that entry has to go
    // before silence is checked.
    run.audio().clear();
    for (auto name : game::Sound_Manager::Clip_Names) run.sound->PlayOneShot(*run.sound->Clip(name), 1);
    run.sound->PlayButtonClickSound();
    run.sound->PlaySickleSound();
    EXPECT_TRUE(run.effectsPlayed().empty());

    panel.SwitchSound();
    run.audio().clear();
    run.sound->PlayButtonClickSound();
    EXPECT_EQ(run.effectsPlayed(), std::vector<std::string>{"ButtonPressed"});
}

TEST_F(SettingsPanel, ClickPlaysBeforeTheEffectSourceIsSwitched) {
    Game_Run run(store);
    auto& panel = run.openPanel();
    run.audio().clear();

    panel.SwitchMusic();
    panel.SwitchVibration();
    EXPECT_EQ(run.effectsPlayed(), (std::vector<std::string>{"ToggleAudio", "ToggleAudio"}));

    run.audio().clear();
    panel.SwitchSound();  // off: the click starts, then the source is cut
    // Stops the test here if the count is wrong, since the lines below index both entries.
    ASSERT_EQ(run.audio().entries().size(), 2u);
    EXPECT_EQ(run.audio().entries()[0].clip, "ToggleAudio");
    EXPECT_EQ(run.audio().entries()[1].kind, pf::RecordingAudioBackend::Kind::Stop);
    EXPECT_EQ(run.audio().entries()[1].sourceName, "Effects");

    // Clears the click and the stop from the press before, so that an empty list speaks for the
    // press that turns the sound on.
    run.audio().clear();
    panel.SwitchSound();  // on: the source is still off when the click is asked for
    EXPECT_TRUE(run.effectsPlayed().empty());
    EXPECT_TRUE(run.sound->effectSource->enabled());
}

// The counter starts at 1 and is logged before it is raised, so two presses log 1 and 2 while the
// store ends at 3.
TEST_F(SettingsPanel, SoundPressLogsTheCounterBeforeThePress) {
    Game_Run run(store);
    auto& panel = run.openPanel();
    panel.SwitchSound();
    panel.SwitchSound();
    std::vector<std::string> lines;
    for (auto& l : run.h.world.log().lines())
        if (l.text.rfind("Sound Switched", 0) == 0) lines.push_back(l.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Sound Switched 1", "Sound Switched 2"}));
    EXPECT_EQ(PP::PlayerSoundState(), 3);
}

TEST_F(SettingsPanel, VibrationSwitchesPicturesAndStoreOnly) {
    Game_Run run(store);
    auto& panel = run.openPanel();
    panel.SwitchVibration();
    EXPECT_EQ(PP::PlayerVibrationState(), 2);
    EXPECT_FALSE(panel.isVibrationOn);
    EXPECT_FALSE(run.switchShowsOn(2));
    EXPECT_TRUE(run.sound->bgSoundSource->enabled());
    EXPECT_TRUE(run.sound->effectSource->enabled());
}

// Counters and pictures must not depend on the audio side: each goes from 1 to 2 and shows off
// although there is no source to switch.
TEST_F(SettingsPanel, WithoutASoundManagerPressesStillCount) {
    Game_Run run(store, false);
    auto& panel = run.openPanel();
    panel.SwitchMusic();
    panel.SwitchSound();
    panel.SwitchVibration();
    EXPECT_EQ(PP::PlayerMusicState(), 2);
    EXPECT_EQ(PP::PlayerSoundState(), 2);
    EXPECT_EQ(PP::PlayerVibrationState(), 2);
    EXPECT_FALSE(panel.isMusicOn || panel.isSoundOn || panel.isVibrationOn);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(run.switchShowsOn(i));
}

// Goes through the buttons where the other tests call the panel's methods. Each counter starts at
// 1, so a button bound to the wrong setting leaves the expected counter at 1 and fails its check.
TEST_F(SettingsPanel, TheBuiltSwitchesAreBoundInOrder) {
    Game_Run run(store);
    run.openPanel();
    run.h.frames(1);
    run.ui.switches[0]->click();
    EXPECT_EQ(PP::PlayerMusicState(), 2);
    run.ui.switches[1]->click();
    EXPECT_EQ(PP::PlayerSoundState(), 2);
    run.ui.switches[2]->click();
    EXPECT_EQ(PP::PlayerVibrationState(), 2);
}

}  // namespace
