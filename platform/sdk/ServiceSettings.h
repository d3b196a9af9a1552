#pragma once
// Identifiers and switches of the services, loaded from content/settings/services.json.
// Ad unit identifiers and the consent test device belong here, never in code.
#include <string>

namespace pf {
class Log;
}

namespace pf::sdk {

struct AdUnitIds {
    std::string adaptiveBanner = "test-adaptive-banner";
    std::string collapsibleBanner1 = "test-collapsible-banner-1";
    std::string collapsibleBanner2 = "test-collapsible-banner-2";
    std::string collapsibleBanner3 = "test-collapsible-banner-3";
    std::string interstitial = "test-interstitial";
    std::string rewarded = "test-rewarded";
    std::string rewardedInterstitial = "test-rewarded-interstitial";
    std::string appOpen1 = "test-app-open-1";
    std::string appOpen2 = "test-app-open-2";
    std::string appOpen3 = "test-app-open-3";
    std::string rewardedInterstitialKeyword = "stackisles-sample";
};

struct ServiceSettings {
    // Test switches (consent debug geography and test device) apply only while this is on.
    bool debug = false;
    AdUnitIds ads;
    std::string consentTestDeviceId;  // 32 upper-case hexadecimal digits, or empty
    // Relative paths are taken inside the user's data folder.
    std::string remoteConfigPath = "remote_config.json";
    std::string analyticsPath = "analytics.jsonl";
};

inline constexpr const char* kServiceSettingsFile = "content/settings/services.json";

// Reads the settings file. A missing file gives the defaults; a malformed file or field is
// reported on the log (naming the file and the field) and the defaults stand for what is wrong.
ServiceSettings loadServiceSettings(const std::string& path, Log& log);

// The user's data folder: $STACKISLES_DATA_DIR, else $XDG_DATA_HOME/stackisles, else
// ~/.local/share/stackisles, else the working directory.
std::string userDataFolder();
// `p` itself when absolute, otherwise inside the user's data folder.
std::string resolveDataPath(const std::string& p);

}  // namespace pf::sdk
