#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace game {

// The scene's sounds: a music source, an effect source and the named one-shot clips.
//
//   if (auto s = Sound_Manager::instance) s->PlayOneShot(s->Chip_Jumping, 1);
class Sound_Manager : public pf::Component {
public:
    static pf::Ref<Sound_Manager> instance;

    pf::Ref<pf::AudioSource> bgSoundSource;
    pf::Ref<pf::AudioSource> effectSource;

    pf::ClipPtr ToggleAudio;
    pf::ClipPtr ButtonPressed;
    pf::ClipPtr MissionPass;
    pf::ClipPtr MissionFail;
    pf::ClipPtr NewChipUnlocked;
    pf::ClipPtr Chip_Jumping;
    pf::ClipPtr Chip_Vanishing;
    pf::ClipPtr StackPicked;
    pf::ClipPtr StackDropped;
    pf::ClipPtr ImageMoving;
    pf::ClipPtr StackCreated;
    pf::ClipPtr NotAvailable;
    pf::ClipPtr PowerSelected;
    pf::ClipPtr PowerUsed;
    pf::ClipPtr GridCellUnlocked;
    pf::ClipPtr Gem_ThrowSound;
    pf::ClipPtr New_HouseUnlocked;
    pf::ClipPtr New_IslandUnlocked;
    pf::ClipPtr Sickle_Cutting;
    pf::ClipPtr CoinFlying;
    // The runner's: a single chip and a stack picked up, a hurdle hit, the finish line crossed.
    pf::ClipPtr RunnerChipPicked;
    pf::ClipPtr RunnerStackPicked;
    pf::ClipPtr RunnerHurdleHit;
    pf::ClipPtr RunnerFinished;

    // The clip fields in declaration order; a clip's name is its field's name.
    static constexpr std::array<std::string_view, 24> Clip_Names = {
        "ToggleAudio",      "ButtonPressed",     "MissionPass",        "MissionFail",     "NewChipUnlocked",
        "Chip_Jumping",     "Chip_Vanishing",    "StackPicked",        "StackDropped",    "ImageMoving",
        "StackCreated",     "NotAvailable",      "PowerSelected",      "PowerUsed",       "GridCellUnlocked",
        "Gem_ThrowSound",   "New_HouseUnlocked", "New_IslandUnlocked", "Sickle_Cutting",  "CoinFlying",
        "RunnerChipPicked", "RunnerStackPicked", "RunnerHurdleHit",    "RunnerFinished"};
    static constexpr std::string_view Music_Name = "Music";

    // Plays `clip` once on effectSource at `volume` (callers pass 1). Skipped without a clip or
    // an effect source.
    void PlayOneShot(const pf::ClipPtr& clip, int32_t volume);
    void PlayButtonClickSound();
    void PlaySickleSound();
    void TurnMusicOn(bool On);
    void TurnSoundOn(bool On);

    // The clip field of that name, or null for an unknown name.
    pf::ClipPtr* Clip(std::string_view name);

    // What a scene sets when it has no clips of its own: every empty clip field gets the
    // synthesised clip of its name, and the music source (when set and empty) the music loop.
    void Use_Synthesised_Clips();
    // Synthesised clips are made once per run and shared by every scene's manager. A clip's
    // length is known at once; its samples are made when first played aloud, or by the worker.
    static pf::ClipPtr Synthesised(std::string_view name);
    // Starts making the samples of every synthesised clip on a worker thread that runs only
    // when a core is otherwise idle.
    // A windowed run calls it once its first frame is shown, so the worker never delays that
    // frame; a headless run plays nothing aloud and never calls it.
    static void Synthesise_In_Background();

    void awake() override;
    void onDestroy() override;
};

}  // namespace game
