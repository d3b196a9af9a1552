/*
 * Tests audio sources and clips without sound hardware. Sources live in a harness world whose
 * audio service records each start, stop and volume change as an entry, and the tests compare
 * those entries. World time decides when a clip has ended, so h.run stands in for listening. The
 * clip tests need no world: they check conversion, length, and samples that are made only when
 * first asked for.
 */
#include "platform/audio/Audio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "tests/support/Harness.h"

using testing_support::Harness;
using Kind = pf::RecordingAudioBackend::Kind;

namespace {

// A constant signal of the wanted length; the sample count is the seconds times 44100, so 0.2 s
// gives about 8820.
pf::ClipPtr clip(const std::string& name, double seconds) {
    return pf::AudioClip::fromFloat(name, std::vector<float>(size_t(seconds * 44100), 0.1f));
}

class AudioSources : public ::testing::Test {
protected:
    pf::AudioSource& source(const std::string& name) {
        return h.world.createObject(name).addComponent<pf::AudioSource>();
    }
    // Refers to the backend's live log, so entries read through it grow with each call; tests
    // clear it to look at one action alone.
    pf::RecordingAudioBackend& rec() { return *h.world.service<pf::Audio>().recording(); }
    Harness h;
};

TEST_F(AudioSources, OneShotRecordsClipSourceVolumeAndTime) {
    auto& fx = source("Effects");
    fx.setVolume(0.5f);
    h.run(1.0);
    fx.playOneShot(clip("ChipJump", 0.2), 1.0f);
    fx.playOneShot(clip("Pass", 0.2), 0.5f);
    ASSERT_EQ(rec().entries().size(), 2u);
    auto& e = rec().entries()[0];
    EXPECT_EQ(e.kind, Kind::OneShot);
    EXPECT_EQ(e.clip, "ChipJump");
    EXPECT_EQ(e.sourceName, "Effects");
    // The recorded volume is the product of the two: 0.5 × 1.0 here, and 0.5 × 0.5 = 0.25 for the
    // second sound.
    EXPECT_FLOAT_EQ(e.volume, 0.5f);
    EXPECT_NEAR(e.time, 1.0, 1e-6);
    EXPECT_FLOAT_EQ(rec().entries()[1].volume, 0.25f) << "volume scale multiplies the source volume";
}

TEST_F(AudioSources, DisabledOrMutedSourcePlaysNothing) {
    auto& fx = source("Effects");
    // Three ways to silence a source, each with a switch that takes true for silent. The functions
    // hold fx by reference and act on the same source in turn, so each case has to restore it for
    // the next.
    struct Case {
        const char* what;
        std::function<void(bool)> set;
    } cases[] = {
        {"disabled source", [&](bool on) { fx.setEnabled(!on); }},
        {"inactive object", [&](bool on) { fx.gameObject().setActive(!on); }},
        {"muted source", [&](bool on) { fx.setMute(on); }},
    };
    for (auto& c : cases) {
        c.set(true);
        rec().clear();  // switching off may stop what still sounds; that is not playing
        fx.playOneShot(clip("Click", 0.1));
        fx.clip = clip("Music", 5);
        // Both ways of starting a sound are tried, as a one-shot and as the source's own clip.
        fx.play();
        EXPECT_TRUE(rec().entries().empty()) << c.what;
        c.set(false);
        // Cleared after the restore, so that whatever switching on records stays out of the
        // comparison.
        rec().clear();
        fx.playOneShot(clip("Click", 0.1));
        EXPECT_EQ(rec().oneShots(), std::vector<std::string>{"Click"}) << c.what << " restored";
    }
}

TEST_F(AudioSources, DisablingStopsWhatPlaysAndMusicResumesOnEnable) {
    auto& music = h.world.createObject("Music").addComponent<pf::AudioSource>();
    music.clip = clip("Theme", 30);
    music.loop = true;
    music.playOnAwake = true;
    // The source was already enabled when it was created, before it had a clip or its flags, so
    // its wake-up is repeated by hand.
    music.onEnable();  // as if the scene had just woken it with these values
    ASSERT_EQ(rec().entries().back().kind, Kind::Loop);
    EXPECT_TRUE(music.isPlaying());
    music.setEnabled(false);
    EXPECT_EQ(rec().entries().back().kind, Kind::Stop);
    EXPECT_FALSE(music.isPlaying());
    // Music that plays on awake starts again by itself, without a call to play.
    music.setEnabled(true);
    EXPECT_EQ(rec().entries().back().kind, Kind::Loop);
    EXPECT_EQ(rec().entries().back().clip, "Theme");
}

TEST_F(AudioSources, DisablingCutsAOneShotShortButNotAFinishedOne) {
    auto& fx = source("Effects");
    fx.playOneShot(clip("Toggle", 0.5));
    fx.setEnabled(false);
    EXPECT_EQ(rec().entries().back().kind, Kind::Stop) << "the click is cut short";
    fx.setEnabled(true);
    rec().clear();
    fx.playOneShot(clip("Toggle", 0.5));
    // One second outlasts the clip of half a second, so the sound has ended by itself and
    // disabling must not record a stop.
    h.run(1.0);
    fx.setEnabled(false);
    EXPECT_EQ(rec().entries().size(), 1u) << "nothing left to stop";
}

TEST_F(AudioSources, VolumeChangeReachesAPlayingLoop) {
    auto& music = source("Music");
    music.clip = clip("Theme", 30);
    music.loop = true;
    music.play();
    music.setVolume(0.3f);
    // The new volume goes to the sound already playing as an entry of its own; the loop is not
    // started again.
    EXPECT_EQ(rec().entries().back().kind, Kind::Volume);
    EXPECT_FLOAT_EQ(rec().entries().back().volume, 0.3f);
    // Values above 1 are limited to 1.
    music.setVolume(4);
    EXPECT_FLOAT_EQ(music.volume(), 1.0f);
}

TEST(AudioClips, Int16SamplesBecomeFloatsAndLengthFollowsTheRate) {
    // Four samples at a rate of 4 last one second. Samples are divided by 32768, so 16384 becomes
    // 0.5 and -32768 exactly -1.
    auto c = pf::AudioClip::fromInt16("pluck", {0, 16384, -32768, 32767}, 4);
    EXPECT_DOUBLE_EQ(c->length(), 1.0);
    EXPECT_FLOAT_EQ(c->samples()[1], 0.5f);
    EXPECT_FLOAT_EQ(c->samples()[2], -1.0f);
}

TEST(AudioClips, OnDemandClipKnowsItsLengthAndMakesItsSamplesOnceWhenAsked) {
    // Atomic, because the function that makes the samples may run on any of the threads below.
    std::atomic<int> makes{0};
    auto c = pf::AudioClip::onDemand("Chime", 4, 4, [&] {
        ++makes;
        return std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f};
    });
    EXPECT_DOUBLE_EQ(c->length(), 1.0);
    EXPECT_FALSE(c->made());
    EXPECT_EQ(makes, 0);
    // Several threads asking at once get the same samples, made once.
    std::vector<std::thread> askers;
    for (int i = 0; i < 4; ++i) askers.emplace_back([&] { EXPECT_FLOAT_EQ(c->samples()[3], 1.0f); });
    // The threads use the clip and the counter by reference, so they must be finished before the
    // results are read and the locals go away.
    for (auto& t : askers) t.join();
    EXPECT_TRUE(c->made());
    EXPECT_EQ(makes, 1);
}

