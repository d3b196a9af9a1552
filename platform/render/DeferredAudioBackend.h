#pragma once
#include <map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace pf {

// Stands in for the sound device until it is opened, which the desktop loop does after the
// first frame is on screen (opening a device can take a tenth of a second). Keeps each
// source's loop with its volume and the latest one-shots, and hands them over in order. The
// loop waits for the clips it holds to be made (see AudioClip::onDemand) a little while.
class DeferredAudioBackend : public AudioBackend {
public:
    // One-shots kept while waiting; older ones give way (a burst at start-up is not replayed whole).
    static constexpr size_t kMaxOneShots = 16;

    void playOneShot(SourceId source, const ClipPtr& clip, float volume) override;
    void playLoop(SourceId source, const ClipPtr& clip, float volume) override;
    void stop(SourceId source) override;
    void setVolume(SourceId source, float volume) override;

    // True when every clip waiting here has its samples made, so handing them over does not
    // make them on the caller's thread.
    bool clipsMade() const;
    // Forgets the one-shots held so far (sounds of moments long gone by when the device opens).
    void dropOneShots() { shots_.clear(); }
    // Starts on `device` what is still meant to be playing, then forgets it.
    void handTo(AudioBackend& device);

private:
    struct Loop {
        ClipPtr clip;
        float volume;
    };
    struct Shot {
        SourceId source;
        ClipPtr clip;
        float volume;
    };
    std::map<SourceId, Loop> loops_;
    std::vector<Shot> shots_;
};

}  // namespace pf
