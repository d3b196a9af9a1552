#pragma once
#include <array>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/ui/Image.h"

namespace game {

// The music, sound-effects and vibration switches. Each toggle is a press counter in the save
// store, on while odd. The panel applies music and sound to the scene's sound sources when it
// wakes and after each press; nothing else does.
class Settings_Panel : public pf::Component {
public:
    // The four pictures of one switch. ImageBackOff is never switched: it shows as the scene
    // set it, under the on track while that shows.
    struct Pics {
        pf::Ref<pf::Image> ImageBackOn;
        pf::Ref<pf::Image> ImageBackOff;
        pf::Ref<pf::Image> ImageHandleOn;
        pf::Ref<pf::Image> ImageHandleOff;
    };

    // 0 music, 1 sound effects, 2 vibration.
    std::array<Pics, 3> ToggleImages;
    bool isMusicOn = false;
    bool isSoundOn = false;
    bool isVibrationOn = false;

    void awake() override;

    void SwitchMusic();
    void SwitchSound();
    void SwitchVibration();

private:
    void CheckStartingState();
    void TurnMusicOnOff();
    void TurnSoundOnOff();
    void TurnVibrationOnOff();
    void TurnOn(int Number);
    void TurnOff(int Number);
    void playToggle();
};

}  // namespace game
