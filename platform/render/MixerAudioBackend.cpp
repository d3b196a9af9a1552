/*
 * Plays clips by summing a fixed set of voices into a stereo stream that SDL pulls through a
 * callback. Playing a clip first finds or makes its copy at the device's rate, then gives a voice
 * a pointer to that copy, which mix() reads. The voices and the master gain are shared with the
 * device's thread, so the main thread changes them under Device_Lock. The converted clips and the
 * map of looped voices are never touched by mix(), but a converted clip must outlive the voices
 * that point at it.
 */
#include "platform/render/MixerAudioBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/log/Log.h"

namespace pf {

namespace {

constexpr int kRate = 44100;

// Holds the device's callback off the voices while the main thread changes them.
class Device_Lock {
public:
    // Device 0 stands for no device, as after withoutDevice(), and then there is nothing to lock.
    explicit Device_Lock(uint32_t device) : device_(device) {
        if (device_) SDL_LockAudioDevice(device_);
    }
    ~Device_Lock() {
        if (device_) SDL_UnlockAudioDevice(device_);
    }
    Device_Lock(const Device_Lock&) = delete;
    Device_Lock& operator=(const Device_Lock&) = delete;

private:
    uint32_t device_;
};

}  // namespace

std::unique_ptr<AudioBackend> MixerAudioBackend::open(Log* log, int voices) {
    auto silent = [&](const std::string& why) -> std::unique_ptr<AudioBackend> {
        if (log) log->warning("no audio device, sound is off: " + why);
        return std::make_unique<SilentAudioBackend>();
    };
    // Remembers whether the audio subsystem was started here, so that it is shut down only in that
    // case and not under other code using it.
    bool ownsAudio = false;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent(SDL_GetError());
        ownsAudio = true;
    }
    std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend());
    b->voices_.resize(size_t(std::max(voices, 1)));
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.userdata = b.get();
    want.callback = [](void* self, Uint8* stream, int bytes) {
        static_cast<MixerAudioBackend*>(self)->mix(reinterpret_cast<float*>(stream),
                                                   bytes / int(2 * sizeof(float)));
    };
    // Any rate the device likes (clips are converted to it); SDL turns our float stereo into
    // whatever format the device takes.
    b->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (b->device_ == 0) {
        // The text is copied before further SDL calls can replace it. The destructor run by
        // reset() leaves SDL alone here, since device_ is 0 and ownsAudio_ is still false, so the
        // subsystem is quit just once.
        std::string why = SDL_GetError();
        b.reset();
        if (ownsAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return silent(why);
    }
    b->ownsAudio_ = ownsAudio;
    b->frequency_ = have.freq;
    // SDL opens a device paused, so the callback cannot run before the voices and the frequency
    // are set.
    SDL_PauseAudioDevice(b->device_, 0);
    return b;
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::withoutDevice(int frequency, int voices) {
    std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend());
    b->voices_.resize(size_t(std::max(voices, 1)));
    b->frequency_ = std::max(frequency, 1);
    return b;
}

MixerAudioBackend::~MixerAudioBackend() {
    if (device_) SDL_CloseAudioDevice(device_);  // the callback is not running after this
    if (ownsAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Takes no lock itself: SDL already holds the device lock while it runs the callback.
void MixerAudioBackend::mix(float* out, int frames) {
    std::fill(out, out + 2 * size_t(std::max(frames, 0)), 0.0f);
    for (Voice& v : voices_) {
        if (!v.sound) continue;
        const std::vector<float>& s = v.sound->samples;
        const float gain = v.volume * master_;
        for (int i = 0; i < frames; ++i) {
            // The end is noticed on the frame after the last sample: a one-shot of 100 samples
            // still holds its voice after exactly 100 frames and frees it on the next. Restarting
            // a loop at 0 relies on converted() never giving out an empty clip.
            if (v.at >= s.size()) {
                if (!v.loop) {
                    v.sound = nullptr;
                    break;
                }
                v.at = 0;
            }
            const float x = s[v.at++] * gain;
            out[2 * i] += x;
            out[2 * i + 1] += x;
        }
    }
    // Clamped only after all voices are summed, so two at 0.8 give 1.6 and come out as 1.0.
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

int MixerAudioBackend::playing() const {
    Device_Lock lock(device_);
    return int(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.sound != nullptr; }));
}

const MixerAudioBackend::Converted* MixerAudioBackend::converted(const ClipPtr& clip) {
    if (!clip || clip->frames() == 0 || clip->sampleRate <= 0) return nullptr;
    auto it = converted_.find(clip.get());
    if (it != converted_.end()) return it->second.get();
    // The size of 64 triggers a clean-up and is not a cap: clips still in use stay, and the cache
    // can grow past it.
    if (converted_.size() >= 64) forgetUnused();

    const std::vector<float>& samples = clip->samples();  // made now if nothing made them yet
    auto c = std::make_unique<Converted>();
    c->clip = clip;
    // Full scale is the most a sample may hold.
    c->samples.resize(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) c->samples[i] = std::clamp(samples[i], -1.0f, 1.0f);
    if (clip->sampleRate != frequency_) {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip->sampleRate, AUDIO_F32SYS, 1, frequency_) < 0)
            return nullptr;
        const size_t inBytes = c->samples.size() * sizeof(float);
        // SDL converts in place and may need up to len_mult times the input size on the way, so
        // the buffer is made that large first.
        std::vector<uint8_t> buf(inBytes * size_t(std::max(cvt.len_mult, 1)));
        std::memcpy(buf.data(), c->samples.data(), inBytes);
        cvt.buf = buf.data();
        cvt.len = int(inBytes);
        if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
        c->samples.resize(size_t(cvt.len_cvt) / sizeof(float));
        std::memcpy(c->samples.data(), buf.data(), c->samples.size() * sizeof(float));
    }
    // An empty result is refused because a looping voice would read sample 0 of it. Failures are
    // not cached, so the next play tries again.
    if (c->samples.empty()) return nullptr;
    return converted_.emplace(clip.get(), std::move(c)).first->second.get();
}

