/*
 * Loads the service settings on top of their defaults and works out where the user's files live. A
 * file that is missing, unreadable, not JSON or not an object yields the defaults as a whole;
 * after that each field is checked by itself, so one bad field costs only its own setting. The
 * caller learns of problems from the log alone. Paths are stored as written, and resolveDataPath
 * places a relative one in the data folder when it is called.
 */
#include "platform/sdk/ServiceSettings.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <span>
#include <string_view>
#include <vector>

#include "platform/content/Json.h"
#include "platform/log/Log.h"

namespace pf::sdk {

namespace {

// Checks fields and reports the bad ones. It holds references to the caller's path and log, so it
// must not outlive the loading call.
struct Reader {
    const std::string& file;
    Log& log;
    void bad(const std::string& field, const std::string& why) {
        log.error("Services settings " + file + ": '" + field + "' " + why + "; using the default");
    }
    void str(const nlohmann::json& j, const char* key, const std::string& field, std::string& out,
             bool mayBeEmpty = true) {
        // An absent key is not an error and keeps the default silently; a key set to null is
        // present, so it is reported as not being a string.
        if (!j.contains(key)) return;
        if (!j[key].is_string()) return bad(field, "must be a string");
        if (!mayBeEmpty && j[key].get_ref<const std::string&>().empty()) return bad(field, "is empty");
        out = j[key].get<std::string>();
    }
    // A misspelt key would otherwise leave its setting at the default without a word.
    void unknownKeys(const nlohmann::json& j, std::span<const std::string_view> known,
                     const std::string& prefix) {
        // it.key() throws unless j is an object, so callers check is_object() first. The
        // comparison is exact: "Debug" is reported even though "debug" is known.
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool ok = false;
            for (auto k : known) ok = ok || it.key() == k;
            if (!ok)
                log.error("Services settings " + file + ": '" + prefix + it.key() +
                          "' is not a setting (misspelt?); it is ignored");
        }
    }
};

bool isUpperHex32(const std::string& s) {
    if (s.size() != 32) return false;
    // The cast matters because isdigit is undefined for a negative char.
    for (char c : s)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

}  // namespace

ServiceSettings loadServiceSettings(const std::string& path, Log& log) {
    ServiceSettings s;
    std::error_code ec;
    // With an error_code this overload does not throw; a path that cannot be examined returns
    // false and counts as not found.
    if (!std::filesystem::exists(path, ec)) {
        log.info("Services settings " + path + " not found; using the defaults");
        return s;
    }
    std::string error;
    auto text = readSmallFile(path, error);
    if (!text) {
        log.error("Services settings " + path + " " + error + "; using the defaults");
        return s;
    }
    auto parsed = parseJson(*text, error);
    if (!parsed) {
        log.error("Services settings " + path + " is not valid JSON (" + error + "); using the defaults");
        return s;
    }
    nlohmann::json& j = *parsed;
    if (!j.is_object()) {
        log.error("Services settings " + path + " must hold a JSON object; using the defaults");
        return s;
    }
    Reader r{path, log};
    // A new top-level setting must be added here too, or it will be read and still reported as
    // misspelt.
    static constexpr std::string_view settingKeys[] = {
        "debug",        "adUnitIds", "rewardedInterstitialKeyword", "consentTestDeviceId", "remoteConfigPath",
        "analyticsPath"};
    r.unknownKeys(j, settingKeys, "");
    if (j.contains("debug")) {
        if (j["debug"].is_boolean())
            s.debug = j["debug"].get<bool>();
        else
            r.bad("debug", "must be true or false");
    }
    if (j.contains("adUnitIds")) {
        const auto& a = j["adUnitIds"];
        if (!a.is_object()) {
            r.bad("adUnitIds", "must be an object");
        } else {
            struct F {
                const char* key;
                std::string AdUnitIds::*field;
            };
            // Ties each JSON key to its member, so a new ad unit needs just one more row.
            static const F fields[] = {{"adaptiveBanner", &AdUnitIds::adaptiveBanner},
                                       {"collapsibleBanner1", &AdUnitIds::collapsibleBanner1},
                                       {"collapsibleBanner2", &AdUnitIds::collapsibleBanner2},
                                       {"collapsibleBanner3", &AdUnitIds::collapsibleBanner3},
                                       {"interstitial", &AdUnitIds::interstitial},
                                       {"rewarded", &AdUnitIds::rewarded},
                                       {"rewardedInterstitial", &AdUnitIds::rewardedInterstitial},
                                       {"appOpen1", &AdUnitIds::appOpen1},
                                       {"appOpen2", &AdUnitIds::appOpen2},
                                       {"appOpen3", &AdUnitIds::appOpen3}};
            // An empty identifier is refused and the default one stays.
            for (auto& f : fields)
                r.str(a, f.key, std::string("adUnitIds.") + f.key, s.ads.*f.field, /*mayBeEmpty=*/false);
            // Built once from the table above, so the accepted names cannot drift from the fields
            // that are read.
            static const std::vector<std::string_view> adKeys = [] {
                std::vector<std::string_view> keys;
                for (auto& f : fields) keys.push_back(f.key);
                return keys;
            }();
            r.unknownKeys(a, adKeys, "adUnitIds.");
        }
    }
    // The keyword is stored with the ad units but sits at the top level of the file, and it may be
    // empty.
    r.str(j, "rewardedInterstitialKeyword", "rewardedInterstitialKeyword", s.ads.rewardedInterstitialKeyword);
    // Read into a copy so that a malformed id never reaches the settings: one of 31 digits is
    // reported and the default stays. An empty id is accepted.
    std::string device = s.consentTestDeviceId;
    r.str(j, "consentTestDeviceId", "consentTestDeviceId", device);
    if (!device.empty() && !isUpperHex32(device))
        r.bad("consentTestDeviceId", "must be 32 upper-case hexadecimal digits");
    else
        s.consentTestDeviceId = device;
    r.str(j, "remoteConfigPath", "remoteConfigPath", s.remoteConfigPath);
    r.str(j, "analyticsPath", "analyticsPath", s.analyticsPath);
    return s;
}

std::string userDataFolder() {
    namespace fs = std::filesystem;
    // A variable that is set but empty counts as unset. This one is used as it stands, while the
    // next two get a subfolder.
    if (const char* d = std::getenv("STACKISLES_DATA_DIR"); d && *d) return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return (fs::path(x) / "stackisles").string();
    if (const char* h = std::getenv("HOME"); h && *h)
        return (fs::path(h) / ".local/share/stackisles").string();
    return ".";
}

std::string resolveDataPath(const std::string& p) {
    namespace fs = std::filesystem;
    fs::path path(p);
    // With the data folder at /data, "analytics.jsonl" becomes "/data/analytics.jsonl".
    if (path.is_absolute()) return p;
    return (fs::path(userDataFolder()) / path).string();
}

}  // namespace pf::sdk
