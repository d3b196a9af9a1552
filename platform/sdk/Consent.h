#pragma once
// Privacy consent as the game sees it. A phone build implements ConsentService over the vendor
// SDK; desktop and tests use TestConsent.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pf::sdk {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
const char* toString(ConsentStatus s);

enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2 };

struct ConsentDebugSettings {
    DebugGeography geography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings debug;
};

struct ConsentError {
    int code = 0;
    std::string message;
    std::string toString() const;
};

class ConsentForm {
public:
    virtual ~ConsentForm() = default;
    // onDismissed receives an error when the form could not be shown.
    virtual void show(std::function<void(std::optional<ConsentError>)> onDismissed) = 0;
};

class ConsentService {
public:
    virtual ~ConsentService() = default;
    virtual void update(const ConsentRequestParameters& params,
                        std::function<void(std::optional<ConsentError>)> onDone) = 0;
    virtual bool isConsentFormAvailable() const = 0;
    virtual ConsentStatus consentStatus() const = 0;
    virtual void loadForm(
        std::function<void(std::shared_ptr<ConsentForm>, std::optional<ConsentError>)> onDone) = 0;
};

}  // namespace pf::sdk
