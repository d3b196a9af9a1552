#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace pf {

class Clock;

using SourceId = uint64_t;

// What the Audio service asks of a sound device. Volumes are final (source volume times the
// one-shot scale), 0..1. A source's one-shots overlap each other and its loop.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Plays the clip once to its end on the source's voice group.
    virtual void playOneShot(SourceId source, const ClipPtr& clip, float volume) = 0;
    // Starts the clip looping as the source's one looped voice (replacing any earlier loop).
    virtual void playLoop(SourceId source, const ClipPtr& clip, float volume) = 0;
    // Silences everything the source is playing, one-shots included.
    virtual void stop(SourceId source) = 0;
    // Changes the volume of the source's looped voice.
    virtual void setVolume(SourceId source, float volume) = 0;
};

// Plays nothing; remembers what would have played, at which clock instant (real time).
class RecordingAudioBackend : public AudioBackend {
public:
    enum class Kind { OneShot, Loop, Stop, Volume };
    struct Entry {
        Kind kind;
        double time;
        SourceId source;
        std::string sourceName;
        std::string clip;  // empty for Stop
        float volume;
    };

    explicit RecordingAudioBackend(const Clock& clock) : clock_(clock) { entries_.reserve(kReserved); }
    void playOneShot(SourceId source, const ClipPtr& clip, float volume) override;
    void playLoop(SourceId source, const ClipPtr& clip, float volume) override;
    void stop(SourceId source) override;
    void setVolume(SourceId source, float volume) override;

    // The entries in order, oldest first; at most `limit` of the latest are kept (0: all).
    const std::vector<Entry>& entries() const { return entries_; }
    size_t limit = 0;
    // Clip names of the one-shots played, in order.
    std::vector<std::string> oneShots() const;
    void clear() { entries_.clear(); }
    // Set by the Audio service so entries can carry the source's object name.
    std::function<std::string(SourceId)> nameOf;

private:
    // Room for a few minutes of play, so a session's sounds do not regrow the list.
    static constexpr size_t kReserved = 512;
    void add(Kind k, SourceId s, const ClipPtr& clip, float v);
    const Clock& clock_;
    std::vector<Entry> entries_;
};

}  // namespace pf
