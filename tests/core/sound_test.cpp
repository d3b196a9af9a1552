/*
 * Checks the synthesised sound clips and the Sound_Manager that plays them. The first group
 * measures raw samples from Clip_Synth: length, loudness, range, pitch movement and the seam of
 * the music loop. The second builds managers in a Harness world and reads back the one-shots that
 * the recording backend noted. Clips know their length from the start, while their samples are
 * made by a worker or when first asked for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Clip_Synth.h"
#include "core/Sound_Manager.h"
#include "platform/audio/Audio.h"
#include "tests/support/Harness.h"

using game::Sound_Manager;
namespace synth = game::Clip_Synth;

namespace {

double rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

// 0 for identical sounds, about 1 for unrelated ones (compared over the shorter length).
double difference(const std::vector<float>& a, const std::vector<float>& b) {
    // For unrelated sounds the cross terms roughly cancel, so diff comes close to energy and the
    // ratio to 1; a sound against its own inverse would give 2. The longer input must not be
    // empty, as its length is a divisor.
    const size_t n = std::min(a.size(), b.size());
    double diff = 0, energy = 0;
    for (size_t i = 0; i < n; ++i) {
        diff += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
        energy += double(a[i]) * a[i] + double(b[i]) * b[i];
    }
    const double lengthGap =
        std::fabs(double(a.size()) - double(b.size())) / double(std::max(a.size(), b.size()));
    // The larger figure wins, so clips of 7500 and 10000 samples differ by at least 0.25 even if
    // the shared part is identical. Two silent clips are told apart by length alone.
    return energy > 0 ? std::max(diff / energy, lengthGap) : lengthGap;
}

TEST(ClipSynth, EveryNamedClipIsShortAudibleAndInRange) {
    for (auto name : Sound_Manager::Clip_Names) {
        const auto s = synth::Effect(name);
        ASSERT_FALSE(s.empty()) << name;
        const double seconds = double(s.size()) / synth::Sample_Rate;
        EXPECT_GT(seconds, 0.05) << name;
        EXPECT_LT(seconds, 1.5) << name;
        EXPECT_GT(rms(s), 0.02) << name << " is too quiet";
        for (float v : s) ASSERT_LE(std::fabs(v), 1.0f) << name;
        // Starting or stopping far from zero is a sudden jump from or to silence, which is heard
        // as a click.
        EXPECT_LT(std::fabs(s.front()), 0.01f) << name << " starts with a click";
        EXPECT_LT(std::fabs(s.back()), 0.01f) << name << " ends with a click";
    }
    EXPECT_TRUE(synth::Effect("NoSuchClip").empty());
    EXPECT_EQ(synth::Effect_Length("NoSuchClip"), 0u);
}

// A clip reports its frames before its samples exist, so the separate length calculation must
// agree with the recipe to the sample.
TEST(ClipSynth, LengthsAreKnownBeforeTheSamplesAreMade) {
    for (auto name : Sound_Manager::Clip_Names) EXPECT_EQ(synth::Effect(name).size(), synth::Effect_Length(name)) << name;
    EXPECT_EQ(synth::Music_Loop().size(), synth::Music_Length());
}

TEST(ClipSynth, NoTwoClipsSoundAlike) {
    const auto& names = Sound_Manager::Clip_Names;
    std::vector<std::vector<float>> clips;
    for (auto n : names) clips.push_back(synth::Effect(n));
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j)
            EXPECT_GT(difference(clips[i], clips[j]), 0.2) << names[i] << " vs " << names[j];
}

TEST(ClipSynth, PassChimeRisesAndFailChimeFalls) {
    // The zero-crossing rate follows the pitch: compare the first and last quarter.
    auto crossings = [](const std::vector<float>& s, size_t from, size_t to) {
        int n = 0;
        for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
        return n;
    };
    const auto pass = synth::Effect("MissionPass");
    const auto fail = synth::Effect("MissionFail");
    // The windows are a tenth of the clip each, so the counts compare directly: for 10000 samples,
    // 3000 to 4000 against 0 to 1000. The fail chime is sampled later, from 50 to 60 percent.
    EXPECT_GT(crossings(pass, pass.size() * 3 / 10, pass.size() * 4 / 10),
              crossings(pass, 0, pass.size() / 10));
    EXPECT_LT(crossings(fail, fail.size() * 5 / 10, fail.size() * 6 / 10),
              crossings(fail, 0, fail.size() / 10));
}

TEST(ClipSynth, MusicLoopsWithoutASeam) {
    const auto m = synth::Music_Loop();
    const double seconds = double(m.size()) / synth::Sample_Rate;
    EXPECT_GE(seconds, 3.0);
    EXPECT_LE(seconds, 12.0);
    float maxStep = 0;
    for (size_t i = 1; i < m.size(); ++i) maxStep = std::max(maxStep, std::fabs(m[i] - m[i - 1]));
    // Looping plays front right after back, so that step is held to the largest step found inside
    // the loop.
    EXPECT_LE(std::fabs(m.front() - m.back()), maxStep)
        << "the jump from end to start is like any other step";
    for (float v : m) ASSERT_LE(std::fabs(v), 0.5f) << "background music stays soft";
    EXPECT_GT(rms(m), 0.05);
}

// A manager with both sources wired while the BuildScope is open. The world owns the manager, so
// sm must not be used once its object is destroyed.
struct Sounds {
    Sounds() {
        pf::World::BuildScope scope(h.world);
        auto& o = h.world.createObject("Sound_Manager");
        sm = &o.addComponent<Sound_Manager>();
        sm->bgSoundSource = &o.createChild("Music").addComponent<pf::AudioSource>();
        sm->effectSource = &o.createChild("Effects").addComponent<pf::AudioSource>();
        sm->Use_Synthesised_Clips();
    }
    std::vector<std::string> played() { return h.world.service<pf::Audio>().recording()->oneShots(); }
    testing_support::Harness h;
    Sound_Manager* sm;
};

TEST(SoundManager, EveryClipFieldCarriesTheClipOfItsName) {
    Sounds s;
    for (auto name : Sound_Manager::Clip_Names) {
        // Clip gives the address of the field, so a null address and an empty field are checked as
        // two separate failures.
        auto* field = s.sm->Clip(name);
        ASSERT_NE(field, nullptr) << name;
        ASSERT_TRUE(*field) << name;
        EXPECT_EQ((*field)->name, name);
        EXPECT_EQ((*field)->frames(), synth::Effect_Length(name)) << name;
    }
    EXPECT_TRUE(s.sm->bgSoundSource->loop);
    EXPECT_EQ(s.sm->bgSoundSource->clip->name, "Music");
}

TEST(SoundManager, ClipsAreMadeOnlyWhenTheWorkerIsStarted) {
    Sounds s;
    s.sm->PlayButtonClickSound();
    s.h.run(1.0);
    EXPECT_EQ(s.played(), std::vector<std::string>{"ButtonPressed"});
    EXPECT_FALSE(s.sm->ButtonPressed->made()) << "the recording backend needs no samples";
    EXPECT_FALSE(s.sm->bgSoundSource->clip->made());

    // Called after the made() checks, since the worker may fill the clips at any moment once it is
    // started.
    Sound_Manager::Synthesise_In_Background();
    // The worker makes the same samples the recipes give; asking waits for it or makes them.
    EXPECT_EQ(s.sm->bgSoundSource->clip->samples(), synth::Music_Loop());
    EXPECT_EQ(s.sm->CoinFlying->samples(), synth::Effect("CoinFlying"));
    EXPECT_EQ(Sound_Manager::Synthesised("ButtonPressed"), s.sm->ButtonPressed) << "one clip per name";
}

TEST(SoundManager, DisabledEffectSourceStaysSilentUntilEnabled) {
    Sounds s;
    s.sm->TurnSoundOn(false);
    s.sm->PlayOneShot(s.sm->Chip_Jumping, 1);
    s.sm->PlayButtonClickSound();
    // Sounds asked for while the source is off are dropped, not queued: after switching on, just
    // the two later ones are recorded.
    EXPECT_TRUE(s.played().empty());
    s.sm->TurnSoundOn(true);
    s.sm->PlaySickleSound();
    s.sm->PlayOneShot(s.sm->CoinFlying, 1);
    EXPECT_EQ(s.played(), (std::vector<std::string>{"Sickle_Cutting", "CoinFlying"}));
    for (const auto& e : s.h.world.service<pf::Audio>().recording()->entries())
        if (e.kind == pf::RecordingAudioBackend::Kind::OneShot) {
            EXPECT_EQ(e.volume, 1.0f);
        }
}

TEST(SoundManager, MusicFollowsItsSwitch) {
    Sounds s;
    s.sm->TurnMusicOn(false);
    EXPECT_FALSE(s.sm->bgSoundSource->enabled());
    s.sm->TurnMusicOn(true);
    EXPECT_TRUE(s.sm->bgSoundSource->enabled());
}

TEST(SoundManager, FirstManagerKeepsItsPlaceUntilItsSceneGoes) {
    Sounds s;
    auto& second = s.h.world.createObject("Second").addComponent<Sound_Manager>();
    EXPECT_EQ(Sound_Manager::instance.get(), s.sm);
    s.h.world.destroy(s.sm->gameObject());
    // The second manager is not promoted when the first goes; the place stays empty until a new
    // manager is created.
    EXPECT_FALSE(Sound_Manager::instance);
    auto& third = s.h.world.createObject("Third").addComponent<Sound_Manager>();
    EXPECT_EQ(Sound_Manager::instance.get(), &third);
    (void)second;
}

TEST(SoundManager, MissingSourceOrClipIsSkipped) {
    Sounds s;
    s.sm->PlayOneShot(nullptr, 1);
    s.sm->effectSource.reset();
    s.sm->PlayButtonClickSound();
    EXPECT_TRUE(s.played().empty());
}

}  // namespace
