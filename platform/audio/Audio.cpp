#include "platform/audio/Audio.h"

namespace pf {

Audio::Audio(World& world) : world_(world) {
    auto rec = std::make_unique<RecordingAudioBackend>(world_.clock());
    // Headless sessions (bots, reports) run for hours of game time: keep the recent sounds only.
    rec->limit = kRecordedSounds;
    setBackend(std::move(rec));
}

Audio::~Audio() = default;

void Audio::setBackend(std::unique_ptr<AudioBackend> b) {
    backend_ = std::move(b);
    if (auto* r = recording()) r->nameOf = [this](SourceId id) { return sourceName(id); };
}

SourceId Audio::registerSource(const std::string& name) {
    SourceId id = next_++;
    names_[id] = name;
    return id;
}

void Audio::unregisterSource(SourceId id) {
    names_.erase(id);
}

std::string Audio::sourceName(SourceId id) const {
    auto it = names_.find(id);
    return it == names_.end() ? std::string() : it->second;
}

}  // namespace pf
