#pragma once
// The one component through which the game shows advertisements. Callers reach it through
// MediationManager::instance and skip the call when it is empty:
//
//   if (auto m = game::MediationManager::instance) m->ShowRewardedAd([this] { unlockTile(); });
//   if (auto m = game::MediationManager::instance) { m->Common_HideBanners();
//   m->ShowCollapibleBannerOnPeriority_3(); }
//
// The reward action runs at most once, on the main thread, 0.15 s of real time after the player
// has earned it; it never runs when nothing could be shown or the player closed the ad early.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/clock/WallClock.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Ref.h"
#include "platform/sdk/AdsNetwork.h"
#include "services/Collapsible_Banner_Slot.h"

namespace game {

struct FullScreenSlotTexts;  // the log texts of one full-screen slot

class MediationManager : public pf::Component {
public:
    using BannerView = std::shared_ptr<pf::sdk::BannerView>;
    using FullScreenAd = std::shared_ptr<pf::sdk::FullScreenAd>;

    static pf::Ref<MediationManager> instance;

    // Scene-set values. An empty ad unit identifier is filled from the services settings.
    pf::Ref<pf::Object> AppOpenPanel;
    std::function<void()> action;

    pf::sdk::AdPosition collapsibleBannerPos_1 = pf::sdk::AdPosition::Top;
    pf::sdk::AdPosition collapsibleBannerPos_2 = pf::sdk::AdPosition::Top;
    pf::sdk::AdPosition collapsibleBannerPos_3 = pf::sdk::AdPosition::Top;
    std::string CollapsibleBannerAdUnitId_1;
    BannerView CollapsibleBanner_1;
    bool isMaxBannerShow = false;
    bool isCollapsibleShow_1 = false;
    std::string CollapsibleBannerAdUnitId_2;
    BannerView CollapsibleBanner_2;
    bool isCollapsibleShow_2 = false;
    std::string CollapsibleBannerAdUnitId_3;
    BannerView CollapsibleBanner_3;
    bool isCollapsibleShow_3 = false;

    std::string _AdoptiveBannerAdUnitId;
    BannerView _bannerView;
    std::string _InterstitialAdUnitId;
    FullScreenAd _interstitialAd;
    std::string _RewardedAdUnitId;
    FullScreenAd _rewardedAd;
    std::string _AppOpenAdUnitId_1;
    std::string _AppOpenAdUnitId_2;
    std::string _AppOpenAdUnitId_3;
    std::chrono::seconds TIMEOUT = std::chrono::hours(4);
    pf::LocalDateTime _expireTime = pf::kMinDateTime;
    FullScreenAd _appOpenAd_1;
    FullScreenAd _appOpenAd_2;
    FullScreenAd _appOpenAd_3;
    std::string _RewardedInterstitialadUnitId;
    FullScreenAd _rewardedInterstitialAd;
    // Keyword carried by the rewarded interstitial's request; empty: from the settings.
    std::string RewardedInterstitialKeyword;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // Interstitial
    void RequestInterstitialAd();
    void ShowInteresAd();
    void DestroyInterstitialAd();
    void LogResponseInterInfoInter();

    // Rewarded
    void RequestRewardedAd();
    void ShowRewardedAd(std::function<void()> action);
    void DestroyRewardedAd();
    void LogResponseInfoRewarded();
    void AllRewardedAds_Success();

    // Rewarded interstitial
    void LoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd(std::function<void()> action);

    // App open
    void RequestAppOpenAd_1();
    void RequestAppOpenAd_2();
    void RequestAppOpenAd_3();
    void ShowAd();
    void DestroyAd();
    void DestroyAd_2();
    void DestroyAd_3();
    void LogResponseInfoa();

    // Adaptive banner
    void CreateBannerView();
    void RequestBannerView();
    void ShowBannerAd();
    void HideBannerAd();
    void DestroyBannerAd();
    void LogResponseInfo();

    // Collapsible banners (slot 1: home screen, 2: exit dialog, 3: level screen)
    void RequestCollapsibleBannerView_1();
    void RequestCollapsibleBannerView_2();
    void RequestCollapsibleBannerView_3();
    void CreateCollapsibleBannerView_1();
    void CreateCollapsibleBannerView_2();
    void CreateCollapsibleBannerView_3();
    void ChangeCollapsibleBannerPosition_1(pf::sdk::AdPosition adPos);
    void ChangeCollapsibleBannerPosition_2(pf::sdk::AdPosition adPos);
    void ChangeCollapsibleBannerPosition_3(pf::sdk::AdPosition adPos);
    void ShowCollapsibleBannerAd_1();
    void ShowCollapsibleBannerAd_2();
    void ShowCollapsibleBannerAd_3();
    void HideCollapsibleBannerAd_1();
    void HideCollapsibleBannerAd_2();
    void HideCollapsibleBannerAd_3();
    void DestroyCollapsibleBannerAd_1();
    void DestroyCollapsibleBannerAd_2();
    void DestroyCollapsibleBannerAd_3();
    void LogResponseInfoCollapsibleBanner_1();
    void LogResponseInfoCollapsibleBanner_2();
    void LogResponseInfoCollapsibleBanner_3();
    void ShowCollapibleBannerOnPeriority_1();
    void ShowCollapibleBannerOnPeriority_2();
    void ShowCollapibleBannerOnPeriority_3();
    void HideBanners_1();
    void HideBanners_2();
    void Common_HideBanners();

private:
    friend class Collapsible_Banner_Slot;
    // The three collapsible banner slots, each working on its own four fields above.
    Collapsible_Banner_Slot collapsible_1{*this, 1, collapsibleBannerPos_1, CollapsibleBannerAdUnitId_1,
                                          CollapsibleBanner_1, isCollapsibleShow_1};
    Collapsible_Banner_Slot collapsible_2{*this, 2, collapsibleBannerPos_2, CollapsibleBannerAdUnitId_2,
                                          CollapsibleBanner_2, isCollapsibleShow_2};
    Collapsible_Banner_Slot collapsible_3{*this, 3, collapsibleBannerPos_3, CollapsibleBannerAdUnitId_3,
                                          CollapsibleBanner_3, isCollapsibleShow_3};
    // Runs fn; an exception it throws is logged under `where` and goes no further.
    template <class F>
    void guard(const char* where, F&& fn);

    pf::sdk::AdsNetwork* ads();
    void OnAppStateChanged(pf::sdk::AppState state);
    void RegisterEventHandlers(const FullScreenAd& ad);  // interstitial or rewarded, by format
    void RegisterEventHandlers_1(const FullScreenAd& ad);
    void RegisterEventHandlers_2(const FullScreenAd& ad);
    void RegisterEventHandlers_3(const FullScreenAd& ad);
    void ListenToAdEvents();
    void requestAppOpen(int slot);
    void loadFullScreen(pf::sdk::AdFormat format, const std::string& unit, const char* where,
                        const FullScreenSlotTexts& texts,
                        std::function<void(MediationManager&, const FullScreenAd&)> keep);
    // Logs the slot's paid, impression and click notifications.
    void logNotifications(const FullScreenAd& ad, const FullScreenSlotTexts& texts);
    void registerAppOpenHandlers(const FullScreenAd& ad, bool coverDownOnOpen,
                                 void (MediationManager::*reload)());
    void showRewardedWithCallback(const FullScreenAd& ad);

    bool registered_ = false;
    uint64_t appStateToken_ = 0;
};

}  // namespace game
