/*
 * Plays ads, banners and the consent form on the test SDK and checks what the overlay objects draw
 * for them. The fixture sets the screen size and installs the overlays; a test then drives the SDK
 * side (load, show, hide, destroy) or sends touches through the input service. Frames are run
 * between a change and the checks on what is drawn. The tests compare both ends: the overlay's
 * objects and texts, and the state or events of the SDK behind them.
 */
#include "scenes/Service_Overlays.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/camera/Screen.h"
#include "platform/input/Input.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/TestAdsNetwork.h"
#include "platform/sdk/TestConsent.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/Harness.h"

using game::Service_Overlays;
using namespace pf::sdk;

namespace {

// Declaration order matters: world is bound to h.world and ads is looked up through world, so h
// has to stay the first member.
struct Overlays : ::testing::Test {
    testing_support::Harness h;
    pf::World& world = h.world;
    TestAdsNetwork& ads = *Sdk::of(world).testAds();
    Service_Overlays* overlays = nullptr;

    Overlays() {
        // The size is set before the overlays are installed. The banner test measures against
        // these numbers: right edge at 1080, lower edge at 1920, middle at 540.
        world.service<pf::Screen>().setSize(1080, 1920);
        overlays = &game::installServiceOverlays(world);
        h.frames(1);
    }

    // Turns the callback-style load into a plain return value by running the world 0.05 s past the
    // configured delay. The callback writes to a local by reference, so the wait has to outlast
    // the load. The error is dropped: a failed load comes back as null, which is why callers
    // assert on the result first.
    std::shared_ptr<FullScreenAd> loadOne(AdFormat f) {
        std::shared_ptr<FullScreenAd> out;
        ads.load(f, "unit-" + std::string(toString(f)), {},
                 [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdError>) { out = ad; });
        h.run(ads.config.loadDelay + 0.05);
        return out;
    }

