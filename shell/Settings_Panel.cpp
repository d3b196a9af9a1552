/*
 * Each setting takes the same path: its stored counter is read into an on/off flag, and the flag
 * drives the pictures and, for music and sound, the Sound_Manager. Waking does this for all three
 * settings; a switch press first raises its own counter, then repeats the path for that setting
 * alone.
 */
#include "shell/Settings_Panel.h"

#include <string>

#include "core/PP.h"
#include "core/Sound_Manager.h"
#include "platform/object/World.h"

namespace game {

namespace {

// Counters only ever grow; wrap instead of overflowing (only the lowest bit matters).
int32_t pressed(int32_t counter) {
    // Added as unsigned because signed overflow is undefined. 2147483647, which is odd, becomes
    // -2147483648, which is even, so the press still flips the lowest bit.
    return int32_t(uint32_t(counter) + 1u);
}

void show(const pf::Ref<pf::Image>& image, bool on) {
    if (image) image->setEnabled(on);
}

}  // namespace

void Settings_Panel::awake() {
    // A music counter of 0 stands for a store without settings, so all three start at 1, which is
    // odd and therefore on. Switching music off from there stores 2, not 0, so the choice is not
    // taken for a fresh store at the next wake.
    if (PP::PlayerMusicState() == 0) {
        PP::PlayerMusicState(1);
        PP::PlayerSoundState(1);
        PP::PlayerVibrationState(1);
    }
    // The flags must be read first: the three calls below look only at them, not at the store.
    CheckStartingState();
    TurnMusicOnOff();
    TurnSoundOnOff();
    TurnVibrationOnOff();
}

void Settings_Panel::CheckStartingState() {
    isMusicOn = PP::Is_On(PP::PlayerMusicState());
    isSoundOn = PP::Is_On(PP::PlayerSoundState());
    isVibrationOn = PP::Is_On(PP::PlayerVibrationState());
}

void Settings_Panel::SwitchMusic() {
    PP::PlayerMusicState(pressed(PP::PlayerMusicState()));
    playToggle();
    isMusicOn = PP::Is_On(PP::PlayerMusicState());
    TurnMusicOnOff();
}

void Settings_Panel::SwitchSound() {
    int32_t before = PP::PlayerSoundState();
    world().log().info("Sound Switched " + std::to_string(before));
    PP::PlayerSoundState(pressed(before));
    playToggle();
    isSoundOn = PP::Is_On(PP::PlayerSoundState());
    TurnSoundOnOff();
}

void Settings_Panel::SwitchVibration() {
    PP::PlayerVibrationState(pressed(PP::PlayerVibrationState()));
    playToggle();
    isVibrationOn = PP::Is_On(PP::PlayerVibrationState());
    TurnVibrationOnOff();
}

void Settings_Panel::TurnMusicOnOff() {
    if (isMusicOn)
        TurnOn(0);
    else
        TurnOff(0);
    if (auto m = Sound_Manager::instance) m->TurnMusicOn(isMusicOn);
}

void Settings_Panel::TurnSoundOnOff() {
    if (isSoundOn)
        TurnOn(1);
    else
        TurnOff(1);
    if (auto m = Sound_Manager::instance) m->TurnSoundOn(isSoundOn);
}

void Settings_Panel::TurnVibrationOnOff() {
    if (isVibrationOn)
        TurnOn(2);
    else
        TurnOff(2);
}

void Settings_Panel::TurnOn(int Number) {
    if (Number < 0 || Number >= int(ToggleImages.size())) return;
    auto& p = ToggleImages[size_t(Number)];
    show(p.ImageBackOn, true);
    show(p.ImageHandleOn, true);
    show(p.ImageHandleOff, false);
}

void Settings_Panel::TurnOff(int Number) {
    if (Number < 0 || Number >= int(ToggleImages.size())) return;
    auto& p = ToggleImages[size_t(Number)];
    show(p.ImageBackOn, false);
    show(p.ImageHandleOn, false);
    show(p.ImageHandleOff, true);
}

// The click goes to the effect source before it is switched: turning effects off cuts the
// click short, turning them on plays none.
void Settings_Panel::playToggle() {
    if (auto m = Sound_Manager::instance) m->PlayOneShot(m->ToggleAudio, 1);
}

}  // namespace game
