/*
 * Stores each line, optionally echoes it to stderr, then hands the stored copy to the sinks in the
 * order they were added.
 */
#include "platform/log/Log.h"

#include <algorithm>
#include <cstdio>

namespace pf {

const char* toString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::write(LogLevel level, std::string_view text) {
    // Drops half the capacity at once, so the costly shift of the vector is rare: at 20000 lines
    // the oldest 10000 go.
    if (lines_.size() >= capacity_) lines_.erase(lines_.begin(), lines_.begin() + capacity_ / 2);
    lines_.push_back({level, std::string(text)});
    // A string_view need not end in a null character, hence the explicit length.
    if (echo_) std::fprintf(stderr, "[%s] %.*s\n", toString(level), int(text.size()), text.data());
    for (auto& s : sinks_) s(lines_.back());
}

bool Log::contains(std::string_view text) const {
    return count(text) > 0;
}

// Matches whole lines exactly, not substrings.
size_t Log::count(std::string_view text) const {
    return size_t(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

}  // namespace pf
