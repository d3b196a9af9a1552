#include "core/Sound_Manager.h"

#include <atomic>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "core/Clip_Synth.h"
#include "platform/object/Object.h"
#include "platform/object/World.h"
#include "platform/time/IdleWorker.h"

namespace game {

pf::Ref<Sound_Manager> Sound_Manager::instance;

void Sound_Manager::awake() {
    if (!instance) {
        instance = this;
        return;
    }
    // The live manager keeps its place; a second one in the same scene stays quiet and unused.
    world().log().warning("Sound_Manager: another sound manager is live; " + gameObject().name +
                          " does not register");
}

void Sound_Manager::onDestroy() {
    if (instance == this) instance.reset();
}

void Sound_Manager::PlayOneShot(const pf::ClipPtr& clip, int32_t volume) {
    if (!clip || !effectSource) return;
    effectSource->playOneShot(clip, float(volume));
}

void Sound_Manager::PlayButtonClickSound() {
    PlayOneShot(ButtonPressed, 1);
}

void Sound_Manager::PlaySickleSound() {
    PlayOneShot(Sickle_Cutting, 1);
}

void Sound_Manager::TurnMusicOn(bool On) {
    if (bgSoundSource) bgSoundSource->setEnabled(On);
}

void Sound_Manager::TurnSoundOn(bool On) {
    if (effectSource) effectSource->setEnabled(On);
}

pf::ClipPtr* Sound_Manager::Clip(std::string_view name) {
    pf::ClipPtr* fields[] = {&ToggleAudio,       &ButtonPressed,      &MissionPass,      &MissionFail,
                             &NewChipUnlocked,   &Chip_Jumping,       &Chip_Vanishing,   &StackPicked,
                             &StackDropped,      &ImageMoving,        &StackCreated,     &NotAvailable,
                             &PowerSelected,     &PowerUsed,          &GridCellUnlocked, &Gem_ThrowSound,
                             &New_HouseUnlocked, &New_IslandUnlocked, &Sickle_Cutting,   &CoinFlying,
                             &RunnerChipPicked,  &RunnerStackPicked,  &RunnerHurdleHit,  &RunnerFinished};
    static_assert(std::size(fields) == Clip_Names.size());
    for (size_t i = 0; i < Clip_Names.size(); ++i)
        if (Clip_Names[i] == name) return fields[i];
    return nullptr;
}

namespace {

using Clip_Map = std::map<std::string, pf::ClipPtr, std::less<>>;

// The clip of that name, its samples made only when first asked for (a headless run never
// asks); null for a name with no recipe.
pf::ClipPtr Make_Clip(std::string_view name) {
    const bool music = name == Sound_Manager::Music_Name;
    const size_t frames = music ? Clip_Synth::Music_Length() : Clip_Synth::Effect_Length(name);
    if (frames == 0) return nullptr;
    return pf::AudioClip::onDemand(std::string(name), frames, Clip_Synth::Sample_Rate,
                                   [music, name = std::string(name)] {
                                       return music ? Clip_Synth::Music_Loop() : Clip_Synth::Effect(name);
                                   });
}

// Clips handed out so far (main thread only), and the worker making their samples.
struct Clip_Cache {
    Clip_Map handedOut;
    std::future<void> background;
    std::atomic<bool> stop{false};
    // A run that ends early does not wait for clips nobody will hear.
    ~Clip_Cache() {
        stop = true;
        if (background.valid()) background.wait();
    }
};

Clip_Cache& Cache() {
    static Clip_Cache cache;
    return cache;
}

}  // namespace

void Sound_Manager::Synthesise_In_Background() {
    Clip_Cache& c = Cache();
    if (c.background.valid()) return;
    // The music first: a scene starts it as soon as the sound device is open.
    std::vector<pf::ClipPtr> clips{Synthesised(Music_Name)};
    for (auto name : Clip_Names) clips.push_back(Synthesised(name));
    // On a machine with one core the frames come first.
    c.background = pf::runWhenIdle([clips = std::move(clips), &stop = c.stop] {
        for (const auto& clip : clips)
            if (clip && !stop) clip->samples();
    });
}

pf::ClipPtr Sound_Manager::Synthesised(std::string_view name) {
    Clip_Cache& c = Cache();
    if (auto it = c.handedOut.find(name); it != c.handedOut.end()) return it->second;
    pf::ClipPtr clip = Make_Clip(name);
    if (clip) c.handedOut.emplace(std::string(name), clip);
    return clip;
}

void Sound_Manager::Use_Synthesised_Clips() {
    for (auto name : Clip_Names) {
        pf::ClipPtr* field = Clip(name);
        if (!*field) *field = Synthesised(name);
    }
    if (bgSoundSource && !bgSoundSource->clip) {
        bgSoundSource->clip = Synthesised(Music_Name);
        bgSoundSource->loop = true;
    }
}

}  // namespace game
