#pragma once
#include "platform/audio/AudioBackend.h"
#include "platform/object/Component.h"

namespace pf {

// A speaker on an object. Plays only while active and enabled: disabling it (or its object)
// stops what it plays, and while disabled it plays nothing, one-shots included. A muted
// source plays nothing either.
class AudioSource : public Component {
public:
    ClipPtr clip;  // the clip play() loops or plays
    bool loop = false;
    // Plays `clip` each time the source becomes active and enabled (music comes back on when
    // its source is enabled again).
    bool playOnAwake = false;

    float volume() const { return volume_; }
    void setVolume(float v);  // clamped to 0..1; reaches a playing loop at once
    bool mute() const { return mute_; }
    void setMute(bool m);

    // Plays `c` once to its end at volume() * volumeScale, overlapping whatever plays.
    void playOneShot(const ClipPtr& c, float volumeScale = 1.0f);
    // Plays `clip`: looped when `loop` is set, else once.
    void play();
    void stop();
    // True while play() runs a loop, or a once-played clip has not reached its end.
    bool isPlaying() const;

    SourceId id() const { return id_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    bool audible() const;
    float finalVolume(float scale) const;
    SourceId id_ = 0;
    float volume_ = 1.0f;
    bool mute_ = false;
    bool looping_ = false;
    double playingUntil_ = -1;   // real time at which a once-played clip ends
    double soundingUntil_ = -1;  // ... and the last of its one-shots
};

}  // namespace pf
