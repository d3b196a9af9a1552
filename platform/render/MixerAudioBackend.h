#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace pf {

class Log;

// Plays nothing and keeps nothing: the stand-in when the machine has no sound device.
class SilentAudioBackend : public AudioBackend {
public:
    void playOneShot(SourceId, const ClipPtr&, float) override {}
    void playLoop(SourceId, const ClipPtr&, float) override {}
    void stop(SourceId) override {}
    void setVolume(SourceId, float) override {}
};

// The sound device through SDL2's audio, mixed here: a fixed set of voices summed into the
// device's stereo stream. Each one-shot takes a free voice (the oldest one-shot gives way when
// all are busy); each source has at most one looped voice (music). Clips are converted once to
// the device's rate and kept while in use.
class MixerAudioBackend : public AudioBackend {
public:
    ~MixerAudioBackend() override;
    // The device backend, or a SilentAudioBackend (with a warning in the log) when no device opens.
    static std::unique_ptr<AudioBackend> open(Log* log, int voices = 24);
    // A mixer with no device behind it, at `frequency`: nothing calls mix() but its owner.
    static std::unique_ptr<MixerAudioBackend> withoutDevice(int frequency, int voices = 24);

    void playOneShot(SourceId source, const ClipPtr& clip, float volume) override;
    void playLoop(SourceId source, const ClipPtr& clip, float volume) override;
    void stop(SourceId source) override;
    void setVolume(SourceId source, float volume) override;

    // Silences the whole device (app in the background, a mute setting) without losing loops.
    void setMuted(bool muted);
    bool muted() const { return muted_; }
    int frequency() const { return frequency_; }
    // Voices sounding now (a one-shot stops counting when it reaches its end).
    int playing() const;

    // Adds `frames` stereo frames of every sounding voice into `out` (interleaved, cleared
    // first) and moves the voices on. The device's callback; public so it can be checked
    // without a device.
    void mix(float* out, int frames);

private:
    MixerAudioBackend() = default;
    struct Converted {
        ClipPtr clip;  // held so the address cannot be reused by another clip
        std::vector<float> samples;  // mono, at the device's rate
    };
    struct Voice {
        const Converted* sound = nullptr;  // null: free
        SourceId source = 0;
        size_t at = 0;
        float volume = 1;
        bool loop = false;
        uint64_t started = 0;  // order of starting, for the oldest one-shot to give way
    };
    const Converted* converted(const ClipPtr& clip);
    void forgetUnused();
    int start(SourceId source, const Converted* sound, float volume, bool loop);

    // Voices and the master volume are shared with the device's thread: changed only under
    // the device lock.
    std::vector<Voice> voices_;
    std::map<const AudioClip*, std::unique_ptr<Converted>> converted_;
    std::map<SourceId, int> loopVoice_;
    uint32_t device_ = 0;
    int frequency_ = 0;
    uint64_t starts_ = 0;
    float master_ = 1;
    bool muted_ = false;
    bool ownsAudio_ = false;
};

}  // namespace pf
