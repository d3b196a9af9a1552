/*
 * Drives one banner slot through references to the manager's own position, ad unit, view and mark
 * fields, so a change made here is at once visible in MediationManager. Request creates a view and
 * loads it; Create makes a larger one and attaches logging but loads nothing. The slots coordinate
 * through their marks: ShowOnPriority hides the other marked views before showing its own, and
 * falls back to the manager's adaptive banner when the slot is empty. Show and Hide act on the
 * view alone and leave the mark as it was.
 */
#include "services/Collapsible_Banner_Slot.h"

#include <fmt/format.h>

#include "platform/object/World.h"
#include "platform/sdk/Sdk.h"
#include "services/MediationManager.h"
#include "services/ServiceGuard.h"

namespace game {

using pf::sdk::AdError;
using pf::sdk::AdRequest;
using pf::sdk::AdValue;

namespace {
std::string viewText(const Collapsible_Banner_Slot::View& v) {
    return v ? v->toString() : std::string();
}
}  // namespace

std::string Collapsible_Banner_Slot::newRequestId(MediationManager& m) {
    auto& rnd = m.world().random();
    unsigned char b[16];
    for (auto& x : b) x = static_cast<unsigned char>(rnd.range(0, 256));
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4: random
    // Sets the top two bits to binary 10, so the fourth group starts with 8, 9, a or b: 0xFF
    // becomes 0x3F, then 0xBF.
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    std::string s;
    for (int i = 0; i < 16; ++i) {
        // Each byte prints as two digits, so dashes before bytes 4, 6, 8 and 10 give groups of 8,
        // 4, 4, 4 and 12.
        if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
        s += fmt::format("{:02x}", b[i]);
    }
    return s;
}

void Collapsible_Banner_Slot::Request() {
    auto& log = m_.world().log();
    if (number_ == 1) log.info("Requi_1 ");
    view_ = m_.ads()->createBanner(adUnitId_, pf::sdk::AdSize::banner(), pos_);
    AdRequest request;
    request.addExtra("collapsible", "bottom");
    if (number_ == 3) request.addExtra("collapsible_request_id", newRequestId(m_));
    // The local copy keeps the view alive through the load and the choice below, even if the
    // slot's field changes meanwhile.
    auto view = view_;
    view->loadAd(request);
    // Slot 1 shows itself when loaded, unless another collapsible banner holds the band: the
    // screen shows one at a time.
    if (number_ == 1 && !Other_Shown())
        mark_ = true;
    else
        view->hide();
}

bool Collapsible_Banner_Slot::Other_Shown() const {
    // Both the mark and the view are tested because Destroy empties the view without clearing the
    // mark.
    for (const Collapsible_Banner_Slot* s : {&m_.collapsible_1, &m_.collapsible_2, &m_.collapsible_3})
        if (s != this && s->mark_ && s->view_) return true;
    return false;
}

void Collapsible_Banner_Slot::Hide_Others() {
    for (Collapsible_Banner_Slot* s : {&m_.collapsible_1, &m_.collapsible_2, &m_.collapsible_3})
        if (s != this && s->mark_ && s->view_) {
            s->view_->hide();
            s->mark_ = false;
        }
}

void Collapsible_Banner_Slot::Destroy() {
    if (!view_) return;
    m_.world().log().info("Destroying big banner view.");
    // The field is emptied before destroy() runs, so anything that call triggers finds the slot
    // already empty.
    auto v = std::move(view_);
    view_.reset();
    v->destroy();
}

void Collapsible_Banner_Slot::Show() {
    auto& log = m_.world().log();
    log.info("trying Showing big banner view.");
    if (!view_) return;
    log.info("Showing big banner view.");
    view_->show();
}

void Collapsible_Banner_Slot::Hide() {
    if (!view_) return;
    m_.world().log().info("Hiding big banner view.");
    view_->hide();
}

void Collapsible_Banner_Slot::LogResponseInfo() {
    if (!view_) return;
    auto info = view_->responseInfo();
    if (!info.empty()) m_.world().log().info(info);
}

void Collapsible_Banner_Slot::ShowOnPriority() {
    auto& log = m_.world().log();
    const std::string name = "CollapsibleBanner_" + std::to_string(number_);
    if (number_ != 3) log.info(name + viewText(view_));
    if (!view_) {
        mark_ = false;
        log.info(number_ == 3 ? std::string("Simple Banner :") : name + " else ");
        m_.ShowBannerAd();
        return;
    }
    if (number_ != 3) log.info("show Requedt " + std::to_string(number_));
    log.info(name + " inner " + viewText(view_));
    // The others go first, which also clears their marks, so this slot is the one left marked.
    Hide_Others();
    auto view = view_;
    view->show();
    if (number_ == 1) view->setPosition(pos_);
    m_.isMaxBannerShow = false;
    mark_ = true;
}

void Collapsible_Banner_Slot::HideIfShown() {
    if (mark_ && view_) {
        view_->hide();
        mark_ = false;
        m_.world().log().info("Collapsible_Banner_" + std::to_string(number_));
    }
}

void Collapsible_Banner_Slot::HideBanners() {
    // The mark stays set here, whereas HideIfShown clears it.
    if (mark_ && view_) view_->hide();
    if (m_.isMaxBannerShow) m_.HideBannerAd();
}

// The delayed request reads pos_ when it runs, not when it was scheduled, so a second move within
// the half second decides the position used.
void Collapsible_Banner_Slot::ChangePosition(pf::sdk::AdPosition adPos) {
    Destroy();
    pos_ = adPos;
    m_.invoke(
        0.5,
        [this] {
            // This runs after the caller's guard has returned, so it needs its own.
            guarded(m_.world().log(), "ChangeCollapsibleBannerPosition", [&] {
                Request();
                // Needed for slot 1, whose Request can leave the view unhidden.
                Hide();
            });
        },
        pf::TimeKind::Real);
}

void Collapsible_Banner_Slot::Create() {
    auto& log = m_.world().log();
    log.info("Creating big banner view.");
    if (view_) Destroy();
    view_ = m_.ads()->createBanner(adUnitId_, pf::sdk::AdSize::mediumRectangle(), pos_);
    Listen();
    log.info("big Banner view created.");
}

void Collapsible_Banner_Slot::Listen() {
    if (!view_) return;
    auto& log = m_.world().log();
    auto life = m_.life();
    // The view holds this handler, so a strong pointer captured in it would keep the view alive
    // through itself.
    std::weak_ptr<pf::sdk::BannerView> weak = view_;
    view_->onBannerAdLoaded.subscribe(life, [&log, weak] {
        if (auto v = weak.lock())
            log.info("big Banner view loaded an ad with response : " + v->responseInfo());
    });
    view_->onBannerAdLoadFailed.subscribe(life, [&log](const AdError& e) {
        log.error("big Banner view failed to load an ad with error : " + e.toString());
    });
    view_->onAdPaid.subscribe(life, [&log](const AdValue& v) {
        log.info(fmt::format("big Banner view paid {0} {1}.", v.value, v.currencyCode));
    });
    view_->onAdImpressionRecorded.subscribe(life, [&log] { log.info("big Banner view recorded an impression."); });
    view_->onAdClicked.subscribe(life, [&log] { log.info("big Banner view was clicked."); });
    view_->onAdFullScreenContentOpened.subscribe(
        life, [&log] { log.info("big Banner view full screen content opened."); });
    view_->onAdFullScreenContentClosed.subscribe(
        life, [&log] { log.info("big Banner view full screen content closed."); });
}

}  // namespace game
