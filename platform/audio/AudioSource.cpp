/*
 * Turns a component's play, stop, volume and mute calls into backend calls under the id registered
 * in awake(). Each start of a sound must pass audible() and gets its level from finalVolume(). The
 * backend is not asked what is still sounding: looping_ and two end times on the real-time clock
 * keep track, and stop() and isPlaying() read them.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/object/World.h"

namespace pf {

void AudioSource::awake() {
    id_ = world().service<Audio>().registerSource(gameObject().name);
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    if (auto* a = world().findService<Audio>()) a->unregisterSource(id_);
}

// An id of 0 means awake() has not run yet, as registered ids start at 1.
bool AudioSource::audible() const {
    return id_ != 0 && !mute_ && isActiveAndEnabled() && !destroyed();
}

float AudioSource::finalVolume(float scale) const {
    float master = world().service<Audio>().masterVolume;
    return std::clamp(volume_ * scale * master, 0.0f, 1.0f);
}

void AudioSource::setVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    if (looping_ && audible()) world().service<Audio>().backend().setVolume(id_, finalVolume(1));
}

void AudioSource::setMute(bool m) {
    if (m == mute_) return;
    mute_ = m;
    // looping_ stays set through a mute, which is how unmuting knows to start the loop again.
    if (!looping_ || id_ == 0) return;
    Audio& a = world().service<Audio>();
    if (mute_)
        a.backend().stop(id_);
    else if (audible() && clip)
        a.backend().playLoop(id_, clip, finalVolume(1));
}

void AudioSource::playOneShot(const ClipPtr& c, float volumeScale) {
    if (!c || !audible()) return;
    world().service<Audio>().backend().playOneShot(id_, c, finalVolume(volumeScale));
    // Keeps the later end: a 0.5 s clip started during a 3 s one must not shorten the time in
    // which stop() has something to silence.
    soundingUntil_ = std::max(soundingUntil_, world().clock().realTime() + c->length());
}

void AudioSource::play() {
    if (!clip || !audible()) return;
    Audio& a = world().service<Audio>();
    if (loop) {
        looping_ = true;
        a.backend().playLoop(id_, clip, finalVolume(1));
    } else {
        a.backend().playOneShot(id_, clip, finalVolume(1));
        playingUntil_ = world().clock().realTime() + clip->length();
        soundingUntil_ = std::max(soundingUntil_, playingUntil_);
    }
}

void AudioSource::stop() {
    // Must be read before the fields below are reset.
    bool was = looping_ || world().clock().realTime() < soundingUntil_ - kTimeEpsilon;
    looping_ = false;
    playingUntil_ = soundingUntil_ = -1;
    if (was && id_ != 0) world().service<Audio>().backend().stop(id_);
}

bool AudioSource::isPlaying() const {
    return looping_ || world().clock().realTime() < playingUntil_ - kTimeEpsilon;
}

}  // namespace pf
