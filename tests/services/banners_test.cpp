/*
 * Drives the three collapsible banner slots and the adaptive banner through the mediation manager
 * and checks the result on a test ad network. A test starts from startLoaded(), which leaves slot
 * 1 on screen and an empty log, then calls the manager and compares what the network displays, the
 * manager's own show marks or the printed lines. Visibility and marks are separate pieces of
 * state, so the sequence test checks both after each step. Loads finish later, so settle() has to
 * run before a newly requested banner can be seen.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/services/AdsFixture.h"

using services_test::AdsFixture;

namespace {

struct Banners : AdsFixture {
    // Maps a slot number to its configured ad unit id. A number other than 1 or 2 yields slot 3's
    // id, so a mistyped slot does not fail here.
    std::string unit(int n) {
        const auto& a = sdk.settings().ads;
        return n == 1 ? a.collapsibleBanner1 : n == 2 ? a.collapsibleBanner2 : a.collapsibleBanner3;
    }
    // Sorts the ids because the comparison is between ordered vectors, while the order in which
    // slots are listed carries no meaning.
    std::vector<std::string> units(std::initializer_list<int> slots) {
        std::vector<std::string> out;
        for (int n : slots) out.push_back(unit(n));
        std::sort(out.begin(), out.end());
        return out;
    }
    std::array<bool, 3> marks() {
        return {m->isCollapsibleShow_1, m->isCollapsibleShow_2, m->isCollapsibleShow_3};
    }
};

// Plays one session as a table in which no row resets the manager. Inserting, removing or moving a
// row therefore changes the starting state of the rows after it.
TEST_F(Banners, TrafficOfTheGameMoments) {
    struct Moment {
        const char* name;
        std::function<void(game::MediationManager&)> calls;
        std::vector<int> visible;
        std::array<bool, 3> marks;
    };
    // Run in this order, as a session would: each row starts from the previous row's state.
    std::vector<Moment> moments = {
        {"splash finished / banner reset",
         [](auto& mm) {
             // Slot 1 is hidden, dropped and requested again with no other banner up, so the new
             // view is expected to show itself once loaded.
             mm.Common_HideBanners();
             mm.DestroyCollapsibleBannerAd_1();
             mm.RequestCollapsibleBannerView_1();
         },
         {1},
         {true, false, false}},
        {"home screen panels start",
         [](auto& mm) { mm.ShowCollapibleBannerOnPeriority_1(); },
         {1},
         {true, false, false}},
        {"level hub starts: its banner takes the band alone",
         [](auto& mm) { mm.ShowCollapibleBannerOnPeriority_3(); },
         {3},
         {false, false, true}},
        {"a scene-changing button on the board resets slot 1",
         [](auto& mm) {
             // The same destroy and request pair as in the first row, but slot 3 now holds the
             // band. The new slot 1 view must load hidden and its mark must stay false, or two
             // banners would overlap.
             mm.ShowCollapibleBannerOnPeriority_3();
             mm.DestroyCollapsibleBannerAd_1();
             mm.RequestCollapsibleBannerView_1();
         },
         {3},
         {false, false, true}},
        {"level passed or failed",
         [](auto& mm) {
             // Slot 3 is hidden before it is replaced, so the replacement loads unseen and waits
             // for the next explicit show, which the following row makes.
             mm.Common_HideBanners();
             mm.DestroyCollapsibleBannerAd_3();
             mm.RequestCollapsibleBannerView_3();
         },
         {},
         {false, false, false}},
        {"level hub starts again",
         [](auto& mm) { mm.ShowCollapibleBannerOnPeriority_3(); },
         {3},
         {false, false, true}},
        {"back key opens the exit dialog",
         [](auto& mm) {
             mm.Common_HideBanners();
             mm.ShowCollapibleBannerOnPeriority_2();
         },
         {2},
         {false, true, false}},
        {"exit dialog declined",
         [](auto& mm) {
             mm.Common_HideBanners();
             mm.ShowCollapibleBannerOnPeriority_3();
         },
         {3},
         {false, false, true}},
    };
    startLoaded();
    EXPECT_EQ(visibleUnits(), units({1})) << "start-up: slot 1 shows itself, 2 and 3 load hidden";
    EXPECT_EQ(marks(), (std::array<bool, 3>{true, false, false}));
    for (auto& mo : moments) {
        SCOPED_TRACE(mo.name);
        mo.calls(*m);
        // Lets a view requested by the row finish loading; checked earlier, the first row would
        // find nothing visible.
        settle();
        std::vector<std::string> want;
        for (int n : mo.visible) want.push_back(unit(n));
        std::sort(want.begin(), want.end());
        EXPECT_EQ(visibleUnits(), want);
        EXPECT_EQ(marks(), mo.marks);
    }
}

// Slots 2 and 3 are loaded but not shown, so the first hide prints slot 1's line alone. With
// nothing left on screen, the second hide has nothing to report.
TEST_F(Banners, CommonHideAfterStartUpHidesSlotOneOnlyAndASecondCallDoesNothing) {
    startLoaded();
    m->Common_HideBanners();
    EXPECT_EQ(texts(), std::vector<std::string>{"Collapsible_Banner_1"});
    EXPECT_TRUE(visibleUnits().empty());
    h.world.log().clear();
    m->Common_HideBanners();
    EXPECT_TRUE(lines().empty());
}

// Checks that a show request made while the view is still loading is not lost: nothing is visible
// right after the call, and the banner appears when the load completes without a second show.
TEST_F(Banners, SlotThreeShownBeforeItsLoadBecomesVisibleWhenLoaded) {
    startLoaded();
    m->Common_HideBanners();
    m->DestroyCollapsibleBannerAd_3();
    m->RequestCollapsibleBannerView_3();
    m->ShowCollapibleBannerOnPeriority_3();
    EXPECT_TRUE(visibleUnits().empty());
    settle();
    EXPECT_EQ(visibleUnits(), units({3}));
}

TEST_F(Banners, ShowOnPriorityPrintsAndFallsBackToTheAdaptiveBanner) {
    startLoaded();
    m->DestroyCollapsibleBannerAd_2();
    h.world.log().clear();
    // Set by hand so that the check for false below proves that the call cleared the mark, not
    // that it was false all along.
    m->isCollapsibleShow_2 = true;
    m->ShowCollapibleBannerOnPeriority_2();
    EXPECT_EQ(texts(), (std::vector<std::string>{"CollapsibleBanner_2", "CollapsibleBanner_2 else "}));
    EXPECT_FALSE(m->isCollapsibleShow_2);
    EXPECT_FALSE(m->isMaxBannerShow) << "no adaptive banner to fall back on";

    // Start-up does not request the adaptive banner, so it is created here to give the second show
    // of the empty slot 2 something to fall back on.
    m->RequestBannerView();
    settle();
    h.world.log().clear();
    m->ShowCollapibleBannerOnPeriority_2();
    EXPECT_EQ(texts(), (std::vector<std::string>{"CollapsibleBanner_2", "CollapsibleBanner_2 else ",
                                                 "Showing banner view."}));
    EXPECT_TRUE(m->isMaxBannerShow);
    h.world.log().clear();
    // Slot 1's line is expected beside the adaptive banner's: falling back from the empty slot 2
    // did not stop slot 1 from counting as shown.
    m->Common_HideBanners();
    EXPECT_EQ(texts(),
              (std::vector<std::string>{"Collapsible_Banner_1", "Hiding banner view.", "Simple_Banner"}));
}

TEST_F(Banners, ShowOnPriorityPrintsPerSlot) {
    startLoaded();
    // The descriptions are taken while both views exist, because the expected lines contain them
    // and slot 3 is destroyed further down.
    auto v1 = m->CollapsibleBanner_1->toString();
    auto v3 = m->CollapsibleBanner_3->toString();
    m->ShowCollapibleBannerOnPeriority_1();
    m->ShowCollapibleBannerOnPeriority_3();
    EXPECT_EQ(texts(), (std::vector<std::string>{"CollapsibleBanner_1" + v1, "show Requedt 1",
                                                 "CollapsibleBanner_1 inner " + v1,
                                                 "CollapsibleBanner_3 inner " + v3}));
    m->DestroyCollapsibleBannerAd_3();
    h.world.log().clear();
    // With its view gone, slot 3 prints a different single line, and its wording also differs from
    // slot 2's fallback.
    m->ShowCollapibleBannerOnPeriority_3();
    EXPECT_EQ(texts(), std::vector<std::string>{"Simple Banner :"});
}

// Reads the requests recorded by the network since start-up. Slot 3 is loaded once at start-up and
// once here, which is why two request ids are expected.
TEST_F(Banners, RequestsAskForCollapsingAndSlotThreeCarriesAFreshRequestId) {
    startLoaded();
    m->DestroyCollapsibleBannerAd_3();
    m->RequestCollapsibleBannerView_3();
    std::vector<std::string> ids;
    for (auto& r : net.loads()) {
        if (r.format != pf::sdk::AdFormat::Banner) continue;
        ASSERT_TRUE(r.request.extra("collapsible"));
        EXPECT_EQ(*r.request.extra("collapsible"), "bottom");
        // The id is optional on a request; where one is present, the request must belong to slot
        // 3.
        if (auto id = r.request.extra("collapsible_request_id")) {
            EXPECT_EQ(r.adUnitId, unit(3));
            ids.push_back(*id);
        }
    }
    // Stops the test on a wrong count, since both elements are indexed below.
    ASSERT_EQ(ids.size(), 2u);
    // 8-4-4-4-12 lower-case hexadecimal digits
    auto wellFormed = [](const std::string& id) {
        if (id.size() != 36) return false;
        for (size_t i = 0; i < id.size(); ++i) {
            // The dashes follow from the group lengths: 8, then 8+1+4 = 13, 18 and 23, which
            // leaves 12 digits up to index 35.
            bool dash = i == 8 || i == 13 || i == 18 || i == 23;
            char c = id[i];
            if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
        }
        return true;
    };
    for (auto& id : ids) EXPECT_TRUE(wellFormed(id)) << id;
    EXPECT_NE(ids[0], ids[1]);
}

TEST_F(Banners, DestroyingAnEmptySlotLogsNothing) {
    startLoaded();
    m->DestroyCollapsibleBannerAd_1();
    // Drops whatever the first destroy printed, so an empty log speaks for the second call alone.
    h.world.log().clear();
    m->DestroyCollapsibleBannerAd_1();
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(m->isCollapsibleShow_1) << "destroy leaves the mark alone";
}

// The old view is released at once and its replacement is built after half a second, so the slot
// is empty in between and callers must not rely on a view being there.
TEST_F(Banners, PositionChangeReplacesTheViewHiddenHalfASecondLater) {
    startLoaded();
    m->ChangeCollapsibleBannerPosition_1(pf::sdk::AdPosition::Bottom);
    EXPECT_FALSE(m->CollapsibleBanner_1);
    // Just past the 0.5 s delay.
    h.run(0.55);
    ASSERT_TRUE(m->CollapsibleBanner_1);
    settle();
    auto views = net.banners();
    // The cast is unchecked and relies on the test network creating views of this type. The
    // reference stays valid as long as the manager keeps the view in the slot.
    auto& v = *std::static_pointer_cast<pf::sdk::TestBannerView>(m->CollapsibleBanner_1);
    EXPECT_EQ(v.position(), pf::sdk::AdPosition::Bottom);
    EXPECT_FALSE(v.visible());
    EXPECT_TRUE(logged("Hiding big banner view."));
}

// Creating a view over a filled slot first destroys the old one, hence both log lines. The test
// then starts a load on the view itself to reach the loaded notification.
TEST_F(Banners, CreatedMediumRectangleLogsItsNotifications) {
    startLoaded();
    m->CreateCollapsibleBannerView_2();
    EXPECT_TRUE(logged("Destroying big banner view."));
    EXPECT_TRUE(logged("big Banner view created."));
    auto& v = *std::static_pointer_cast<pf::sdk::TestBannerView>(m->CollapsibleBanner_2);
    EXPECT_EQ(v.size(), pf::sdk::AdSize::mediumRectangle());
    m->CollapsibleBanner_2->loadAd({});
    settle();
    EXPECT_TRUE(logged("big Banner view loaded an ad with response : " + v.responseInfo()));
}

}  // namespace
