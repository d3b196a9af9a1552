#pragma once
// The advertising network as the game sees it. A phone build implements these interfaces
// over the vendor SDK; desktop and tests use TestAdsNetwork.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/object/Event.h"

namespace pf::sdk {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
const char* toString(AdFormat f);

// Screen anchor of a banner view; the numbers are what scenes store.
enum class AdPosition : int32_t {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};
const char* toString(AdPosition p);

struct AdSize {
    int width = 320;  // density-independent pixels
    int height = 50;
    bool adaptive = false;
    static AdSize banner() { return {320, 50, false}; }
    static AdSize mediumRectangle() { return {300, 250, false}; }
    // Full width of the screen in its current orientation; the height is the network's choice.
    static AdSize fullWidthAdaptive() { return {-1, 60, true}; }
    bool operator==(const AdSize&) const = default;
};

struct AdRequest {
    std::vector<std::pair<std::string, std::string>> extras;  // in insertion order
    std::vector<std::string> keywords;
    void addExtra(std::string key, std::string value) {
        extras.emplace_back(std::move(key), std::move(value));
    }
    void addKeyword(std::string k) { keywords.push_back(std::move(k)); }
    const std::string* extra(const std::string& key) const {
        for (auto& [k, v] : extras)
            if (k == key) return &v;
        return nullptr;
    }
};

struct AdError {
    int code = 0;
    std::string message;
    std::string toString() const;
};

struct AdValue {
    int64_t value = 0;  // micros of the currency
    std::string currencyCode;
};

struct Reward {
    std::string type;
    double amount = 0;
};

enum class AppState { Background, Foreground };
const char* toString(AppState s);

enum class AdapterState { NotReady = 0, Ready = 1 };
struct InitializationStatus {
    // Adapter names and states, in the network's order.
    std::vector<std::pair<std::string, AdapterState>> adapters;
};

// A loaded interstitial, rewarded, rewarded interstitial or app-open advertisement.
// Notifications fire on the game's main thread.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    virtual AdFormat format() const = 0;
    virtual bool canShowAd() const = 0;
    // Non-rewarded formats.
    virtual void show() = 0;
    // Rewarded formats: onReward runs when the player has earned the reward.
    virtual void show(std::function<void(const Reward&)> onReward) = 0;
    virtual void destroy() = 0;
    virtual std::string responseInfo() const = 0;

    Event<FullScreenAd, const AdValue&> onAdPaid;
    Event<FullScreenAd> onAdImpressionRecorded;
    Event<FullScreenAd> onAdClicked;
    Event<FullScreenAd> onAdFullScreenContentOpened;
    Event<FullScreenAd> onAdFullScreenContentClosed;
    Event<FullScreenAd, const AdError&> onAdFullScreenContentFailed;

protected:
    // The events are the ad's own: an implementation raises them through this.
    template <class... A, class... V>
    static void raiseEvent(Event<FullScreenAd, A...>& event, V&&... values) {
        event.raise(std::forward<V>(values)...);
    }
};

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void setPosition(AdPosition p) = 0;
    virtual void destroy() = 0;
    // Empty until an ad has loaded.
    virtual std::string responseInfo() const = 0;
    // How the view names itself in log lines.
    virtual std::string toString() const = 0;

    Event<BannerView> onBannerAdLoaded;
    Event<BannerView, const AdError&> onBannerAdLoadFailed;
    Event<BannerView, const AdValue&> onAdPaid;
    Event<BannerView> onAdImpressionRecorded;
    Event<BannerView> onAdClicked;
    Event<BannerView> onAdFullScreenContentOpened;
    Event<BannerView> onAdFullScreenContentClosed;

protected:
    // The events are the view's own: an implementation raises them through this.
    template <class... A, class... V>
    static void raiseEvent(Event<BannerView, A...>& event, V&&... values) {
        event.raise(std::forward<V>(values)...);
    }
};

// Completion of a full-screen load: an ad, or an error. A misbehaving network may deliver
// neither, and callers must cope with that.
using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;

class AdsNetwork {
public:
    virtual ~AdsNetwork() = default;
    virtual void initialize(std::function<void(const InitializationStatus&)> onDone) = 0;
    // format: Interstitial, Rewarded, RewardedInterstitial or AppOpen.
    virtual void load(AdFormat format, const std::string& adUnitId, const AdRequest& request,
                      LoadCallback onDone) = 0;
    virtual std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                                     AdPosition position) = 0;

    // Background / foreground notifications; the app feeds them through notifyAppState.
    EventSink<AppState>& appStateChanged() { return appState_; }
    void notifyAppState(AppState s) { appState_.raise(s); }

private:
    Event<AdsNetwork, AppState> appState_;
};

}  // namespace pf::sdk
