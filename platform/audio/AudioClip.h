#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pf {

// A mono PCM sound made in code. Samples are floats in -1..1.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;

    double length() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
    static std::shared_ptr<AudioClip> fromFloat(std::string name, std::vector<float> samples,
                                                int sampleRate = 44100);
    static std::shared_ptr<AudioClip> fromInt16(std::string name, const std::vector<int16_t>& samples,
                                                int sampleRate = 44100);
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace pf