    // Midpoint of the two screen corners: (0, 0) and (300, 120) give (150, 60). The component's
    // object must have a RectTransform.
    static glm::vec2 centre(pf::Component& c) {
        auto [lo, hi] = c.gameObject().getComponent<pf::RectTransform>()->screenBounds();
        return (lo + hi) * 0.5f;
    }
    // A finger down and up at one point, with the frames the interface router needs.
    void tap(glm::vec2 at) {
        auto& in = world.service<pf::Input>();
        in.press(at.x, at.y);
        // The frame between press and release keeps the two from falling into the same frame.
        h.frames(1);
        in.release();
        // Callers check the result straight after tap(), so these frames also have to cover the
        // overlay's reaction to the click.
        h.frames(2);
    }
    // A null reference counts as not shown, so a part that does not exist passes a "hidden" check.
    // A hidden parent hides its children too, since the whole hierarchy is asked.
    static bool shown(const pf::Ref<pf::Object>& o) { return o && o->activeInHierarchy(); }
    static bool shown(pf::Component& c) { return c.gameObject().activeInHierarchy(); }
};

TEST_F(Overlays, InterstitialCardAppearsWithItsTextsAndItsCloseButtonEndsTheAd) {
    auto ad = loadOne(AdFormat::Interstitial);
    ASSERT_TRUE(ad);
    int closed = 0;
    ad->onAdFullScreenContentClosed.subscribe({}, [&] { ++closed; });
    // The ad is loaded by now; loading alone must not bring up the card.
    EXPECT_FALSE(shown(overlays->Ad_Card.root));

    ad->show();
    h.frames(1);
    auto& card = overlays->Ad_Card;
    ASSERT_TRUE(shown(card.root));
    EXPECT_EQ(card.title->text, "Test ad");
    EXPECT_EQ(card.format->text, "Interstitial");
    EXPECT_EQ(card.adUnit->text, "unit-Interstitial");
    EXPECT_EQ(card.closeLabel->text, "Close");
    EXPECT_FALSE(shown(*card.countdown)) << "only rewarded formats count down";

    // Closing goes through touch input and not through ads.close(), so this covers the path from
    // button to network: the ad stops showing, the closed event fires exactly once and the card is
    // hidden.
    tap(centre(*card.close));
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(shown(card.root));
}

// Where the player taps while the card is up: the backdrop swallows the touch (the game's own
// button beneath it stays quiet), the card itself is a click on the ad, the button closes it.
TEST_F(Overlays, TapsOnTheCardReachOnlyTheAd) {
    // The game's button gets a canvas of its own, apart from the overlay's. The backdrop row aims
    // at this button, so a touch that leaked through would raise gameClicks.
    auto& gameCanvas = world.createObject("Game_Canvas");
    gameCanvas.addComponent<pf::Canvas>();
    auto& under = world.createObject("Game_Button", &gameCanvas);
    under.addComponent<pf::RectTransform>().set({0.5f, 0.05f}, {0.5f, 0.05f}, {0.5f, 0.5f}, {300, 120},
                                                {0, 0});
    under.addComponent<pf::Image>();
    int gameClicks = 0;
    auto& underButton = under.addComponent<pf::Button>();
    underButton.addListener(underButton.life(), [&] { ++gameClicks; });

    // With both flags false the tap goes to the centre of the game's button.
    struct Case {
        const char* where;
        bool onCardBody, onClose;
        int clicks;
        bool stillShowing;
    };
    for (Case c : {Case{"backdrop, over a game button", false, false, 0, true},
                   Case{"card body", true, false, 1, true}, Case{"close button", false, true, 0, false}}) {
        SCOPED_TRACE(c.where);
        auto ad = loadOne(AdFormat::Interstitial);
        ASSERT_TRUE(ad);
        // Counted afresh for each row's ad, while gameClicks runs on through all the rows and has
        // to stay 0 until the last tap.
        int clicks = 0;
        ad->onAdClicked.subscribe({}, [&] { ++clicks; });
        ad->show();
        h.frames(1);
        glm::vec2 at = centre(underButton);
        if (c.onCardBody) {
            // Near the card's top edge, well away from its close button.
            auto [lo, hi] = overlays->Ad_Card.card->rectTransform()->screenBounds();
            // Screen y grows downwards, so lo.y is the upper edge. A card from (100, 500) to (980,
            // 1400) would be tapped at (540, 540).
            at = {(lo.x + hi.x) * 0.5f, lo.y + 40};
        }
        if (c.onClose) at = centre(*overlays->Ad_Card.close);
        tap(at);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(ads.showing(), c.stillShowing);
        EXPECT_EQ(shown(overlays->Ad_Card.root), c.stillShowing);
        EXPECT_EQ(gameClicks, 0);
        // Two of the three rows leave their ad up, and it has to go before the next one is loaded
        // and shown. After the close button row there is nothing left to close.
        ads.close();
        h.frames(1);
    }
    // With no card up the same spot reaches the game again.
    tap(centre(underButton));
    // Proves that the zeros above came from the overlay and not from a button that no tap could
    // hit.
    EXPECT_EQ(gameClicks, 1);
}

TEST_F(Overlays, RewardedCardCountsDownToTheReward) {
    auto ad = loadOne(AdFormat::Rewarded);
    ASSERT_TRUE(ad);
    int rewards = 0;
    ad->show([&](const Reward&) { ++rewards; });
    h.frames(1);
    auto& countdown = *overlays->Ad_Card.countdown;
    ASSERT_TRUE(shown(countdown));
    EXPECT_EQ(overlays->Ad_Card.format->text, "Rewarded");
    EXPECT_EQ(countdown.text, "Reward in 5");
    // About 2 of the 5 seconds are gone, which leaves 3 on the rounded-up display. The 3.1 seconds
    // after that bring the total to 5.1, just past the moment of the reward.
    h.run(2.0);
    EXPECT_EQ(countdown.text, "Reward in 3");
    h.run(3.1);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(countdown.text, "Reward earned");
    EXPECT_TRUE(shown(overlays->Ad_Card.root)) << "the card waits for its close button";
}

// Needs no fixture, because Countdown_Text is static and works from its two arguments alone. Any
// started second counts as whole: 4.2 gives 5 and 0.01 gives 1, so 0 appears only at exactly 0.0.
// The earned flag wins over the time left, as the row with 3.0 shows.
TEST(OverlayTexts, CountdownRoundsUpToWholeSeconds) {
    struct Case {
        double left;
        bool earned;
        const char* text;
    } cases[] = {{5.0, false, "Reward in 5"}, {4.2, false, "Reward in 5"},  {0.01, false, "Reward in 1"},
                 {0.0, false, "Reward in 0"}, {0.0, true, "Reward earned"}, {3.0, true, "Reward earned"}};
    for (auto& c : cases) EXPECT_EQ(Service_Overlays::Countdown_Text(c.left, c.earned), c.text) << c.left;
}

TEST_F(Overlays, BannerStripsSitAtTheirAnchorsWhileShown) {
    auto adaptive = ads.createBanner("adaptive-unit", AdSize::fullWidthAdaptive(), AdPosition::Bottom);
    auto collapsible = ads.createBanner("collapsible-unit", AdSize::banner(), AdPosition::Top);
    AdRequest collapse;
    // What makes a banner collapsible is this extra in its load request, not its size or position.
    // The label check further down depends on it.
    collapse.addExtra("collapsible", "bottom");
    adaptive->loadAd({});
    collapsible->loadAd(collapse);
    h.frames(1);
    for (auto& b : overlays->Banners) EXPECT_FALSE(shown(b.root)) << "nothing loaded yet";

    h.run(ads.config.loadDelay + 0.05);
    // A lower bound, since the list may hold more strips than there are banners.
    ASSERT_GE(overlays->Banners.size(), 2u);
    // Strips follow the order of creation here: the adaptive banner was created first and takes
    // index 0.
    auto& bottom = overlays->Banners[0];
    auto& top = overlays->Banners[1];
    ASSERT_TRUE(shown(bottom.root));
    ASSERT_TRUE(shown(top.root));

    auto [blo, bhi] = bottom.root->getComponent<pf::RectTransform>()->screenBounds();
    EXPECT_NEAR(blo.x, 0, 0.5);
    EXPECT_NEAR(bhi.x, 1080, 0.5) << "an adaptive banner spans the width";
    EXPECT_NEAR(bhi.y, 1920, 0.5);
    EXPECT_NEAR(bhi.y - blo.y, 60 * Service_Overlays::Canvas_Units_Per_Dp, 0.5);
    EXPECT_NE(bottom.label->text.find("Adaptive banner"), std::string::npos) << bottom.label->text;

    auto [tlo, thi] = top.root->getComponent<pf::RectTransform>()->screenBounds();
    EXPECT_NEAR(tlo.y, 0, 0.5);
    // A standard banner is 320 dp wide whatever the screen, so it is centred instead of stretched:
    // the middle of 1080 is 540.
    EXPECT_NEAR(thi.x - tlo.x, 320 * Service_Overlays::Canvas_Units_Per_Dp, 0.5);
    EXPECT_NEAR((tlo.x + thi.x) * 0.5f, 540, 0.5);
    EXPECT_NE(top.label->text.find("Collapsible banner"), std::string::npos) << top.label->text;
    EXPECT_NE(top.strip->color, bottom.strip->color);

    // Hiding the first banner moves the second one down from index 1 to 0. An index therefore does
    // not identify a banner, and the checks below look the strips up again.
    adaptive->hide();
    h.frames(1);
    ASSERT_TRUE(shown(overlays->Banners[0].root));
    EXPECT_NE(overlays->Banners[0].label->text.find("collapsible-unit"), std::string::npos)
        << "the strip left is the one still shown";
    EXPECT_FALSE(shown(overlays->Banners[1].root));
    collapsible->destroy();
    h.frames(1);
    EXPECT_FALSE(shown(overlays->Banners[0].root));
}

TEST_F(Overlays, ConsentDialogAnswersThroughItsButtons) {
    struct Case {
        const char* button;
        int choice;
    };
    for (Case c : {Case{"consent", 1}, Case{"decline", 0}}) {
        SCOPED_TRACE(c.button);
        auto& consent = *Sdk::of(world).testConsent();
        // Both rows share one world, so the second has to start without the first one's answer.
        consent.reset();
        consent.update({}, [](auto) {});
        // The form goes through update, load and show in that order, and the first two answer only
        // after the configured delay.
        h.run(consent.config.delay + 0.05);
        std::shared_ptr<ConsentForm> form;
        consent.loadForm([&](std::shared_ptr<ConsentForm> f, auto) { form = f; });
        h.run(consent.config.delay + 0.05);
        ASSERT_TRUE(form);
        bool dismissed = false;
        // Becomes true only when the callback arrives without an error, so a form that failed to
        // show does not pass for a dismissed one.
        form->show([&](std::optional<ConsentError> e) { dismissed = !e; });
        h.frames(1);

        auto& dialog = overlays->Consent;
        ASSERT_TRUE(shown(dialog.root));
        EXPECT_EQ(dialog.title->text, consent.dialog().title);
        EXPECT_EQ(dialog.text->text, consent.dialog().text);
        EXPECT_EQ(dialog.consentLabel->text, "Consent");
        EXPECT_EQ(dialog.declineLabel->text, "Do not consent");

        tap(centre(std::string(c.button) == "consent" ? *dialog.consent : *dialog.decline));
        EXPECT_TRUE(dismissed);
        // Either answer counts as obtained; the stored choice is what tells them apart.
        EXPECT_EQ(consent.consentStatus(), ConsentStatus::Obtained);
        // The default of -1 keeps "nothing stored" distinct from the 0 of a declined consent.
        EXPECT_EQ(world.store().getInt(TestConsent::kChoiceKey, -1), c.choice);
        EXPECT_FALSE(shown(dialog.root));
    }
}

TEST_F(Overlays, OneOverlayForTheWorldAboveTheGameAndAcrossScenes) {
    // A second install hands back the existing overlays and adds no others.
    EXPECT_EQ(&game::installServiceOverlays(world), overlays);
    auto* canvas = overlays->gameObject().getComponent<pf::Canvas>();
    ASSERT_TRUE(canvas);
    EXPECT_GE(canvas->sortingOrder, Service_Overlays::Sorting_Order);

    world.setScenes({{"First", [](pf::World& w) { w.createObject("Thing"); }},
                     {"Second", [](pf::World& w) { w.createObject("Other"); }}});
    world.loadSceneNow(0);
    world.loadScene(1);
    h.frames(2);
    // Both scene loads must leave the overlay object alive and still be the one the fixture
    // installed.
    ASSERT_TRUE(Service_Overlays::instance);
    EXPECT_EQ(Service_Overlays::instance.get(), overlays);
    EXPECT_EQ(world.findObjectsOfType<Service_Overlays>(true).size(), 1u);

    // Surviving is not enough: showing another ad proves that the overlay still follows the
    // network.
    auto ad = loadOne(AdFormat::AppOpen);
    ASSERT_TRUE(ad);
    ad->show();
    h.frames(1);
    EXPECT_TRUE(shown(overlays->Ad_Card.root)) << "still drawing after the scene change";
}

}  // namespace
