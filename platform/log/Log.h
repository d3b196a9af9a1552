#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

enum class LogLevel { Info, Warning, Error };
const char* toString(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

// The diagnostic log. Lines go to stderr (unless muted) and are kept for tests and
// the driver's dump; extra sinks can listen too.
class Log {
public:
    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    void setEcho(bool toStderr) { echo_ = toStderr; }
    const std::vector<LogLine>& lines() const { return lines_; }
    void clear() { lines_.clear(); }
    bool contains(std::string_view text) const;
    size_t count(std::string_view text) const;
    void addSink(std::function<void(const LogLine&)> sink) { sinks_.push_back(std::move(sink)); }
    // Keeps at most this many lines in memory (oldest dropped first).
    void setCapacity(size_t capacity) { capacity_ = capacity; }

private:
    std::vector<LogLine> lines_;
    std::vector<std::function<void(const LogLine&)>> sinks_;
    bool echo_ = false;
    size_t capacity_ = 20000;
};

}  // namespace pf
