#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/object/World.h"

namespace pf {

// Owns the sound backend. Headless it is a RecordingAudioBackend; the app swaps in a device.
class Audio : public Service {
public:
    explicit Audio(World& world);
    ~Audio() override;

    void setBackend(std::unique_ptr<AudioBackend> b);
    AudioBackend& backend() { return *backend_; }
    // The recording backend when that is the one in use, else null.
    RecordingAudioBackend* recording() { return dynamic_cast<RecordingAudioBackend*>(backend_.get()); }

    // How many of the latest calls the headless recording keeps.
    static constexpr size_t kRecordedSounds = 4096;

    // A global multiplier (settings may mute everything); 0..1.
    float masterVolume = 1.0f;

    // internal (AudioSource)
    SourceId registerSource(const std::string& name);
    void unregisterSource(SourceId id);
    std::string sourceName(SourceId id) const;

private:
    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    std::map<SourceId, std::string> names_;
    SourceId next_ = 1;
};

}  // namespace pf
