#include "platform/audio/AudioClip.h"

namespace pf {

std::shared_ptr<AudioClip> AudioClip::fromFloat(std::string name, std::vector<float> samples,
                                                int sampleRate) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->samples = std::move(samples);
    c->sampleRate = sampleRate;
    return c;
}

std::shared_ptr<AudioClip> AudioClip::fromInt16(std::string name, const std::vector<int16_t>& samples,
                                                int sampleRate) {
    std::vector<float> f;
    f.reserve(samples.size());
    for (int16_t s : samples) f.push_back(float(s) / 32768.0f);
    return fromFloat(std::move(name), std::move(f), sampleRate);
}

}  // namespace pf
