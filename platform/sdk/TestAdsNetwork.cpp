/*
 * Plays the part of an ads network with configured outcomes, answering loads through reportLater
 * after a real-time delay. A filled full-screen load hands its ad to the caller; present() then
 * makes it current_, the single ad on screen, until finishShow() clears it. Banners are owned by
 * their callers and tracked here through weak pointers. Ads and banners reach back through a raw
 * network pointer, so they check the shared life token before using it.
 */
#include "platform/sdk/TestAdsNetwork.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/object/World.h"
#include "platform/sdk/Report.h"

namespace pf::sdk {

namespace {
// Fill and Empty are handled by the callers before they get here, so whatever is not NoFill counts
// as a plain failure.
AdError errorFor(LoadOutcome o) {
    if (o == LoadOutcome::NoFill) return {3, "No fill."};
    return {0, "Internal error."};
}
bool rewardedFormat(AdFormat f) {
    return f == AdFormat::Rewarded || f == AdFormat::RewardedInterstitial;
}
}  // namespace

TestAdsNetwork::TestAdsNetwork(World& world) : world_(world), life_(std::make_shared<LifeToken>()) {}

TestAdsNetwork::~TestAdsNetwork() {
    // Ads and banners may outlive the network. They share this token, so clearing the flag tells
    // present() and loadAd() not to follow their network pointer.
    life_->alive = false;
}

LoadOutcome TestAdsNetwork::outcomeOf(AdFormat f) const {
    auto it = config.outcomeFor.find(f);
    return it == config.outcomeFor.end() ? config.outcome : it->second;
}

void TestAdsNetwork::initialize(std::function<void(const InitializationStatus&)> onDone) {
    reportLater(
        world_, life_, config.initDelay,
        [this, onDone = std::move(onDone)] {
            // The adapters are read when the answer fires, so a change to config during the delay
            // still shows up; the delay itself is fixed at the call.
            InitializationStatus st{config.adapters};
            if (onDone) onDone(st);
        });
}

void TestAdsNetwork::load(AdFormat format, const std::string& adUnitId, const AdRequest& request,
                          LoadCallback onDone) {
    loads_.push_back({format, adUnitId, request});
    // The outcome is settled at the call, so changing config while the load is in flight does not
    // alter its answer. An empty unit id fails whatever the configuration says.
    LoadOutcome outcome = adUnitId.empty() ? LoadOutcome::Fail : outcomeOf(format);
    // Ids are shared with banners and used up by failed loads too: if the first load fails as id
    // 1, a banner created next gets 2.
    int id = nextId_++;
    reportLater(
        world_, life_, config.loadDelay,
        [this, format, adUnitId, outcome, id, onDone = std::move(onDone)] {
            if (!onDone) return;
            switch (outcome) {
                case LoadOutcome::Fill:
                    onDone(std::make_shared<TestFullScreenAd>(*this, format, adUnitId, id), std::nullopt);
                    break;
                case LoadOutcome::Empty:
                    onDone(nullptr, std::nullopt);
                    break;
                default:
                    onDone(nullptr, adUnitId.empty() ? AdError{1, "Invalid ad unit id."} : errorFor(outcome));
            }
        });
}

std::shared_ptr<BannerView> TestAdsNetwork::createBanner(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) {
    auto v = std::make_shared<TestBannerView>(*this, adUnitId, size, position, nextId_++);
    // Dead entries are pruned on creation to keep the list from growing; readers skip expired ones
    // by themselves.
    std::erase_if(banners_, [](const std::weak_ptr<TestBannerView>& w) { return w.expired(); });
    banners_.push_back(v);
    return v;
}

std::vector<std::shared_ptr<TestBannerView>> TestAdsNetwork::banners() const {
    std::vector<std::shared_ptr<TestBannerView>> out;
    for (auto& w : banners_)
        if (auto v = w.lock()) out.push_back(v);
    return out;
}

std::vector<BannerStrip> TestAdsNetwork::visibleBanners() const {
    std::vector<BannerStrip> out;
    for (auto& v : banners())
        if (v->visible() && v->loaded() && !v->destroyed())
            out.push_back({"Test ad · banner · " + v->adUnitId(), v->position(), v->size()});
    return out;
}

AdOverlay TestAdsNetwork::overlay() const {
    AdOverlay o;
    if (!current_) return o;
    o.visible = true;
    o.formatLabel = toString(current_->format());
    o.adUnitId = current_->adUnitId();
    o.rewarded = rewardedFormat(current_->format());
    o.rewardEarned = rewardEarned_;
    // With a countdown of 5, an ad opened at 12.0 shows 2.5 at 14.5. The floor of 0 covers the gap
    // between the countdown running out and the reward arriving on the main thread.
    if (o.rewarded && !rewardEarned_)
        o.secondsLeft = std::max(0.0, config.rewardCountdown - (world_.clock().realTime() - shownAt_));
    return o;
}

void TestAdsNetwork::earn() {
    if (!current_ || rewardEarned_ || !rewardedFormat(current_->format())) return;
    // Set before the callback runs, so a handler that leads back here cannot be paid again.
    rewardEarned_ = true;
    world_.scheduler().cancel(rewardTimer_);
    // Called through a copy because the handler may close the ad, and finishShow() clears
    // onReward_.
    auto cb = onReward_;
    Reward r{"coins", 1};
    if (cb) {
        cb(r);
        if (config.rewardTwice) cb(r);
    }
}

void TestAdsNetwork::finishShow() {
    // State is cleared before the closed event, so a handler can show the next ad at once instead
    // of being refused with code 6. The local pointer keeps this ad alive meanwhile.
    auto ad = current_;
    current_.reset();
    onReward_ = nullptr;
    world_.scheduler().cancel(rewardTimer_);
    rewardTimer_ = 0;
    if (ad) TestFullScreenAd::raiseEvent(ad->onAdFullScreenContentClosed);
}

bool TestAdsNetwork::close() {
    if (!current_) return false;
    finishShow();
    return true;
}

bool TestAdsNetwork::watchToEnd() {
    if (!current_) return false;
    // The reward must come first: finishShow() drops both the current ad and the reward callback
    // that earn() needs.
    earn();
    finishShow();
    return true;
}

bool TestAdsNetwork::click() {
    if (!current_) return false;
    auto ad = current_;
    TestFullScreenAd::raiseEvent(ad->onAdClicked);
    return true;
}

TestFullScreenAd::TestFullScreenAd(TestAdsNetwork& net, AdFormat format, std::string unit, int id)
    : net_(&net), netLife_(net.life_), format_(format), unit_(std::move(unit)), id_(id) {}

std::string TestFullScreenAd::responseInfo() const {
    return fmt::format("TestAds response {{format: {}, unit: {}, id: {}}}", toString(format_), unit_, id_);
}

void TestFullScreenAd::show() {
    present(nullptr);
}
void TestFullScreenAd::show(std::function<void(const Reward&)> onReward) {
    present(std::move(onReward));
}

void TestFullScreenAd::present(std::function<void(const Reward&)> onReward) {
    auto self = shared_from_this();  // handlers may drop the caller's last reference
    // Once the network is gone the call ends silently, without even a failure event.
    if (!netLife_->alive) return;
    TestAdsNetwork& net = *net_;
    std::optional<AdError> why;
    if (destroyed_)
        why = AdError{4, "The ad has been destroyed."};
    else if (used_)
        why = AdError{5, "The ad has already been shown."};
    else if (net.current_)
        why = AdError{6, "Another full screen ad is showing."};
    else if (net.config.failShows)
        why = AdError{7, "The test network refused to show the ad."};
    // A refused show leaves used_ unset, so an ad turned away because another was showing can be
    // tried again later.
    if (why) {
        raiseEvent(onAdFullScreenContentFailed, *why);
        return;
    }
    used_ = true;
    // The network state is complete before any event is raised, so an opened handler can already
    // query the overlay or close the ad.
    net.current_ = self;
    net.onReward_ = std::move(onReward);
    net.rewardEarned_ = false;
    net.shownAt_ = net.world_.clock().realTime();
    // The countdown runs even when show() was called without a callback; the overlay then marks
    // the reward as earned and nobody is told.
    if (rewardedFormat(format_))
        net.rewardTimer_ = reportLater(net.world_, net.life_, net.config.rewardCountdown, [&net] { net.earn(); });
    raiseEvent(onAdFullScreenContentOpened);
    raiseEvent(onAdImpressionRecorded);
    // The value is in micros: the default 1500 with USD means 0.0015 dollars.
    raiseEvent(onAdPaid, AdValue{net.config.paidValue, net.config.currencyCode});
}

TestBannerView::TestBannerView(TestAdsNetwork& net, std::string unit, AdSize size, AdPosition pos, int id)
    : net_(&net), netLife_(net.life_), unit_(std::move(unit)), size_(size), pos_(pos), id_(id) {}

std::string TestBannerView::toString() const {
    return fmt::format("TestBannerView#{} ({})", id_, unit_);
}

void TestBannerView::destroy() {
    destroyed_ = true;
    visible_ = false;
    ++loadSerial_;  // a load still in flight lands nowhere
}

void TestBannerView::loadAd(const AdRequest& request) {
    if (destroyed_ || !netLife_->alive) return;
    request_ = request;
    TestAdsNetwork& net = *net_;
    net.loads_.push_back({AdFormat::Banner, unit_, request});
    LoadOutcome outcome = unit_.empty() ? LoadOutcome::Fail : net.outcomeOf(AdFormat::Banner);
    // Each load outdates the one before. After two quick calls loadSerial_ is 2, so the answer
    // carrying serial 1 is dropped and one result is reported.
    int serial = ++loadSerial_;
    // Held weakly so that a pending load does not keep a view alive after its owner let go.
    std::weak_ptr<TestBannerView> weak = weak_from_this();
    reportLater(
        net.world_, net.life_, net.config.loadDelay,
        [weak, serial, outcome] {
            auto self = weak.lock();
            if (!self || self->destroyed_ || serial != self->loadSerial_) return;
            // Unlike a full-screen load, a banner treats Empty as a successful load.
            if (outcome == LoadOutcome::Fill || outcome == LoadOutcome::Empty) {
                self->loaded_ = true;
                self->response_ = fmt::format("TestAds response {{format: Banner, unit: {}, id: {}}}",
                                              self->unit_, self->id_);
                raiseEvent(self->onBannerAdLoaded);
                // Checked after the loaded event, since its handler may hide the view. A view
                // hidden at this point gets no impression when shown later.
                if (self->visible_) raiseEvent(self->onAdImpressionRecorded);
            } else {
                // loaded_ and response_ stay as they were, so a failed reload leaves an earlier ad
                // in place.
                raiseEvent(self->onBannerAdLoadFailed, errorFor(outcome));
            }
        });
}

}  // namespace pf::sdk
