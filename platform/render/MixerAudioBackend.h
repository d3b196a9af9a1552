#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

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

// The sound device through SDL2_mixer. Each one-shot takes a free mixer channel (the oldest
// one-shot gives way when all are busy); each source has at most one looped channel (music).
// Clips are converted once to the device's rate and format and kept while in use.
class MixerAudioBackend : public AudioBackend {
public:
    ~MixerAudioBackend() override;
    // The device backend, or a SilentAudioBackend (with a warning in the log) when no device opens.
    static std::unique_ptr<AudioBackend> open(Log* log, int channels = 24);

    void playOneShot(SourceId source, const ClipPtr& clip, float volume) override;
    void playLoop(SourceId source, const ClipPtr& clip, float volume) override;
    void stop(SourceId source) override;
    void setVolume(SourceId source, float volume) override;

    // Silences the whole device (app in the background, a mute setting) without losing loops.
    void setMuted(bool muted);
    bool muted() const { return muted_; }
    int frequency() const { return frequency_; }

private:
    MixerAudioBackend() = default;
    struct Converted {
        ClipPtr clip;  // held so the address cannot be reused by another clip
        std::vector<uint8_t> data;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* chunkFor(const ClipPtr& clip);
    void forgetUnused();
    int start(SourceId source, Mix_Chunk* chunk, float volume, int loops);

    std::map<const AudioClip*, Converted> chunks_;
    std::vector<SourceId> channelSource_;  // which source last started each channel
    std::vector<bool> channelLoops_;
    std::map<SourceId, int> loopChannel_;
    int frequency_ = 0, channels_ = 0;
    uint16_t format_ = 0;
    bool muted_ = false;
    bool ownsAudio_ = false;
};

}  // namespace pf
