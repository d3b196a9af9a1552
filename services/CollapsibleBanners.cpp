/*
 * Carries out the operations of the numbered banner slots, whose state lives in the manager rather
 * than here. The manager's methods at the end enter through guarded, and a helper then fetches a
 * bundle of references to that slot's position, unit id, view and shown mark, so its writes land
 * in the manager's own fields. A view must come from Request or Create before showing, hiding or
 * destroying has an effect on the slot. The marks and isMaxBannerShow together tell the shared
 * hide operations which banners to take down.
 */
#include "services/CollapsibleBanners.h"

#include <fmt/format.h>

#include "platform/object/World.h"
#include "platform/sdk/Sdk.h"
#include "services/ServiceGuard.h"

namespace game {

using pf::sdk::AdError;
using pf::sdk::AdRequest;
using pf::sdk::AdValue;

// Binds a slot number to its fields. The bundle is a temporary, but its field members are
// references, so assigning to them changes the manager. Any number other than 1 or 2 gives slot 3.
MediationManager::CollapsibleSlot MediationManager::collapsibleSlot(int n) {
    if (n == 1)
        return {1, collapsibleBannerPos_1, CollapsibleBannerAdUnitId_1, CollapsibleBanner_1,
                isCollapsibleShow_1};
    if (n == 2)
        return {2, collapsibleBannerPos_2, CollapsibleBannerAdUnitId_2, CollapsibleBanner_2,
                isCollapsibleShow_2};
    return {3, collapsibleBannerPos_3, CollapsibleBannerAdUnitId_3, CollapsibleBanner_3, isCollapsibleShow_3};
}

namespace {
std::string viewText(const MediationManager::BannerView& v) {
    return v ? v->toString() : std::string();
}
}  // namespace

std::string CollapsibleBanners::newRequestId(MediationManager& m) {
    auto& rnd = m.world().random();
    unsigned char b[16];
    for (auto& x : b) x = static_cast<unsigned char>(rnd.range(0, 256));
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4: random
    // Sets the top two bits to 10, the standard UUID variant: 0xFF becomes 0xBF. The version line
    // above likewise turns 0xAB into 0x4B.
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    std::string s;
    for (int i = 0; i < 16; ++i) {
        // Dashes go in before bytes 4, 6, 8 and 10; at two digits a byte that gives groups of 8,
        // 4, 4, 4 and 12.
        if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
        s += fmt::format("{:02x}", b[i]);
    }
    return s;
}

// Creates a standard-size banner and loads it at once with the collapsible extra; slot 3 also
// sends a fresh request id. Slot 1 is left unhidden and marked as shown, while slots 2 and 3 are
// hidden until a show call.
void CollapsibleBanners::Request(MediationManager& m, int n) {
    auto& log = m.world().log();
    auto s = m.collapsibleSlot(n);
    if (n == 1) log.info("Requi_1 ");
    s.view = m.ads()->createBanner(s.adUnitId, pf::sdk::AdSize::banner(), s.pos);
    AdRequest request;
    request.addExtra("collapsible", "bottom");
    if (n == 3) request.addExtra("collapsible_request_id", newRequestId(m));
    auto view = s.view;
    view->loadAd(request);
    if (n == 1)
        s.mark = true;
    else
        view->hide();
}

void CollapsibleBanners::Destroy(MediationManager& m, int n) {
    auto s = m.collapsibleSlot(n);
    if (!s.view) return;
    m.world().log().info("Destroying big banner view.");
    // The slot is emptied before destroy runs, so anything that looks at it during the call finds
    // no view. The local pointer keeps the object alive until destroy returns.
    auto v = std::move(s.view);
    s.view.reset();
    v->destroy();
}

void CollapsibleBanners::Show(MediationManager& m, int n) {
    auto& log = m.world().log();
    auto s = m.collapsibleSlot(n);
    log.info("trying Showing big banner view.");
    if (!s.view) return;
    log.info("Showing big banner view.");
    s.view->show();
}

void CollapsibleBanners::Hide(MediationManager& m, int n) {
    auto s = m.collapsibleSlot(n);
    if (!s.view) return;
    m.world().log().info("Hiding big banner view.");
    s.view->hide();
}

void CollapsibleBanners::LogResponseInfo(MediationManager& m, int n) {
    auto s = m.collapsibleSlot(n);
    if (!s.view) return;
    auto info = s.view->responseInfo();
    if (!info.empty()) m.world().log().info(info);
}

// Brings up slot n, or falls back to the adaptive banner when the slot holds no view. With a view
// the slot is marked and isMaxBannerShow cleared; without one the mark is cleared, and
// ShowBannerAd sets isMaxBannerShow if it has a banner to show.
void CollapsibleBanners::ShowOnPriority(MediationManager& m, int n) {
    auto& log = m.world().log();
    auto s = m.collapsibleSlot(n);
    const std::string name = "CollapsibleBanner_" + std::to_string(n);
    if (n != 3) log.info(name + viewText(s.view));
    if (!s.view) {
        s.mark = false;
        log.info(n == 3 ? std::string("Simple Banner :") : name + " else ");
        m.ShowBannerAd();
        return;
    }
    if (n != 3) log.info("show Requedt " + std::to_string(n));
    log.info(name + " inner " + viewText(s.view));
    // The copy keeps the view alive through the calls below even if the slot is emptied meanwhile.
    auto view = s.view;
    view->show();
    if (n == 1) view->setPosition(m.collapsibleBannerPos_1);
    m.isMaxBannerShow = false;
    s.mark = true;
}

// Hides the slots that are both marked and filled, then clears their marks, so a second call in a
// row skips them. With slot 1 marked and slot 2 not, slot 1 is hidden and logged and slot 2 is
// left alone.
void CollapsibleBanners::CommonHide(MediationManager& m) {
    auto& log = m.world().log();
    for (int n = 1; n <= 3; ++n) {
        auto s = m.collapsibleSlot(n);
        if (s.mark && s.view) {
            s.view->hide();
            s.mark = false;
            log.info("Collapsible_Banner_" + std::to_string(n));
        }
    }
    // HideBannerAd clears isMaxBannerShow itself, so there is no flag to reset here.
    if (m.isMaxBannerShow) {
        m.HideBannerAd();
        log.info("Simple_Banner");
    }
}

// Handles one slot plus the adaptive banner. Unlike CommonHide it leaves the slot's mark as it
// was.
void CollapsibleBanners::HideBanners(MediationManager& m, int n) {
    auto s = m.collapsibleSlot(n);
    if (s.mark && s.view) s.view->hide();
    if (m.isMaxBannerShow) m.HideBannerAd();
}

// Moves a slot by replacing its view: the old one is destroyed now, and a new one is requested
// half a second of real time later and then hidden.
void CollapsibleBanners::ChangePosition(MediationManager& m, int n, pf::sdk::AdPosition adPos) {
    Destroy(m, n);
    // Stored before the delay ends, because the delayed Request reads the slot's position to place
    // the new view.
    m.collapsibleSlot(n).pos = adPos;
    m.invoke(
        0.5,
        [&m, n] {
            // The action runs after the caller's guarded has returned, so it needs one of its own.
            guarded(m.world().log(), "ChangeCollapsibleBannerPosition", [&] {
                Request(m, n);
                Hide(m, n);
            });
        },
        pf::TimeKind::Real);
}

// Replaces the slot's view with a medium rectangle and subscribes the log handlers. Unlike
// Request, it loads no ad and does not touch the shown mark.
void CollapsibleBanners::Create(MediationManager& m, int n) {
    auto& log = m.world().log();
    auto s = m.collapsibleSlot(n);
    log.info("Creating big banner view.");
    if (s.view) Destroy(m, n);
    s.view = m.ads()->createBanner(s.adUnitId, pf::sdk::AdSize::mediumRectangle(), s.pos);
    listen(m, n);
    log.info("big Banner view created.");
}

void CollapsibleBanners::listen(MediationManager& m, int n) {
    auto s = m.collapsibleSlot(n);
    if (!s.view) return;
    auto& log = m.world().log();
    auto life = m.life();
    // The handler is stored inside the view, so a strong pointer here would make the view own
    // itself and never be freed.
    std::weak_ptr<pf::sdk::BannerView> weak = s.view;
    s.view->onBannerAdLoaded.subscribe(life, [&log, weak] {
        if (auto v = weak.lock())
            log.info("big Banner view loaded an ad with response : " + v->responseInfo());
    });
    s.view->onBannerAdLoadFailed.subscribe(life, [&log](const AdError& e) {
        log.error("big Banner view failed to load an ad with error : " + e.toString());
    });
    s.view->onAdPaid.subscribe(life, [&log](const AdValue& v) {
        // A value of 5 with currency code USD logs "big Banner view paid 5 USD."
        log.info(fmt::format("big Banner view paid {0} {1}.", v.value, v.currencyCode));
    });
    s.view->onAdImpressionRecorded.subscribe(life,
                                             [&log] { log.info("big Banner view recorded an impression."); });
    s.view->onAdClicked.subscribe(life, [&log] { log.info("big Banner view was clicked."); });
    s.view->onAdFullScreenContentOpened.subscribe(
        life, [&log] { log.info("big Banner view full screen content opened."); });
    s.view->onAdFullScreenContentClosed.subscribe(
        life, [&log] { log.info("big Banner view full screen content closed."); });
}

// ---- the manager's slot operations -----------------------------------------------------------

#define SLOT_OP(Name, Fn, n)                                                      \
    void MediationManager::Name() {                                               \
        guarded(world().log(), #Name, [&] { CollapsibleBanners::Fn(*this, n); }); \
    }

// Each line defines one parameterless manager method that calls the named helper for its slot,
// with the method's own name as the guarded label. This one runs Request(*this, 1) under
// "RequestCollapsibleBannerView_1".
SLOT_OP(RequestCollapsibleBannerView_1, Request, 1)
SLOT_OP(RequestCollapsibleBannerView_2, Request, 2)
SLOT_OP(RequestCollapsibleBannerView_3, Request, 3)
SLOT_OP(CreateCollapsibleBannerView_1, Create, 1)
SLOT_OP(CreateCollapsibleBannerView_2, Create, 2)
SLOT_OP(CreateCollapsibleBannerView_3, Create, 3)
SLOT_OP(ShowCollapsibleBannerAd_1, Show, 1)
SLOT_OP(ShowCollapsibleBannerAd_2, Show, 2)
SLOT_OP(ShowCollapsibleBannerAd_3, Show, 3)
SLOT_OP(HideCollapsibleBannerAd_1, Hide, 1)
SLOT_OP(HideCollapsibleBannerAd_2, Hide, 2)
SLOT_OP(HideCollapsibleBannerAd_3, Hide, 3)
SLOT_OP(DestroyCollapsibleBannerAd_1, Destroy, 1)
SLOT_OP(DestroyCollapsibleBannerAd_2, Destroy, 2)
SLOT_OP(DestroyCollapsibleBannerAd_3, Destroy, 3)
SLOT_OP(LogResponseInfoCollapsibleBanner_1, LogResponseInfo, 1)
SLOT_OP(LogResponseInfoCollapsibleBanner_2, LogResponseInfo, 2)
SLOT_OP(LogResponseInfoCollapsibleBanner_3, LogResponseInfo, 3)
SLOT_OP(ShowCollapibleBannerOnPeriority_1, ShowOnPriority, 1)
SLOT_OP(ShowCollapibleBannerOnPeriority_2, ShowOnPriority, 2)
SLOT_OP(ShowCollapibleBannerOnPeriority_3, ShowOnPriority, 3)
SLOT_OP(HideBanners_1, HideBanners, 1)
SLOT_OP(HideBanners_2, HideBanners, 2)
#undef SLOT_OP

void MediationManager::Common_HideBanners() {
    guarded(world().log(), "Common_HideBanners", [&] { CollapsibleBanners::CommonHide(*this); });
}
// The position changes are written out because SLOT_OP can make only methods without parameters.
void MediationManager::ChangeCollapsibleBannerPosition_1(pf::sdk::AdPosition adPos) {
    guarded(world().log(), "ChangeCollapsibleBannerPosition_1",
            [&] { CollapsibleBanners::ChangePosition(*this, 1, adPos); });
}
void MediationManager::ChangeCollapsibleBannerPosition_2(pf::sdk::AdPosition adPos) {
    guarded(world().log(), "ChangeCollapsibleBannerPosition_2",
            [&] { CollapsibleBanners::ChangePosition(*this, 2, adPos); });
}
void MediationManager::ChangeCollapsibleBannerPosition_3(pf::sdk::AdPosition adPos) {
    guarded(world().log(), "ChangeCollapsibleBannerPosition_3",
            [&] { CollapsibleBanners::ChangePosition(*this, 3, adPos); });
}

}  // namespace game