// Clips that only this cache still holds and that no voice is playing.
void MixerAudioBackend::forgetUnused() {
    Device_Lock lock(device_);
    for (auto it = converted_.begin(); it != converted_.end();) {
        const Converted* c = it->second.get();
        const bool playing = std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.sound == c; });
        // A count of 1 means the cache's own pointer is the last one to the clip.
        if (!playing && c->clip.use_count() == 1)
            it = converted_.erase(it);
        else
            ++it;
    }
}

int MixerAudioBackend::start(SourceId source, const Converted* sound, float volume, bool loop) {
    Device_Lock lock(device_);
    int pick = -1;
    for (int i = 0; i < int(voices_.size()); ++i)
        if (!voices_[size_t(i)].sound) {
            pick = i;
            break;
        }
    if (pick < 0) {
        // All busy: the oldest one-shot gives way (loops keep playing).
        for (int i = 0; i < int(voices_.size()); ++i) {
            const Voice& v = voices_[size_t(i)];
            // With one-shots started as 5, 3 and 9, the one numbered 3 is replaced. If loops hold
            // every voice, the new sound is dropped.
            if (!v.loop && (pick < 0 || v.started < voices_[size_t(pick)].started)) pick = i;
        }
        if (pick < 0) return -1;
    }
    voices_[size_t(pick)] = {sound, source, 0, std::clamp(volume, 0.0f, 1.0f), loop, ++starts_};
    return pick;
}

void MixerAudioBackend::playOneShot(SourceId source, const ClipPtr& clip, float volume) {
    if (const Converted* c = converted(clip)) start(source, c, volume, false);
}

void MixerAudioBackend::playLoop(SourceId source, const ClipPtr& clip, float volume) {
    auto it = loopVoice_.find(source);
    // The old loop ends before the new clip is looked at, so a clip that cannot be played leaves
    // the source without a loop.
    if (it != loopVoice_.end()) {
        Device_Lock lock(device_);
        voices_[size_t(it->second)] = {};
        loopVoice_.erase(it);
    }
    const Converted* c = converted(clip);
    if (!c) return;
    int v = start(source, c, volume, true);
    if (v >= 0) loopVoice_[source] = v;
}

void MixerAudioBackend::stop(SourceId source) {
    Device_Lock lock(device_);
    for (Voice& v : voices_)
        if (v.sound && v.source == source) v = {};
    loopVoice_.erase(source);
}

void MixerAudioBackend::setVolume(SourceId source, float volume) {
    auto it = loopVoice_.find(source);
    if (it == loopVoice_.end()) return;
    Device_Lock lock(device_);
    // The stored index stays right because start() never takes a voice away from a loop. One-shots
    // keep the volume they started with.
    voices_[size_t(it->second)].volume = std::clamp(volume, 0.0f, 1.0f);
}

void MixerAudioBackend::setMuted(bool muted) {
    Device_Lock lock(device_);
    muted_ = muted;
    // Only the gain changes: voices still advance while muted, so one-shots run out and loops come
    // back further on.
    master_ = muted ? 0.0f : 1.0f;
}

}  // namespace pf