TEST(AudioClips, OnDemandClipKeepsTheLengthItWasGiven) {
    // What the making function returns, and what the clip should then hold for its promised 4
    // frames.
    struct Case {
        std::vector<float> made;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}},  // too many: cut
        {{0.5f}, {0.5f, 0, 0, 0}},                                          // too few: silence after
        {{}, {0, 0, 0, 0}},
    };
    for (const Case& k : cases) {
        auto c = pf::AudioClip::onDemand("Odd", 4, 44100, [&] { return k.made; });
        // The promised length is already in use for timing before the samples exist, so the
        // samples are cut or padded to fit it and not the other way round.
        EXPECT_EQ(c->samples(), k.expected);
        EXPECT_EQ(c->frames(), 4u);
    }
    // Without a function to make them, the samples are silence of the promised length.
    EXPECT_EQ(pf::AudioClip::onDemand("Quiet", 3, 44100, nullptr)->samples(), std::vector<float>(3, 0.0f));
}

TEST_F(AudioSources, PlayingOnTheRecordingBackendNeverMakesAClip) {
    auto& fx = source("Effects");
    // 44100 / 5 is 8820 frames, or 0.2 s, so the run of 0.3 s below goes past its end.
    auto chime = pf::AudioClip::onDemand("Chime", 44100 / 5, 44100, [] { return std::vector<float>(8820, 0.1f); });
    fx.clip = chime;
    fx.playOneShot(chime);
    fx.play();
    EXPECT_TRUE(fx.isPlaying());
    h.run(0.3);
    EXPECT_FALSE(fx.isPlaying()) << "its end comes from the length alone";
    // A source that does not loop records play() as a one-shot too, hence two entries.
    EXPECT_EQ(rec().oneShots(), (std::vector<std::string>{"Chime", "Chime"}));
    EXPECT_FALSE(chime->made());
}

}  // namespace
