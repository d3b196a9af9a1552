/*
 * Turns each playback call into a timestamped entry in one list, with all four calls going through
 * add().
 */
#include "platform/audio/AudioBackend.h"

#include <algorithm>

#include "platform/time/Clock.h"

namespace pf {

// With a limit of 4096, the call that finds 4096 entries drops the oldest 1024 and ends with 3073.
// Limits of 1 to 3 still drop one.
void RecordingAudioBackend::add(Kind k, SourceId s, const ClipPtr& clip, float v) {
    // Dropping the oldest quarter at a time keeps a bounded list cheap.
    if (limit > 0 && entries_.size() >= limit)
        entries_.erase(entries_.begin(), entries_.begin() + long(std::max<size_t>(1, limit / 4)));
    // Names are copied into the entry, so it stays readable after the source is unregistered.
    entries_.push_back(
        {k, clock_.realTime(), s, nameOf ? nameOf(s) : std::string(), clip ? clip->name : std::string(), v});
}

void RecordingAudioBackend::playOneShot(SourceId source, const ClipPtr& clip, float volume) {
    add(Kind::OneShot, source, clip, volume);
}

void RecordingAudioBackend::playLoop(SourceId source, const ClipPtr& clip, float volume) {
    add(Kind::Loop, source, clip, volume);
}

void RecordingAudioBackend::stop(SourceId source) {
    add(Kind::Stop, source, nullptr, 0);
}

void RecordingAudioBackend::setVolume(SourceId source, float volume) {
    add(Kind::Volume, source, nullptr, volume);
}

std::vector<std::string> RecordingAudioBackend::oneShots() const {
    std::vector<std::string> out;
    for (auto& e : entries_)
        if (e.kind == Kind::OneShot) out.push_back(e.clip);
    return out;
}

}  // namespace pf
