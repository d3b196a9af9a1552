#pragma once
// Remote configuration as the game sees it. A phone build implements RemoteConfig over the
// vendor SDK; desktop and tests use TestRemoteConfig (a local JSON file).
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/clock/WallClock.h"

namespace pf::sdk {

enum class LastFetchStatus { Success, Failure, Pending };
const char* toString(LastFetchStatus s);

struct FetchInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    LocalDateTime fetchTime = kMinDateTime;
};

// The end of an asynchronous operation. Completions are delivered on the main thread.
struct TaskResult {
    bool isCompleted = true;
    bool isFaulted = false;
};

class ConfigValue {
public:
    ConfigValue() = default;
    explicit ConfigValue(std::string raw, bool present = true) : raw_(std::move(raw)), present_(present) {}
    // 0 for an absent or non-numeric value; a fractional value is cut to its whole part.
    int64_t longValue() const;
    const std::string& stringValue() const { return raw_; }
    bool present() const { return present_; }

private:
    std::string raw_;
    bool present_ = false;
};

class RemoteConfig {
public:
    virtual ~RemoteConfig() = default;
    virtual void fetch(std::chrono::seconds cacheExpiration, std::function<void(TaskResult)> onDone) = 0;
    virtual FetchInfo info() const = 0;
    virtual void activate(std::function<void(TaskResult)> onDone) = 0;
    virtual ConfigValue getValue(const std::string& key) const = 0;
};

}  // namespace pf::sdk
