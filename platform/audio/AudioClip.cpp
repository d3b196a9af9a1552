/*
 * Builds clips either with their samples in hand or with a function that makes them at the first
 * samples() call.
 */
#include "platform/audio/AudioClip.h"

namespace pf {

const std::vector<float>& AudioClip::samples() const {
    // The acquire load pairs with the release store below: a thread that sees true also sees the
    // filled vector and can skip call_once.
    if (!made_.load(std::memory_order_acquire))
        std::call_once(once_, [this] {
            if (make_) samples_ = make_();
            samples_.resize(frames_, 0.0f);
            // Dropping the function frees whatever it captured; it has no further use.
            make_ = nullptr;
            made_.store(true, std::memory_order_release);
        });
    return samples_;
}

bool AudioClip::made() const {
    return made_.load(std::memory_order_acquire);
}

std::shared_ptr<AudioClip> AudioClip::fromFloat(std::string name, std::vector<float> samples,
                                                int sampleRate) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->frames_ = samples.size();
    c->samples_ = std::move(samples);
    c->sampleRate = sampleRate;
    // Marks the samples as present, so samples() never enters the making step.
    c->made_ = true;
    return c;
}

std::shared_ptr<AudioClip> AudioClip::fromInt16(std::string name, const std::vector<int16_t>& samples,
                                                int sampleRate) {
    std::vector<float> f;
    f.reserve(samples.size());
    // Maps -32768 to -1.0 and 32767 to just under 1.0.
    for (int16_t s : samples) f.push_back(float(s) / 32768.0f);
    return fromFloat(std::move(name), std::move(f), sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::onDemand(std::string name, size_t frames, int sampleRate,
                                               std::function<std::vector<float>()> make) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->frames_ = frames;
    c->sampleRate = sampleRate;
    c->make_ = std::move(make);
    return c;
}

}  // namespace pf
