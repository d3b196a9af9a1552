#pragma once
// The two analytics services as the game sees them. A phone build implements them over the
// vendor SDKs; desktop and tests use TestAnalyticsA / TestAnalyticsB.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pf::sdk {

using EventParams = std::vector<std::pair<std::string, std::string>>;

// Outcome of service A's dependency check.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther
};
const char* toString(DependencyStatus s);

// Service A: named events with ordered string parameters.
class AnalyticsA {
public:
    virtual ~AnalyticsA() = default;
    // Completes once, possibly later and off the main thread on a phone.
    virtual void checkAndFixDependencies(std::function<void(DependencyStatus)> onDone) = 0;
    // Name of the default application object (a phone SDK must be opened before use).
    virtual std::string defaultApp() = 0;
    virtual void setAnalyticsCollectionEnabled(bool on) = 0;
    virtual void logEvent(const std::string& name, const EventParams& params) = 0;
    virtual void logEvent(const std::string& name) = 0;
    virtual std::string loginEventName() const { return "login"; }
};

// Service B: design events, a name and one float.
class AnalyticsB {
public:
    virtual ~AnalyticsB() = default;
    virtual void initialize() = 0;
    virtual void designEvent(const std::string& name, float value) = 0;
};

}  // namespace pf::sdk
