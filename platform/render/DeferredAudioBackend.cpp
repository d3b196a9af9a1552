/*
 * Records sound calls and replays them on a real device later. Loops are keyed by source, so a new
 * one replaces the old, while one-shots queue in play order. The desktop loop polls clipsMade()
 * before calling handTo().
 */
#include "platform/render/DeferredAudioBackend.h"

#include <algorithm>

namespace pf {

void DeferredAudioBackend::playOneShot(SourceId source, const ClipPtr& clip, float volume) {
    // clipsMade() dereferences each shot's clip without a check, so null must not get in; loops
    // may hold null.
    if (!clip) return;
    if (shots_.size() >= kMaxOneShots) shots_.erase(shots_.begin());
    shots_.push_back({source, clip, volume});
}

void DeferredAudioBackend::playLoop(SourceId source, const ClipPtr& clip, float volume) {
    loops_[source] = {clip, volume};
}

void DeferredAudioBackend::stop(SourceId source) {
    loops_.erase(source);
    std::erase_if(shots_, [&](const Shot& s) { return s.source == source; });
}

void DeferredAudioBackend::setVolume(SourceId source, float volume) {
    auto it = loops_.find(source);
    // Queued one-shots keep the volume they were played with.
    if (it != loops_.end()) it->second.volume = volume;
}

bool DeferredAudioBackend::clipsMade() const {
    for (const auto& [source, loop] : loops_)
        if (loop.clip && !loop.clip->made()) return false;
    for (const auto& s : shots_)
        if (!s.clip->made()) return false;
    return true;
}

void DeferredAudioBackend::handTo(AudioBackend& device) {
    for (auto& [source, loop] : loops_) device.playLoop(source, loop.clip, loop.volume);
    for (auto& s : shots_) device.playOneShot(s.source, s.clip, s.volume);
    loops_.clear();
    shots_.clear();
}

}  // namespace pf
