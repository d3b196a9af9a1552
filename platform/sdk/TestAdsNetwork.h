#pragma once
// The desktop stand-in for the ads network. Loads answer after a delay on the engine's real-time
// clock; full-screen ads appear as a "Test ad" card in the game's own window (a model the
// renderer draws) that the player, a test or the headless driver closes; banners are labelled
// strips at their anchors while shown.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/AdsNetwork.h"
#include "platform/time/Scheduler.h"

namespace pf {
class World;
}

namespace pf::sdk {

enum class LoadOutcome { Fill, Fail, NoFill, Empty /* neither ad nor error */ };

struct TestAdsConfig {
    double loadDelay = 1.0;  // real seconds from load to answer
    double initDelay = 0.2;
    double rewardCountdown = 5.0;  // real seconds a rewarded ad must stay open to pay
    LoadOutcome outcome = LoadOutcome::Fill;
    std::map<AdFormat, LoadOutcome> outcomeFor;  // overrides `outcome` per format
    bool rewardTwice = false;                    // report the earned reward twice, as some networks do
    bool failShows = false;                      // every show fails to open
    std::vector<std::pair<std::string, AdapterState>> adapters = {{"TestAdapter", AdapterState::Ready}};
    int64_t paidValue = 1500;  // micros
    std::string currencyCode = "USD";
};

// What the renderer draws while a full-screen test ad is up.
struct AdOverlay {
    bool visible = false;
    std::string title = "Test ad";
    std::string formatLabel;
    std::string adUnitId;
    std::string closeLabel = "Close";
    bool rewarded = false;
    double secondsLeft = 0;  // until the reward is earned
    bool rewardEarned = false;
};

struct BannerStrip {
    std::string label;
    AdPosition position;
    AdSize size;
};

class TestFullScreenAd;
class TestBannerView;

class TestAdsNetwork : public AdsNetwork {
public:
    explicit TestAdsNetwork(World& world);
    ~TestAdsNetwork() override;

    TestAdsConfig config;

    void initialize(std::function<void(const InitializationStatus&)> onDone) override;
    void load(AdFormat format, const std::string& adUnitId, const AdRequest& request,
              LoadCallback onDone) override;
    std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                             AdPosition position) override;

    // The card of the full-screen ad now showing.
    AdOverlay overlay() const;
    bool showing() const { return bool(current_); }
    // The card's close button: closes at once; a rewarded ad closed before its countdown pays nothing.
    bool close();
    // Stays until the end: a rewarded ad pays, then the card closes.
    bool watchToEnd();
    bool click();
    // Banner views shown with a loaded ad, in creation order.
    std::vector<BannerStrip> visibleBanners() const;

    struct LoadRecord {
        AdFormat format;
        std::string adUnitId;
        AdRequest request;
    };
    // Every load asked of the network (banner loads included), in order.
    const std::vector<LoadRecord>& loads() const { return loads_; }
    std::vector<std::shared_ptr<TestBannerView>> banners() const;
    // The same banners, one call each, without making a list (for a per-frame mirror).
    template <class F>
    void forEachBanner(F&& fn) const {
        for (auto& w : banners_)
            if (auto v = w.lock()) fn(*v);
    }

private:
    friend class TestFullScreenAd;
    friend class TestBannerView;
    LoadOutcome outcomeOf(AdFormat f) const;
    void earn();
    void finishShow();

    World& world_;
    Life life_;
    int nextId_ = 1;
    std::vector<LoadRecord> loads_;
    std::vector<std::weak_ptr<TestBannerView>> banners_;
    std::shared_ptr<TestFullScreenAd> current_;
    std::function<void(const Reward&)> onReward_;
    Scheduler::Id rewardTimer_ = 0;
    double shownAt_ = 0;
    bool rewardEarned_ = false;
};

class TestFullScreenAd : public FullScreenAd, public std::enable_shared_from_this<TestFullScreenAd> {
public:
    TestFullScreenAd(TestAdsNetwork& net, AdFormat format, std::string unit, int id);
    AdFormat format() const override { return format_; }
    bool canShowAd() const override { return !used_ && !destroyed_; }
    void show() override;
    void show(std::function<void(const Reward&)> onReward) override;
    void destroy() override { destroyed_ = true; }
    std::string responseInfo() const override;
    const std::string& adUnitId() const { return unit_; }
    bool destroyed() const { return destroyed_; }

private:
    friend class TestAdsNetwork;
    void present(std::function<void(const Reward&)> onReward);
    TestAdsNetwork* net_;
    Life netLife_;
    AdFormat format_;
    std::string unit_;
    int id_;
    bool used_ = false;
    bool destroyed_ = false;
};

class TestBannerView : public BannerView, public std::enable_shared_from_this<TestBannerView> {
public:
    TestBannerView(TestAdsNetwork& net, std::string unit, AdSize size, AdPosition pos, int id);
    void loadAd(const AdRequest& request) override;
    void show() override { visible_ = !destroyed_; }
    void hide() override { visible_ = false; }
    void setPosition(AdPosition p) override { pos_ = p; }
    void destroy() override;
    std::string responseInfo() const override { return response_; }
    std::string toString() const override;

    bool visible() const { return visible_; }
    bool loaded() const { return loaded_; }
    bool destroyed() const { return destroyed_; }
    AdPosition position() const { return pos_; }
    AdSize size() const { return size_; }
    const std::string& adUnitId() const { return unit_; }
    const AdRequest& lastRequest() const { return request_; }

private:
    TestAdsNetwork* net_;
    Life netLife_;
    std::string unit_;
    AdSize size_;
    AdPosition pos_;
    int id_;
    AdRequest request_;
    std::string response_;
    bool visible_ = true;  // a new view shows itself as soon as it has an ad
    bool loaded_ = false;
    bool destroyed_ = false;
    int loadSerial_ = 0;
};

}  // namespace pf::sdk
