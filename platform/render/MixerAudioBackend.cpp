#include "platform/render/MixerAudioBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "platform/log/Log.h"

namespace pf {

std::unique_ptr<AudioBackend> MixerAudioBackend::open(Log* log, int channels) {
    auto silent = [&](const std::string& why) -> std::unique_ptr<AudioBackend> {
        if (log) log->warning("no audio device, sound is off: " + why);
        return std::make_unique<SilentAudioBackend>();
    };
    bool ownsAudio = false;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent(SDL_GetError());
        ownsAudio = true;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        std::string why = Mix_GetError();
        if (ownsAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return silent(why);
    }
    std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend());
    b->ownsAudio_ = ownsAudio;
    Mix_QuerySpec(&b->frequency_, &b->format_, &b->channels_);
    int n = Mix_AllocateChannels(std::max(channels, 1));
    b->channelSource_.assign(size_t(n), 0);
    b->channelLoops_.assign(size_t(n), false);
    return b;
}

MixerAudioBackend::~MixerAudioBackend() {
    Mix_HaltChannel(-1);
    for (auto& [k, c] : chunks_) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    if (ownsAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::chunkFor(const ClipPtr& clip) {
    if (!clip || clip->frames() == 0 || clip->sampleRate <= 0) return nullptr;
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end()) return it->second.chunk;
    if (chunks_.size() >= 64) forgetUnused();

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip->sampleRate, format_, Uint8(channels_), frequency_) < 0)
        return nullptr;
    const std::vector<float>& samples = clip->samples();  // made now if nothing made them yet
    const size_t inBytes = samples.size() * sizeof(float);
    Converted c;
    c.clip = clip;
    c.data.resize(inBytes * size_t(std::max(cvt.len_mult, 1)));
    std::memcpy(c.data.data(), samples.data(), inBytes);
    // The device format cannot take values past full scale.
    auto* f = reinterpret_cast<float*>(c.data.data());
    for (size_t i = 0; i < samples.size(); ++i) f[i] = std::clamp(f[i], -1.0f, 1.0f);
    if (cvt.needed) {
        cvt.buf = c.data.data();
        cvt.len = int(inBytes);
        if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
        c.data.resize(size_t(cvt.len_cvt));
    }
    c.chunk = Mix_QuickLoad_RAW(c.data.data(), Uint32(c.data.size()));
    if (!c.chunk) return nullptr;
    return chunks_.emplace(clip.get(), std::move(c)).first->second.chunk;
}

// Clips that only this cache still holds and that no channel is playing.
void MixerAudioBackend::forgetUnused() {
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        bool playing = false;
        for (int ch = 0; ch < int(channelSource_.size()); ++ch)
            if (Mix_Playing(ch) && Mix_GetChunk(ch) == it->second.chunk) playing = true;
        if (!playing && it->second.clip.use_count() == 1) {
            Mix_FreeChunk(it->second.chunk);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

int MixerAudioBackend::start(SourceId source, Mix_Chunk* chunk, float volume, int loops) {
    int ch = Mix_PlayChannel(-1, chunk, loops);
    if (ch < 0) {
        // All busy: the oldest one-shot gives way (loops keep playing).
        int oldest = -1;
        for (int i = 0; i < int(channelSource_.size()); ++i)
            if (!channelLoops_[size_t(i)]) {
                oldest = i;
                break;
            }
        if (oldest < 0) return -1;
        Mix_HaltChannel(oldest);
        ch = Mix_PlayChannel(oldest, chunk, loops);
        if (ch < 0) return -1;
    }
    Mix_Volume(ch, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    if (size_t(ch) < channelSource_.size()) {
        channelSource_[size_t(ch)] = source;
        channelLoops_[size_t(ch)] = loops != 0;
    }
    return ch;
}

void MixerAudioBackend::playOneShot(SourceId source, const ClipPtr& clip, float volume) {
    if (Mix_Chunk* c = chunkFor(clip)) start(source, c, volume, 0);
}

void MixerAudioBackend::playLoop(SourceId source, const ClipPtr& clip, float volume) {
    auto it = loopChannel_.find(source);
    if (it != loopChannel_.end()) {
        Mix_HaltChannel(it->second);
        channelLoops_[size_t(it->second)] = false;
        loopChannel_.erase(it);
    }
    Mix_Chunk* c = chunkFor(clip);
    if (!c) return;
    int ch = start(source, c, volume, -1);
    if (ch >= 0) loopChannel_[source] = ch;
}

void MixerAudioBackend::stop(SourceId source) {
    for (int ch = 0; ch < int(channelSource_.size()); ++ch)
        if (channelSource_[size_t(ch)] == source) {
            Mix_HaltChannel(ch);
            channelSource_[size_t(ch)] = 0;
            channelLoops_[size_t(ch)] = false;
        }
    loopChannel_.erase(source);
}

void MixerAudioBackend::setVolume(SourceId source, float volume) {
    auto it = loopChannel_.find(source);
    if (it != loopChannel_.end())
        Mix_Volume(it->second, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void MixerAudioBackend::setMuted(bool muted) {
    muted_ = muted;
    Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
}

}  // namespace pf
