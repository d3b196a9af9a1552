/*
 * Tracks one burst by its start time on the game clock; nothing ticks, as isPlaying and age
 * compute from that time on each call.
 */
#include "platform/material/ParticleBurst.h"

#include "platform/object/World.h"

namespace pf {

void ParticleBurst::play() {
    playing_ = true;
    playedAt_ = world().clock().time();
    ++playCount_;
}

void ParticleBurst::stop() {
    playing_ = false;
}

// Running out does not clear playing_, so age keeps growing past the duration until stop or
// another play.
bool ParticleBurst::isPlaying() const {
    if (!playing_ || !gameObject().activeInHierarchy()) return false;
    return loop || age() <= double(duration) + kTimeEpsilon;
}

double ParticleBurst::age() const {
    if (!playing_) return -1;
    return world().clock().time() - playedAt_;
}

void ParticleBurst::onEnable() {
    if (playOnEnable) play();
}

}  // namespace pf
