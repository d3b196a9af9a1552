#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pf {

// A mono PCM sound made in code. Samples are floats in -1..1.
//
// A clip can also be made on demand: its length is known at once, and its samples are made
// the first time something asks for them (a device about to play it, or a worker filling
// clips in ahead of time). A run that never plays sound aloud never makes them.
//
//   auto c = AudioClip::onDemand("Chime", 22050, 44100, [] { return synthChime(); });
//   c->length();   // 0.5, nothing made yet
//   c->samples();  // made now, once; other threads asking meanwhile wait for the same samples
class AudioClip {
public:
    std::string name;
    int sampleRate = 44100;

    // The clip's length in samples and in seconds; known without making the samples.
    size_t frames() const { return frames_; }
    double length() const { return sampleRate > 0 ? double(frames_) / sampleRate : 0.0; }

    // The samples, made on the first call for an on-demand clip. Safe from any thread.
    const std::vector<float>& samples() const;
    // True once the samples are there (asking for them will not make them).
    bool made() const;

    static std::shared_ptr<AudioClip> fromFloat(std::string name, std::vector<float> samples,
                                                int sampleRate = 44100);
    static std::shared_ptr<AudioClip> fromInt16(std::string name, const std::vector<int16_t>& samples,
                                                int sampleRate = 44100);
    // `make` should return exactly `frames` samples: other counts are cut or padded with silence,
    // so the clip's length stays what it said (and with no `make` the clip is that much silence).
    static std::shared_ptr<AudioClip> onDemand(std::string name, size_t frames, int sampleRate,
                                               std::function<std::vector<float>()> make);

private:
    size_t frames_ = 0;
    mutable std::once_flag once_;
    mutable std::function<std::vector<float>()> make_;
    mutable std::vector<float> samples_;
    mutable std::atomic<bool> made_{false};
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace pf
