#pragma once
#include "platform/material/Color.h"
#include "platform/object/Component.h"

namespace pf {

// A burst of simple particles from the object's position. The renderer animates it from
// `playedAt` (game time); the game only plays and stops it.
class ParticleBurst : public Component {
public:
    Color color = colors::white;
    int count = 20;
    float duration = 1.0f;     // seconds a particle lives
    float speed = 2.0f;        // world units per second, outward
    float size = 0.1f;         // world units
    bool playOnEnable = true;  // playing on activation, like an effect object shown by the game
    bool loop = false;

    void play();
    void stop();
    bool isPlaying() const;
    // Seconds since the burst started (game time), or a negative value when not playing.
    double age() const;
    int playCount() const { return playCount_; }
    double playedAt() const { return playedAt_; }

    void onEnable() override;

private:
    bool playing_ = false;
    double playedAt_ = 0;
    int playCount_ = 0;
};

}  // namespace pf
