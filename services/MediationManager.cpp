/*
 * Requests, shows and reloads the game's advertisements: three collapsible banners, an adaptive
 * banner, an interstitial, two rewarded formats and three app open slots. awake claims the single
 * instance and fills in the ad unit identifiers, which start needs for its first requests. Most
 * full-screen ads pass through loadFullScreen, are stored in their slot and get handlers that
 * request a replacement on close. The rewarded formats share one pending action, the app open
 * slots share one cover panel and one expiry time, and isMaxBannerShow tells the banner code
 * whether the adaptive banner is up.
 */
#include "services/MediationManager.h"

#include <fmt/format.h>
#include <utility>

#include "platform/clock/WallClockService.h"
#include "platform/object/World.h"
#include "platform/sdk/Sdk.h"
#include "services/ServiceGuard.h"

namespace game {

using pf::sdk::AdError;
using pf::sdk::AdFormat;
using pf::sdk::AdRequest;
using pf::sdk::AdValue;

pf::Ref<MediationManager> MediationManager::instance;

// Texts of one full-screen slot's load cycle and notifications.
struct FullScreenSlotTexts {
    // Logged only when the slot really held an ad.
    const char* destroy;
    const char* loading;
    // A prefix: the error text is appended directly, so the string has to end with its own
    // separator.
    const char* loadFailed;
    const char* unexpected;
    const char* loaded;
    // A format pattern, not plain text: {0} receives the value and {1} the currency code.
    const char* paid;
    const char* impression;
    const char* clicked;
    const char* opened;
    const char* failedToOpen;
    const char* closed;
};

namespace {

// The initialisers are positional and must follow the field order of FullScreenSlotTexts. Handlers
// keep references to these tables, so they need static storage.
constexpr FullScreenSlotTexts kInterstitial{
    "Destroying interstitial ad.",
    "Loading interstitial ad.",
    "Interstitial ad failed to load an ad with error : ",
    "Unexpected error: Interstitial load event fired with null ad and null error.",
    "Interstitial ad loaded with response : ",
    "Interstitial ad paid {0} {1}.",
    "Interstitial ad recorded an impression.",
    "Interstitial ad was clicked.",
    "Interstitial ad full screen content opened.",
    "Interstitial ad failed to open full screen content with error : ",
    "Interstitial ad full screen content closed."};

constexpr FullScreenSlotTexts kRewarded{
    "Destroying rewarded ad.",
    "Loading rewarded ad.",
    "Rewarded ad failed to load an ad with error : ",
    "Unexpected error: Rewarded load event fired with null ad and null error.",
    "Rewarded ad loaded with response : ",
    "Rewarded ad paid {0} {1}.",
    "Rewarded ad recorded an impression.",
    "Rewarded ad was clicked.",
    "Rewarded ad full screen content opened.",
    "Rewarded ad failed to open full screen content with error : ",
    "Rewarded ad full screen content closed."};

constexpr FullScreenSlotTexts kAppOpen{
    "Destroying app open ad.",
    "Loading app open ad 1.",
    "App open ad failed to load an ad with error : ",
    "Unexpected error: App open ad load event fired with  null ad and null error.",
    "App open ad loaded with response : ",
    "App open ad paid {0} {1}.",
    "App open ad recorded an impression.",
    "App open ad was clicked.",
    "App open ad full screen content opened.",
    "App open ad failed to open full screen content with error : ",
    "App open ad full screen content closed."};

std::string paidText(const char* pattern, const AdValue& v) {
    // The pattern is not known at compile time, so fmt checks it only when it is used, and a
    // malformed one throws there. A value printed as 5 with the code USD turns "Rewarded ad paid
    // {0} {1}." into "Rewarded ad paid 5 USD."
    return fmt::format(fmt::runtime(pattern), v.value, v.currencyCode);
}

// Empties a full-screen slot and destroys what it held, logging `text` first when given.
void destroySlot(pf::Log& log, MediationManager::FullScreenAd& held, const char* text) {
    // An empty slot is a quiet no-op, so callers may destroy without checking first.
    if (!held) return;
    if (text) log.info(text);
    // Moved out before destroy(), so a handler that runs during the call sees an empty slot and
    // cannot destroy the same ad again.
    auto ad = std::move(held);
    held.reset();
    ad->destroy();
}

void setActive(const pf::Ref<pf::Object>& panel, bool on) {
    // The cover panel is optional: without one, the app open flow runs the same but uncovered.
    if (panel) panel->setActive(on);
}

}  // namespace

pf::sdk::AdsNetwork* MediationManager::ads() {
    return &pf::sdk::Sdk::of(world()).ads();
}

void MediationManager::awake() {
    if (instance) return;  // a second manager stays unregistered and inert
    instance = this;
    // start and onDestroy test this flag, which keeps a duplicate from requesting ads or touching
    // the subscription.
    registered_ = true;
    // Only a manager on a root object is marked to survive scene changes here; one placed under a
    // parent gets no such mark.
    if (!gameObject().parent()) world().dontDestroyOnLoad(gameObject());
    const auto& ids = pf::sdk::Sdk::of(world()).settings().ads;
    // An identifier already set on the component wins over the configured one: a field holding "a"
    // stays "a" when the settings say "b", and only an empty field takes "b".
    auto fill = [](std::string& field, const std::string& configured) {
        if (field.empty()) field = configured;
    };
    fill(CollapsibleBannerAdUnitId_1, ids.collapsibleBanner1);
    fill(CollapsibleBannerAdUnitId_2, ids.collapsibleBanner2);
    fill(CollapsibleBannerAdUnitId_3, ids.collapsibleBanner3);
    fill(_AdoptiveBannerAdUnitId, ids.adaptiveBanner);
    fill(_InterstitialAdUnitId, ids.interstitial);
    fill(_RewardedAdUnitId, ids.rewarded);
    fill(_AppOpenAdUnitId_1, ids.appOpen1);
    fill(_AppOpenAdUnitId_2, ids.appOpen2);
    fill(_AppOpenAdUnitId_3, ids.appOpen3);
    fill(_RewardedInterstitialadUnitId, ids.rewardedInterstitial);
    fill(RewardedInterstitialKeyword, ids.rewardedInterstitialKeyword);
}

void MediationManager::start() {
    // Identifiers are filled only for the registered manager, so a duplicate must not get as far
    // as the requests.
    if (!registered_) return;
    RequestCollapsibleBannerView_1();
    RequestCollapsibleBannerView_2();
    RequestCollapsibleBannerView_3();
    RequestInterstitialAd();
    RequestAppOpenAd_1();
    RequestAppOpenAd_2();
    RequestAppOpenAd_3();
    guarded(world().log(), "App state subscription", [&] {
        // The token is kept so that onDestroy can cancel exactly this subscription.
        appStateToken_ =
            ads()->appStateChanged().subscribe(life(), [this](pf::sdk::AppState s) { OnAppStateChanged(s); });
    });
    RequestRewardedAd();
    LoadRewardedInterstitialAd();
}

void MediationManager::onDestroy() {
    // A zero token means there is no subscription to cancel, either because none was made or
    // because it was already cancelled.
    if (!registered_ || !appStateToken_) return;
    guarded(world().log(), "App state subscription",
            [&] { ads()->appStateChanged().unsubscribe(appStateToken_); });
    appStateToken_ = 0;
}

// ---- full-screen formats ---------------------------------------------------------------------

// Load failures are logged with the slot's texts under `where`; a loaded ad is logged and handed
// to `keep`, unless this manager is gone by then.
void MediationManager::loadFullScreen(AdFormat format, const std::string& unit, const char* where,
                                      const FullScreenSlotTexts& t,
                                      std::function<void(MediationManager&, const FullScreenAd&)> keep) {
    // Loading can finish after a scene change or shutdown, so the callback holds a Ref and gives
    // up if the manager has gone.
    pf::Ref<MediationManager> self(this);
    // The callback captures `where` as a bare pointer and `t` by reference, and may run after this
    // method has returned. Callers must therefore pass a string literal and one of the static text
    // tables, never temporaries.
    ads()->load(format, unit, AdRequest{},
                [self, where, &t, keep = std::move(keep)](FullScreenAd ad, std::optional<AdError> error) {
                    if (!self) return;
                    auto& log = self->world().log();
                    guarded(log, where, [&] {
                        // The error is tested before the ad, so a result carrying both counts as a
                        // failure and nothing is stored.
                        if (error) return log.error(t.loadFailed + error->toString());
                        if (!ad) return log.error(t.unexpected);
                        log.info(t.loaded + ad->responseInfo());
                        // The manager is passed in as an argument, so the callers' lambdas need
                        // not capture `this` and run only after the check above.
                        keep(*self, ad);
                    });
                });
}

// Subscribes the three notifications that only produce a log line. Opened, failed and closed are
// left to the callers, because what they do differs between formats. The text table is captured by
// reference and must outlive the ad.
void MediationManager::logNotifications(const FullScreenAd& ad, const FullScreenSlotTexts& t) {
    auto& log = world().log();
    ad->onAdPaid.subscribe(life(), [&log, &t](const AdValue& v) { log.info(paidText(t.paid, v)); });
    ad->onAdImpressionRecorded.subscribe(life(), [&log, &t] { log.info(t.impression); });
    ad->onAdClicked.subscribe(life(), [&log, &t] { log.info(t.clicked); });
}

// ---- interstitial ----------------------------------------------------------------------------

void MediationManager::RequestInterstitialAd() {
    auto& log = world().log();
    guarded(log, "RequestInterstitialAd", [&] {
        // The old ad goes before the new load starts, so the slot stays empty until the load
        // succeeds, and ShowInteresAd reports "not ready" in between.
        if (_interstitialAd) DestroyInterstitialAd();
        log.info(kInterstitial.loading);
        loadFullScreen(AdFormat::Interstitial, _InterstitialAdUnitId, "Interstitial load", kInterstitial,
                       [](MediationManager& m, const FullScreenAd& ad) {
                           // The slot is filled first and the handlers follow, so an ad is already
                           // in place when its close handler asks for a replacement.
                           m._interstitialAd = ad;
                           m.RegisterEventHandlers(ad);
                       });
    });
}

void MediationManager::DestroyInterstitialAd() {
    auto& log = world().log();
    guarded(log, "DestroyInterstitialAd", [&] { destroySlot(log, _interstitialAd, kInterstitial.destroy); });
}

void MediationManager::ShowInteresAd() {
    auto& log = world().log();
    guarded(log, "ShowInteresAd", [&] {
        if (_interstitialAd && _interstitialAd->canShowAd()) {
            log.info("Showing interstitial ad.");
            // Closing the ad leads to RequestInterstitialAd, which empties the slot; the local
            // copy keeps the ad alive until show() returns.
            auto ad = _interstitialAd;
            ad->show();
        } else {
            log.error("Interstitial ad is not ready yet.");
            // Nothing is shown this time. The request replaces a held ad that cannot be shown, or
            // fills an empty slot, for a later call.
            RequestInterstitialAd();
        }
    });
}

void MediationManager::LogResponseInterInfoInter() {
    guarded(world().log(), "LogResponseInterInfoInter", [&] {
        if (_interstitialAd) world().log().info(_interstitialAd->responseInfo());
    });
}

// Shared by the interstitial and the rewarded ad; the ad's format picks the texts and the
// reload on close.
void MediationManager::RegisterEventHandlers(const FullScreenAd& ad) {
    // The format is read once here and captured by value, so the close handler does not need to
    // hold the ad.
    const bool rewarded = ad->format() == AdFormat::Rewarded;
    const FullScreenSlotTexts& t = rewarded ? kRewarded : kInterstitial;
    auto& log = world().log();
    logNotifications(ad, t);
    ad->onAdFullScreenContentOpened.subscribe(life(), [&log, &t] { log.info(t.opened); });
    ad->onAdFullScreenContentFailed.subscribe(
        life(), [&log, &t](const AdError& e) { log.error(t.failedToOpen + e.toString()); });
    // The closed ad is still in its slot at this point; the request made here destroys it and
    // starts loading the next one.
    ad->onAdFullScreenContentClosed.subscribe(life(), [this, rewarded, &log, &t] {
        if (rewarded) {
            // For this format the request precedes the log line, so "Loading rewarded ad." is
            // logged before the closed message; the interstitial branch logs in the opposite
            // order.
            RequestRewardedAd();
            log.info(t.closed);
        } else {
            log.info(t.closed);
            RequestInterstitialAd();
        }
    });
}

// ---- rewarded --------------------------------------------------------------------------------

void MediationManager::RequestRewardedAd() {
    // Follows the same cycle as the interstitial. It is called at start-up, when a rewarded ad
    // closes, and when ShowRewardedAd finds nothing it can show.
    auto& log = world().log();
    guarded(log, "RequestRewardedAd", [&] {
        if (_rewardedAd) DestroyRewardedAd();
        log.info(kRewarded.loading);
        loadFullScreen(AdFormat::Rewarded, _RewardedAdUnitId, "Rewarded load", kRewarded,
                       [](MediationManager& m, const FullScreenAd& ad) {
                           m._rewardedAd = ad;
                           m.RegisterEventHandlers(ad);
                       });
    });
}

void MediationManager::DestroyRewardedAd() {
    auto& log = world().log();
    guarded(log, "DestroyRewardedAd", [&] { destroySlot(log, _rewardedAd, kRewarded.destroy); });
}

void MediationManager::LogResponseInfoRewarded() {
    guarded(world().log(), "LogResponseInfoRewarded", [&] {
        if (_rewardedAd) world().log().info(_rewardedAd->responseInfo());
    });
}

// Shows either rewarded format and, once the reward is earned, leads to AllRewardedAds_Success.
// The action to run is not a parameter: the caller must have stored it in `action` before calling.
void MediationManager::showRewardedWithCallback(const FullScreenAd& ad) {
    pf::Ref<MediationManager> self(this);
    // The reward callback reaches the queue through this plain pointer, so it need not touch the
    // manager on a foreign thread; `self` is tested only in the job posted to the main thread.
    pf::World* w = &world();
    // The argument usually refers to the slot itself, which can be emptied while the ad is up, so
    // a copy holds the ad for the call.
    auto keep = ad;
    keep->show([self, w](const pf::sdk::Reward&) {
        // The network may report from its own thread: only the queue is touched here, and the
        // main thread then waits the delay before the action.
        w->mainThread().post(nullptr, [self] {
            // The manager may have been destroyed between the reward and this job, in which case
            // the action is dropped.
            if (self)
                self->invoke(
                    0.15, [m = self.get()] { m->AllRewardedAds_Success(); }, pf::TimeKind::Real);
        });
    });
}

// Tries the rewarded ad first, then the rewarded interstitial, and otherwise only requests a new
// rewarded ad for a later attempt. The new action replaces one stored earlier that has not yet
// run.
void MediationManager::ShowRewardedAd(std::function<void()> action_) {
    guarded(world().log(), "ShowRewardedAd", [&] {
        action = std::move(action_);
        if (_rewardedAd && _rewardedAd->canShowAd()) {
            showRewardedWithCallback(_rewardedAd);
            return;
        }
        if (_rewardedInterstitialAd && _rewardedInterstitialAd->canShowAd()) {
            // Passes a copy, because the called method assigns its parameter back to this same
            // field.
            ShowRewardedInterstitialAd(action);
            return;
        }
        RequestRewardedAd();
    });
}

void MediationManager::AllRewardedAds_Success() {
    // Taken before it runs, so an action that asks for the next rewarded ad keeps that request.
    auto pending = std::move(action);
    // A moved-from std::function has an unspecified value, so it is cleared explicitly; otherwise
    // a second reward could run the same action again.
    action = nullptr;
    // The action gets a guard of its own under a separate name, and an empty one is skipped, since
    // calling an empty std::function throws.
    if (pending) guarded(world().log(), "Reward action", pending);
}

// ---- rewarded interstitial -------------------------------------------------------------------

void MediationManager::LoadRewardedInterstitialAd() {
    // Does not go through loadFullScreen, because this request carries a keyword and the format
    // has its own messages.
    auto& log = world().log();
    guarded(log, "LoadRewardedInterstitialAd", [&] {
        // With no text given, the previous ad is destroyed without a log line.
        destroySlot(log, _rewardedInterstitialAd, nullptr);
        log.info("Loading the rewarded interstitial ad.");
        AdRequest request;
        request.addKeyword(RewardedInterstitialKeyword);
        pf::Ref<MediationManager> self(this);
        ads()->load(
            AdFormat::RewardedInterstitial, _RewardedInterstitialadUnitId, request,
            [self](FullScreenAd ad, std::optional<AdError> error) {
                if (!self) return;
                auto& log = self->world().log();
                guarded(log, "Rewarded interstitial load", [&] {
                    // A missing ad and a reported error are both failures; with no error object,
                    // the message simply ends after the colon.
                    if (!ad || error)
                        return log.error("rewarded interstitial ad failed to load an ad with error : " +
                                         (error ? error->toString() : std::string()));
                    log.info("Rewarded interstitial ad loaded with response : " + ad->responseInfo());
                    self->_rewardedInterstitialAd = ad;
                });
            });
    });
}

void MediationManager::ShowRewardedInterstitialAd(std::function<void()> action_) {
    guarded(world().log(), "ShowRewardedInterstitialAd", [&] {
        // Stored before showing, since the reward path later reads the action from this field. If
        // the ad cannot be shown, nothing else happens.
        action = std::move(action_);
        if (_rewardedInterstitialAd && _rewardedInterstitialAd->canShowAd())
            showRewardedWithCallback(_rewardedInterstitialAd);
    });
}

// ---- app open --------------------------------------------------------------------------------

void MediationManager::requestAppOpen(int slot) {
    // Handles all three app open slots: 1 and 2 select their own fields, and any other number
    // selects the third. The old ad is destroyed before the load, so the slot is empty until the
    // load succeeds.
    auto& log = world().log();
    // A reference to the manager's field, so that destroySlot empties the slot itself and not a
    // copy.
    FullScreenAd& held = slot == 1 ? _appOpenAd_1 : slot == 2 ? _appOpenAd_2 : _appOpenAd_3;
    const std::string& unit = slot == 1   ? _AppOpenAdUnitId_1
                              : slot == 2 ? _AppOpenAdUnitId_2
                                          : _AppOpenAdUnitId_3;
    destroySlot(log, held, kAppOpen.destroy);
    log.info(slot == 1   ? "Loading app open ad 1."
             : slot == 2 ? "Loading app open ad 2."
                         : "Loading app open ad.");
    loadFullScreen(AdFormat::AppOpen, unit, "App open load", kAppOpen,
                   [slot](MediationManager& m, const FullScreenAd& ad) {
                       (slot == 1 ? m._appOpenAd_1 : slot == 2 ? m._appOpenAd_2 : m._appOpenAd_3) = ad;
                       // One deadline serves all three slots: each successful load, whichever slot
                       // it fills, moves it to the current time plus TIMEOUT.
                       m._expireTime = pf::addSeconds(pf::WallClockService::of(m.world()).now(), m.TIMEOUT.count());
                       if (slot == 1)
                           m.RegisterEventHandlers_1(ad);
                       else if (slot == 2)
                           m.RegisterEventHandlers_2(ad);
                       else
                           m.RegisterEventHandlers_3(ad);
                   });
}

// The three numbered requests are also passed as member pointers to registerAppOpenHandlers for
// the reload on close, so they must keep a signature without parameters.
void MediationManager::RequestAppOpenAd_1() {
    guarded(world().log(), "RequestAppOpenAd_1", [&] { requestAppOpen(1); });
}
void MediationManager::RequestAppOpenAd_2() {
    guarded(world().log(), "RequestAppOpenAd_2", [&] { requestAppOpen(2); });
}
void MediationManager::RequestAppOpenAd_3() {
    guarded(world().log(), "RequestAppOpenAd_3", [&] { requestAppOpen(3); });
}

// Empties the first app open slot without requesting another ad; the two methods below do the same
// for slots 2 and 3.
void MediationManager::DestroyAd() {
    guarded(world().log(), "DestroyAd", [&] { destroySlot(world().log(), _appOpenAd_1, kAppOpen.destroy); });
}
void MediationManager::DestroyAd_2() {
    guarded(world().log(), "DestroyAd_2",
            [&] { destroySlot(world().log(), _appOpenAd_2, kAppOpen.destroy); });
}
void MediationManager::DestroyAd_3() {
    guarded(world().log(), "DestroyAd_3",
            [&] { destroySlot(world().log(), _appOpenAd_3, kAppOpen.destroy); });
}

void MediationManager::LogResponseInfoa() {
    guarded(world().log(), "LogResponseInfoa", [&] {
        if (_appOpenAd_1) world().log().info(_appOpenAd_1->responseInfo());
    });
}

// The three app open slots differ only in when the cover comes down (on open for slot 2, on
// close for the others) and in the slot that reloads on close.
void MediationManager::registerAppOpenHandlers(const FullScreenAd& ad, bool coverDownOnOpen,
                                               void (MediationManager::*reload)()) {
    auto& log = world().log();
    logNotifications(ad, kAppOpen);
    ad->onAdFullScreenContentOpened.subscribe(life(), [this, &log, coverDownOnOpen] {
        log.info(kAppOpen.opened);
        if (coverDownOnOpen) setActive(AppOpenPanel, false);
    });
    // A failure to open does not lead to the closed handler's work here, so the cover has to be
    // lowered in this handler as well.
    ad->onAdFullScreenContentFailed.subscribe(life(), [this, &log](const AdError& e) {
        log.error(kAppOpen.failedToOpen + e.toString());
        setActive(AppOpenPanel, false);  // the cover must not outlive an ad that never came up
    });
    // The cover comes down before the reload, and the reload destroys the ad that has just closed,
    // since its slot still holds it.
    ad->onAdFullScreenContentClosed.subscribe(life(), [this, &log, coverDownOnOpen, reload] {
        log.info(kAppOpen.closed);
        if (!coverDownOnOpen) setActive(AppOpenPanel, false);
        (this->*reload)();
    });
}

void MediationManager::RegisterEventHandlers_1(const FullScreenAd& ad) {
    registerAppOpenHandlers(ad, false, &MediationManager::RequestAppOpenAd_1);
}
void MediationManager::RegisterEventHandlers_2(const FullScreenAd& ad) {
    // Passing true lowers the cover as soon as the ad opens; slots 1 and 3 pass false and keep it
    // up until the ad closes.
    registerAppOpenHandlers(ad, true, &MediationManager::RequestAppOpenAd_2);
}
void MediationManager::RegisterEventHandlers_3(const FullScreenAd& ad) {
    registerAppOpenHandlers(ad, false, &MediationManager::RequestAppOpenAd_3);
}

void MediationManager::OnAppStateChanged(pf::sdk::AppState state) {
    guarded(world().log(), "OnAppStateChanged", [&] {
        world().log().info(std::string("App State changed to : ") + pf::sdk::toString(state));
        // Only a return to the foreground tries to show an ad; other states are just logged.
        if (state == pf::sdk::AppState::Foreground) ShowAd();
    });
}

void MediationManager::ShowAd() {
    auto& log = world().log();
    guarded(log, "ShowAd", [&] {
        // The comparison is strict, so at the exact expiry time the ads already count as expired.
        const bool inTime = pf::WallClockService::of(world()).now() < _expireTime;
        int chosen = 0;
        if (inTime) {
            // The lowest-numbered slot that can show wins: with slot 1 empty and slots 2 and 3
            // ready, slot 2 is chosen.
            if (_appOpenAd_1 && _appOpenAd_1->canShowAd())
                chosen = 1;
            else if (_appOpenAd_2 && _appOpenAd_2->canShowAd())
                chosen = 2;
            else if (_appOpenAd_3 && _appOpenAd_3->canShowAd())
                chosen = 3;
        }
        // Zero covers both an expired deadline and the lack of a showable ad. Leaving here matters
        // because the cover has not been raised yet, and no ad would come to lower it.
        if (!chosen) {
            log.error("App open ad is not ready yet.");
            return;
        }
        log.info("Showing app open ad.");
        // The cover goes up a second before the ad, and from here on each path has to lower it:
        // the ad's opened, failed or closed handler, or the empty-slot branch below.
        setActive(AppOpenPanel, true);
        invoke(
            1.0,
            [this, chosen] {
                // The delayed call runs after the outer guard has returned, so it is guarded
                // again.
                guarded(world().log(), "ShowAd", [&] {
                    // The slot is read again rather than captured, because a reload or destroy
                    // during the delay can replace or empty it. The copy also keeps the ad alive
                    // while it is being shown.
                    FullScreenAd ad = chosen == 1 ? _appOpenAd_1 : chosen == 2 ? _appOpenAd_2 : _appOpenAd_3;
                    if (ad)
                        ad->show();
                    else
                        setActive(AppOpenPanel,
                                  false);  // the slot was emptied meanwhile: nothing will close the cover
                });
            },
            pf::TimeKind::Real);
    });
}

// ---- adaptive banner -------------------------------------------------------------------------

void MediationManager::CreateBannerView() {
    auto& log = world().log();
    guarded(log, "CreateBannerView", [&] {
        log.info("Creating banner view.");
        // Only one adaptive view is held at a time, so the previous one is destroyed before its
        // field is overwritten.
        if (_bannerView) DestroyBannerAd();
        _bannerView = ads()->createBanner(_AdoptiveBannerAdUnitId, pf::sdk::AdSize::fullWidthAdaptive(),
                                          pf::sdk::AdPosition::Bottom);
        // Subscribed before any load starts, so that the result of the first load is logged too.
        // The view has to be in its field already, because ListenToAdEvents reads it from there.
        ListenToAdEvents();
        log.info("Banner view created.");
    });
}

void MediationManager::RequestBannerView() {
    auto& log = world().log();
    guarded(log, "RequestBannerView", [&] {
        // An existing view is reused and merely loaded again, which keeps its subscriptions.
        if (!_bannerView) CreateBannerView();
        AdRequest request;
        log.info("Loading banner ad.");
        // Tested again because creation runs under a guard of its own and may have left the field
        // empty.
        if (_bannerView) _bannerView->loadAd(request);
    });
}

void MediationManager::ShowBannerAd() {
    guarded(world().log(), "ShowBannerAd", [&] {
        // Without a view the flag stays untouched, so it is not raised for a banner that was never
        // shown. This also applies when a collapsible slot falls back to this method.
        if (!_bannerView) return;
        isMaxBannerShow = true;
        world().log().info("Showing banner view.");
        _bannerView->show();
    });
}

void MediationManager::HideBannerAd() {
    guarded(world().log(), "HideBannerAd", [&] {
        if (!_bannerView) return;
        // HideBanners and Common_HideBanners read this flag to decide whether the adaptive banner
        // needs hiding.
        isMaxBannerShow = false;
        world().log().info("Hiding banner view.");
        _bannerView->hide();
    });
}

void MediationManager::DestroyBannerAd() {
    guarded(world().log(), "DestroyBannerAd", [&] {
        if (!_bannerView) return;
        world().log().info("Destroying banner view.");
        // The field is emptied before the view is destroyed, as destroySlot does for full-screen
        // ads. isMaxBannerShow is not changed here.
        auto v = std::move(_bannerView);
        _bannerView.reset();
        v->destroy();
    });
}

void MediationManager::LogResponseInfo() {
    guarded(world().log(), "LogResponseInfo", [&] {
        if (_bannerView) world().log().info(_bannerView->responseInfo());
    });
}

void MediationManager::ListenToAdEvents() {
    if (!_bannerView) return;
    auto& log = world().log();
    // The loaded handler is stored in the view itself, so it holds the view weakly to avoid a
    // cycle that would never be freed.
    std::weak_ptr<pf::sdk::BannerView> weak = _bannerView;
    _bannerView->onBannerAdLoaded.subscribe(life(), [&log, weak] {
        if (auto v = weak.lock()) log.info("Banner view loaded an ad with response : " + v->responseInfo());
    });
    _bannerView->onBannerAdLoadFailed.subscribe(life(), [&log](const AdError& e) {
        log.error("Banner view failed to load an ad with error : " + e.toString());
    });
    _bannerView->onAdPaid.subscribe(
        life(), [&log](const AdValue& v) { log.info(paidText("Banner view paid {0} {1}.", v)); });
    _bannerView->onAdImpressionRecorded.subscribe(
        life(), [&log] { log.info("Banner view recorded an impression."); });
    _bannerView->onAdClicked.subscribe(life(), [&log] { log.info("Banner view was clicked."); });
    _bannerView->onAdFullScreenContentOpened.subscribe(
        life(), [&log] { log.info("Banner view full screen content opened."); });
    _bannerView->onAdFullScreenContentClosed.subscribe(
        life(), [&log] { log.info("Banner view full screen content closed."); });
}

// ---------------------------------------------------------------------------------------------
// Collapsible banners: the numbered operations forward to their slot (Collapsible_Banner_Slot).

template <class F>
void MediationManager::guard(const char* where, F&& fn) {
    // This template is defined in a source file, so only code in this file can instantiate it. The
    // callable is forwarded and may capture the caller's locals by reference as long as it is run
    // before the call returns.
    guarded(world().log(), where, std::forward<F>(fn));
}

// Called from start in the order 1, 2, 3, so slot 1 makes its choice to show before the other two
// have views.
void MediationManager::RequestCollapsibleBannerView_1() { guard("RequestCollapsibleBannerView_1", [&] { collapsible_1.Request(); }); }
void MediationManager::RequestCollapsibleBannerView_2() { guard("RequestCollapsibleBannerView_2", [&] { collapsible_2.Request(); }); }
void MediationManager::RequestCollapsibleBannerView_3() { guard("RequestCollapsibleBannerView_3", [&] { collapsible_3.Request(); }); }

// Creating prepares a view and its log handlers but loads no ad, unlike the requests above.
void MediationManager::CreateCollapsibleBannerView_1() { guard("CreateCollapsibleBannerView_1", [&] { collapsible_1.Create(); }); }
void MediationManager::CreateCollapsibleBannerView_2() { guard("CreateCollapsibleBannerView_2", [&] { collapsible_2.Create(); }); }
void MediationManager::CreateCollapsibleBannerView_3() { guard("CreateCollapsibleBannerView_3", [&] { collapsible_3.Create(); }); }

// Shows the view without hiding the other slots or setting a mark; the priority calls further down
// do both.
void MediationManager::ShowCollapsibleBannerAd_1() { guard("ShowCollapsibleBannerAd_1", [&] { collapsible_1.Show(); }); }
void MediationManager::ShowCollapsibleBannerAd_2() { guard("ShowCollapsibleBannerAd_2", [&] { collapsible_2.Show(); }); }
void MediationManager::ShowCollapsibleBannerAd_3() { guard("ShowCollapsibleBannerAd_3", [&] { collapsible_3.Show(); }); }

// Hides the view but keeps its mark, so the slot can still count as shown to the others;
// Common_HideBanners clears the marks.
void MediationManager::HideCollapsibleBannerAd_1() { guard("HideCollapsibleBannerAd_1", [&] { collapsible_1.Hide(); }); }
void MediationManager::HideCollapsibleBannerAd_2() { guard("HideCollapsibleBannerAd_2", [&] { collapsible_2.Hide(); }); }
void MediationManager::HideCollapsibleBannerAd_3() { guard("HideCollapsibleBannerAd_3", [&] { collapsible_3.Hide(); }); }

// Also safe to repeat: an empty slot returns at once, and a later request or create can fill it
// again.
void MediationManager::DestroyCollapsibleBannerAd_1() { guard("DestroyCollapsibleBannerAd_1", [&] { collapsible_1.Destroy(); }); }
void MediationManager::DestroyCollapsibleBannerAd_2() { guard("DestroyCollapsibleBannerAd_2", [&] { collapsible_2.Destroy(); }); }
void MediationManager::DestroyCollapsibleBannerAd_3() { guard("DestroyCollapsibleBannerAd_3", [&] { collapsible_3.Destroy(); }); }

void MediationManager::LogResponseInfoCollapsibleBanner_1() { guard("LogResponseInfoCollapsibleBanner_1", [&] { collapsible_1.LogResponseInfo(); }); }
void MediationManager::LogResponseInfoCollapsibleBanner_2() { guard("LogResponseInfoCollapsibleBanner_2", [&] { collapsible_2.LogResponseInfo(); }); }
void MediationManager::LogResponseInfoCollapsibleBanner_3() { guard("LogResponseInfoCollapsibleBanner_3", [&] { collapsible_3.LogResponseInfo(); }); }

// The calls that keep to one collapsible banner at a time: with slot 1 marked and slot 2 holding a
// view, the call for slot 2 hides slot 1, clears its mark and then shows and marks slot 2.
void MediationManager::ShowCollapibleBannerOnPeriority_1() { guard("ShowCollapibleBannerOnPeriority_1", [&] { collapsible_1.ShowOnPriority(); }); }
void MediationManager::ShowCollapibleBannerOnPeriority_2() { guard("ShowCollapibleBannerOnPeriority_2", [&] { collapsible_2.ShowOnPriority(); }); }
void MediationManager::ShowCollapibleBannerOnPeriority_3() { guard("ShowCollapibleBannerOnPeriority_3", [&] { collapsible_3.ShowOnPriority(); }); }

// Returns before the moved banner exists: the old view is destroyed at once and its replacement is
// requested half a second later, so the slot is empty in between.
void MediationManager::ChangeCollapsibleBannerPosition_1(pf::sdk::AdPosition adPos) { guard("ChangeCollapsibleBannerPosition_1", [&] { collapsible_1.ChangePosition(adPos); }); }
void MediationManager::ChangeCollapsibleBannerPosition_2(pf::sdk::AdPosition adPos) { guard("ChangeCollapsibleBannerPosition_2", [&] { collapsible_2.ChangePosition(adPos); }); }
void MediationManager::ChangeCollapsibleBannerPosition_3(pf::sdk::AdPosition adPos) { guard("ChangeCollapsibleBannerPosition_3", [&] { collapsible_3.ChangePosition(adPos); }); }

// Hides this slot's marked view and the adaptive banner, leaving the other collapsible slots
// alone.
void MediationManager::HideBanners_1() { guard("HideBanners_1", [&] { collapsible_1.HideBanners(); }); }
void MediationManager::HideBanners_2() { guard("HideBanners_2", [&] { collapsible_2.HideBanners(); }); }

void MediationManager::Common_HideBanners() {
    guard("Common_HideBanners", [&] {
        // Slots that are unmarked or empty are skipped, so each log line names a banner that was
        // really marked as shown.
        collapsible_1.HideIfShown();
        collapsible_2.HideIfShown();
        collapsible_3.HideIfShown();
        // Hiding a held banner clears the flag, so a second call in a row does not log it again.
        if (isMaxBannerShow) {
            HideBannerAd();
            world().log().info("Simple_Banner");
        }
    });
}

}  // namespace game
