/*
 * Checks sound and the main loop, from the mixer's arithmetic up to a window fed with SDL events.
 * The mixer runs on SDL's dummy device and also on none, where calling mix() by hand makes each
 * output sample predictable. The deferred backend stands in until a device opens: it keeps the
 * loops and one-shots asked for, then passes them on once. The window tests join the parts:
 * pumpEvents() replaces the deferred backend after a frame is drawn and its clips are made or were
 * waited for long enough.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/camera/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/DeferredAudioBackend.h"
#include "platform/render/DesktopLoop.h"
#include "platform/render/MixerAudioBackend.h"
#include "platform/time/Clock.h"
#include "tests/support/Harness.h"

namespace {

pf::ClipPtr tone(const char* name, int rate = 22050) {
    // A tenth of a second: 22050 / 10 gives 2205 samples. The division is whole, so a rate below
    // 10 would give an empty clip.
    std::vector<float> s(size_t(rate / 10));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = 1.5f * std::sin(float(i) * 0.2f);  // past full scale on purpose
    return pf::AudioClip::fromFloat(name, s, rate);
}

TEST(MixerAudio, NoDeviceGivesASilentBackendAndAWarning) {
    // The last argument overwrites a value already in the environment. It stays set for the rest
    // of the process, so a test that wants another driver has to set its own.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    pf::Log log;
    auto b = pf::MixerAudioBackend::open(&log);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(dynamic_cast<pf::SilentAudioBackend*>(b.get()), nullptr);
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().back().level, pf::LogLevel::Warning);
    EXPECT_NE(log.lines().back().text.find("no audio device"), std::string::npos);
    b->playOneShot(1, tone("pluck"), 1);  // harmless
}

TEST(MixerAudio, PlaysOneShotsAndOneLoopPerSourceOnTheDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    pf::Log log;
    auto b = pf::MixerAudioBackend::open(&log, 4);
    auto* mixer = dynamic_cast<pf::MixerAudioBackend*>(b.get());
    if (!mixer) GTEST_SKIP() << "no dummy audio driver here";
    // Long enough not to end while the device plays on in the background.
    auto longPluck = pf::AudioClip::fromFloat("pluck", std::vector<float>(22050 * 20, 0.1f), 22050);
    auto longMusic = pf::AudioClip::fromFloat("music", std::vector<float>(44100 * 20, 0.1f), 44100);
    mixer->playLoop(1, longMusic, 0.5f);
    mixer->playLoop(1, longMusic, 0.5f);  // replaces, does not stack
    EXPECT_EQ(mixer->playing(), 1);
    // The loop of source 1 holds one of the four voices, so six one-shots compete for three: 1 + 3
    // = 4.
    for (int i = 0; i < 6; ++i) mixer->playOneShot(2, longPluck, 1);  // more than the free voices
    EXPECT_EQ(mixer->playing(), 4);
    mixer->stop(2);
    EXPECT_EQ(mixer->playing(), 1) << "the loop of the other source keeps playing";
    mixer->stop(1);
    EXPECT_EQ(mixer->playing(), 0);
    // Neither a null clip nor one without samples may take up a voice.
    mixer->playOneShot(1, nullptr, 1);
    mixer->playOneShot(1, pf::AudioClip::fromFloat("empty", {}), 1);
    EXPECT_EQ(mixer->playing(), 0);
    mixer->setMuted(true);
    EXPECT_TRUE(mixer->muted());
}

// The mixing itself, on a mixer no device calls: what each voice adds to the stereo stream.
TEST(MixerAudio, MixesVoicesIntoBothChannelsAtTheirVolume) {
    // Mixer and clips share the rate 4, so one sample becomes one frame and the expected values
    // can be worked out by hand.
    auto mixer = pf::MixerAudioBackend::withoutDevice(4, 2);
    auto clip = [](const char* name, std::vector<float> s) { return pf::AudioClip::fromFloat(name, s, 4); };
    auto frames = [&](int n) {
        // Left and right samples alternate, so n frames need 2n floats.
        std::vector<float> out(size_t(2 * n), 99.0f);  // cleared by mix()
        mixer->mix(out.data(), n);
        std::vector<float> left;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(out[size_t(2 * i)], out[size_t(2 * i + 1)]) << "mono clips sound alike in both ears";
            left.push_back(out[size_t(2 * i)]);
        }
        return left;
    };
    using V = std::vector<float>;
    EXPECT_EQ(frames(2), (V{0, 0})) << "silence with nothing playing";

    mixer->playOneShot(1, clip("shot", {0.5f, 0.25f, 2.0f}), 0.5f);  // 2.0 is past full scale
    // At volume 0.5 the samples give 0.25 and 0.125, and 2.0 is cut to 1 before it becomes 0.5.
    // The fourth frame lies past the clip's end.
    EXPECT_EQ(frames(4), (V{0.25f, 0.125f, 0.5f, 0})) << "clamped to full scale, then scaled, then done";
    EXPECT_EQ(mixer->playing(), 0);

    mixer->playLoop(2, clip("loop", {0.25f, -0.25f}), 1);
    mixer->playOneShot(1, clip("shot", {0.5f, 0.5f, 0.5f, 0.5f}), 1);
    // The loop gives 0.25, -0.25, 0.25, -0.25, 0.25 and the shot adds 0.5 to the first four. Five
    // frames leave the loop at its second sample, which the next check starts from.
    EXPECT_EQ(frames(5), (V{0.75f, 0.25f, 0.75f, 0.25f, 0.25f})) << "voices add; the loop wraps round";
    mixer->playOneShot(1, clip("loud", {1, 1}), 1);
    // -0.25 + 1 is 0.75, while 0.25 + 1 would be 1.25 and is held at 1.
    EXPECT_EQ(frames(2), (V{0.75f, 1})) << "the sum stays within full scale";
    mixer->setVolume(2, 0.5f);
    EXPECT_EQ(frames(2), (V{-0.125f, 0.125f}));
    mixer->setMuted(true);
    EXPECT_EQ(frames(2), (V{0, 0}));
    mixer->setMuted(false);
    EXPECT_EQ(frames(1), (V{-0.125f})) << "the loop went on under the mute";
}

TEST(MixerAudio, ClipsAreConvertedToTheDeviceRate) {
    auto mixer = pf::MixerAudioBackend::withoutDevice(8000, 1);
    mixer->playOneShot(1, pf::AudioClip::fromFloat("slow", std::vector<float>(4000, 0.5f), 4000), 1);
    // Room for 10000 stereo frames, more than the 8000 expected, so a clip that plays too long
    // shows up in the count too.
    std::vector<float> out(2 * 10000);
    mixer->mix(out.data(), 10000);
    size_t sounding = 0;
    // Steps over the right channel, so a frame counts once. The tolerance below is one percent of
    // the 8000 frames.
    for (size_t i = 0; i < out.size(); i += 2) sounding += out[i] != 0;
    EXPECT_NEAR(double(sounding), 8000, 80) << "one second of sound at the device's rate";
}

TEST(DeferredAudio, HandsOverWhatIsStillMeantToPlay) {
    pf::Clock clock;
    pf::RecordingAudioBackend device(clock);
    pf::DeferredAudioBackend waiting;
    auto music = tone("music"), pluck = tone("pluck"), chime = tone("chime");
    waiting.playLoop(1, music, 0.5f);
    // Changes the loop already held for source 1, so the device is later told 0.25 and not the 0.5
    // it was asked for with.
    waiting.setVolume(1, 0.25f);
    waiting.playLoop(2, music, 1);
    waiting.playOneShot(2, pluck, 1);
    waiting.stop(2);  // its loop and its one-shots
    waiting.playOneShot(3, chime, 0.7f);
    waiting.playOneShot(3, nullptr, 1);
    waiting.setVolume(9, 1);  // no loop there: nothing to keep
    waiting.handTo(device);
    using K = pf::RecordingAudioBackend::Kind;
    // Left over are the loop of source 1 and the chime of source 3. The loop is handed over ahead
    // of the one-shot.
    ASSERT_EQ(device.entries().size(), 2u);
    EXPECT_EQ(device.entries()[0].kind, K::Loop);
    EXPECT_EQ(device.entries()[0].source, 1u);
    EXPECT_FLOAT_EQ(device.entries()[0].volume, 0.25f);
    EXPECT_EQ(device.entries()[1].kind, K::OneShot);
    EXPECT_EQ(device.entries()[1].clip, "chime");
    // Handed over once: a second device gets nothing again.
    pf::RecordingAudioBackend later(clock);
    waiting.handTo(later);
    EXPECT_TRUE(later.entries().empty());
    // A start-up burst keeps only its latest one-shots.
    for (size_t i = 0; i < pf::DeferredAudioBackend::kMaxOneShots + 5; ++i) waiting.playOneShot(4, pluck, 1);
    // Five more were asked for than the limit allows. The second device was still empty, so its
    // count is that of this burst alone.
    waiting.handTo(later);
    EXPECT_EQ(later.oneShots().size(), pf::DeferredAudioBackend::kMaxOneShots);
}

TEST(DeferredAudio, TellsWhetherTheClipsItHoldsAreMade) {
    pf::DeferredAudioBackend waiting;
    EXPECT_TRUE(waiting.clipsMade());
    // Such a clip knows its length and rate at once, but its function runs only when the samples
    // are needed. That gives the test a clip that is held but not made.
    auto pending = [](const char* name) {
        return pf::AudioClip::onDemand(name, 100, 44100, [] { return std::vector<float>(100, 0.1f); });
    };
    auto music = pending("music"), pluck = pending("pluck");
    waiting.playLoop(1, music, 1);
    waiting.playOneShot(2, pluck, 1);
    // This clip is built from finished samples, so it must not hold the answer back.
    waiting.playOneShot(2, tone("ready"), 1);
    EXPECT_FALSE(waiting.clipsMade());
    music->samples();
    EXPECT_FALSE(waiting.clipsMade()) << "the one-shot is still waiting";
    pluck->samples();
    EXPECT_TRUE(waiting.clipsMade());
    waiting.stop(1);
    // The answer follows what is held now: after two made clips a new unmade one turns it back to
    // false.
    waiting.playLoop(3, pending("later"), 1);
    EXPECT_FALSE(waiting.clipsMade());
}

// The loop on a real (offscreen) window: SDL events reach the world.
class DesktopLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The video driver is only a default, so one chosen in the environment wins; the audio
        // driver below is forced.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        pf::DesktopOptions o;
        o.window.hidden = true;
        o.window.vsync = false;
        if (!loop.init(o)) GTEST_SKIP() << "no GL context: " << loop.error();
    }
    // SDL copies the event into its queue, so the address of this by-value parameter need not
    // outlive the call.
    static void push(SDL_Event e) { SDL_PushEvent(&e); }
    static SDL_Event windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    // Declared before the loop, which is built on its world: members are made in this order and
    // destroyed in reverse, so the world outlives the loop.
    testing_support::Harness h;
    pf::DesktopLoop loop{h.world};
};

TEST_F(DesktopLoopTest, FeedsInputTracksBackgroundAndQuits) {
    glm::ivec2 d = loop.window().drawableSize();
    EXPECT_EQ(h.world.service<pf::Screen>().size(), glm::vec2(d));
    EXPECT_EQ(loop.renderer().viewport(), d);

    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 10;
    press.button.y = 20;
    push(press);
    int backgrounds = 0, foregrounds = 0;
    loop.onBackground = [&] { ++backgrounds; };
    loop.onForeground = [&] { ++foregrounds; };
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));  // the same change, told twice
    EXPECT_TRUE(loop.pumpEvents());
    // The press is pumped first and then seen by a step, and only after that is the pointer's
    // state read.
    loop.step(1.0 / 60);
    EXPECT_TRUE(h.world.service<pf::Input>().pointerHeld());
    // SDL reports the mouse in window units while the world counts drawable pixels. With a
    // drawable twice the window's size, (10, 20) would become (20, 40).
    glm::vec2 scale = glm::vec2(d) / glm::vec2(loop.window().size());
    EXPECT_EQ(h.world.service<pf::Input>().pointerPosition(), glm::vec2(10, 20) * scale);
    EXPECT_EQ(backgrounds, 1);
    EXPECT_TRUE(loop.inBackground());
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(loop.pumpEvents());
    EXPECT_EQ(foregrounds, 1);

    // The sound device opens once the first frame has been shown and the music waiting for it
    // has been made.
    auto& audio = h.world.service<pf::Audio>();
    // Kept to compare addresses further down. Once the backend has been replaced, go through
    // audio.backend() again and not through this pointer.
    auto* waiting = dynamic_cast<pf::DeferredAudioBackend*>(&audio.backend());
    ASSERT_NE(waiting, nullptr);
    auto music = pf::AudioClip::onDemand("music", 4410, 44100, [] { return std::vector<float>(4410, 0.1f); });
    waiting->playLoop(1, music, 1);
    // No frame has been drawn yet, so this pump must leave the deferred backend in place.
    EXPECT_TRUE(loop.pumpEvents());
    loop.drawFrame();
    EXPECT_TRUE(loop.pumpEvents());
    EXPECT_EQ(&audio.backend(), waiting) << "the music is not made yet";
    EXPECT_EQ(loop.error(), "") << "the programs left for after the first frame build";
    // Asking for the samples makes the clip, which removes the last reason to wait; the next pump
    // changes the backend.
    music->samples();
    EXPECT_TRUE(loop.pumpEvents());
    EXPECT_EQ(dynamic_cast<pf::DeferredAudioBackend*>(&audio.backend()), nullptr);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    // The return value tells the caller to stop, and the world learns of the request as well.
    EXPECT_FALSE(loop.pumpEvents());
    EXPECT_TRUE(h.world.quitRequested());
}

TEST_F(DesktopLoopTest, ClipsNobodyMakesAreWaitedForOnlyAWhile) {
    auto& audio = h.world.service<pf::Audio>();
    auto music = pf::AudioClip::onDemand("music", 4410, 44100, [] { return std::vector<float>(4410, 0.1f); });
    audio.backend().playLoop(1, music, 1);
    loop.drawFrame();
    const auto start = std::chrono::steady_clock::now();
    // Ends as soon as the backend changes. The ten seconds only keep a broken wait from hanging
    // the test.
    while (dynamic_cast<pf::DeferredAudioBackend*>(&audio.backend()) &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        loop.pumpEvents();
        SDL_Delay(10);
    }
    // With a pump about every 10 ms, some 90 pumps pass in this time, so a limit counted in pumps
    // instead of in time would end too early and fail here.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900))
        << "a pump a frame (or many while a frame waits its turn) does not cut the wait short";
    EXPECT_EQ(dynamic_cast<pf::DeferredAudioBackend*>(&audio.backend()), nullptr);
    // Without a device the replacement is the silent backend, and then nothing is claimed about
    // the clip.
    if (!dynamic_cast<pf::SilentAudioBackend*>(&audio.backend())) {
        EXPECT_TRUE(music->made()) << "made on the way to the device";
    }
}

TEST_F(DesktopLoopTest, AStallDoesNotLeapTheGameForward) {
    double before = h.world.clock().realTime();
    // One step may move the clock by at most 0.1 s, so five seconds of stall count as a tenth.
    loop.step(5.0);
    EXPECT_NEAR(h.world.clock().realTime() - before, 0.1, 1e-9);
}

}  // namespace
