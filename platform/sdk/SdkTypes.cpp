/*
 * Turns service enums and error structs into text, and reads a configuration string as a whole
 * number. The enum functions return string literals, so the caller has nothing to free. Odd input
 * is absorbed rather than reported: number text that cannot be read gives 0.
 */
#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/content/Number.h"
#include "platform/sdk/AdsNetwork.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Consent.h"
#include "platform/sdk/RemoteConfig.h"

namespace pf::sdk {

// With no default case, a compiler that warns about unhandled enumerators can point here when a
// format is added. The return after the switch serves values outside the enum.
const char* toString(AdFormat f) {
    switch (f) {
        case AdFormat::Banner:
            return "Banner";
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::Rewarded:
            return "Rewarded";
        case AdFormat::RewardedInterstitial:
            return "RewardedInterstitial";
        case AdFormat::AppOpen:
            return "AppOpen";
    }
    return "?";
}

// Scenes store positions as numbers, so a cast can yield one without a name: 7 matches no case and
// comes out as "?".
const char* toString(AdPosition p) {
    switch (p) {
        case AdPosition::Top:
            return "Top";
        case AdPosition::Bottom:
            return "Bottom";
        case AdPosition::TopLeft:
            return "TopLeft";
        case AdPosition::TopRight:
            return "TopRight";
        case AdPosition::BottomLeft:
            return "BottomLeft";
        case AdPosition::BottomRight:
            return "BottomRight";
        case AdPosition::Center:
            return "Center";
    }
    return "?";
}

const char* toString(AppState s) {
    return s == AppState::Background ? "Background" : "Foreground";
}

// {3, "No fill."} becomes "Code: 3, Message: No fill."; the consent version below gives "3: No
// fill." for the same fields.
std::string AdError::toString() const {
    return fmt::format("Code: {}, Message: {}", code, message);
}
std::string ConsentError::toString() const {
    return fmt::format("{}: {}", code, message);
}

const char* toString(ConsentStatus s) {
    switch (s) {
        case ConsentStatus::Unknown:
            return "Unknown";
        case ConsentStatus::NotRequired:
            return "NotRequired";
        case ConsentStatus::Required:
            return "Required";
        case ConsentStatus::Obtained:
            return "Obtained";
    }
    return "?";
}

const char* toString(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "?";
}

const char* toString(LastFetchStatus s) {
    switch (s) {
        case LastFetchStatus::Success:
            return "Success";
        case LastFetchStatus::Failure:
            return "Failure";
        case LastFetchStatus::Pending:
            return "Pending";
    }
    return "?";
}

int64_t ConfigValue::longValue() const {
    std::string_view s = raw_;
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    if (s.empty()) return 0;
    int64_t v = 0;
    // Integers are tried first because a double would round large ones: 9007199254740993 would
    // come back as 9007199254740992.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be consumed: "12.7" stops at the dot, so it goes on to the double path
    // and is cut to 12.
    if (ec == std::errc() && p == s.data() + s.size()) return v;
    double d = 0;
    if (!parseDouble(s, d) || !std::isfinite(d)) return 0;
    constexpr double lim = 9.2233720368547748e18;
    // Casting a double outside the int64_t range is undefined behaviour. "9223372036854775808"
    // overflows from_chars, parses as 2^63 and gives 0 here.
    if (d >= lim || d <= -lim) return 0;
    return static_cast<int64_t>(std::trunc(d));
}

}  // namespace pf::sdk
