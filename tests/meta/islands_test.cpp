/*
 * Plays the island building screen headlessly and checks that the objects on show, the stored
 * progress and the labels agree after each action. A test describes the islands in a Setup, where
 * prices holds one list per island and one price per house, and then spends balls through steps()
 * or Increase_Filler(). Game time moves only when a test runs it, so anything after a cube's jump
 * or a slide of the row needs an h.run() long enough to end it. Stored values are read back
 * through the game::PP keys, and several tests write those keys first to imitate an earlier
 * session.
 */
#include <gtest/gtest.h>

#include "tests/meta/IslandFixture.h"
#include "tests/support/Batch_Recording_Store.h"

using meta_testing::Island_Screen;

namespace {

TEST(IslandSetUp, FirstRunUnlocksIslandZeroAndShowsItsFirstHouseOnly) {
    Island_Screen s;
    // The fallback of -1 can't pass for a stored value, so reading 1 proves that set-up wrote the
    // key.
    EXPECT_EQ(s.h.store->getFloat(game::PP::Island_Key(0), -1), 1.0f);
    // A locked island has no key at all, which is why this asks for the key and not for a value of
    // 0.
    EXPECT_FALSE(s.h.store->hasKey(game::PP::Island_Key(1)));
    EXPECT_EQ(s.manager->Current_Island, 0);
    EXPECT_EQ(s.manager->Island_Infront, 0);

    auto& first = s.house(0, 0);
    EXPECT_TRUE(first.gameObject().activeSelf());
    EXPECT_TRUE(first.House_Incomplete->activeSelf());
    EXPECT_FALSE(first.House_Complete->activeSelf());
    EXPECT_TRUE(first.Canvas_Gameobject->activeSelf());
    EXPECT_EQ(s.percentage(0, 0), "0%");
    EXPECT_FLOAT_EQ(s.fill(0, 0), 0.0f);
    EXPECT_FALSE(first.HouseCompleted);
    // House 0 is the one under construction; the later houses stay hidden until the one before
    // them is finished.
    for (int k = 1; k < 3; ++k) EXPECT_FALSE(s.house(0, k).gameObject().activeSelf()) << "house " << k;
    // A locked island shows no house at all.
    for (int k = 0; k < 2; ++k) EXPECT_FALSE(s.house(1, k).gameObject().activeSelf());

    // Island 0 has nothing before it, so only the forward arrow shows. It shows although island 1
    // is still locked, because locked islands can be browsed.
    EXPECT_FALSE(s.manager->Button_Backward->activeSelf());
    EXPECT_TRUE(s.manager->Button_Forward->activeSelf());
    EXPECT_EQ(s.manager->Text_IslandName->text, "Isle 0");
    EXPECT_EQ(s.manager->Text_remainingBalls->text, "100");
    EXPECT_TRUE(s.bgs[0]->activeSelf());
    EXPECT_FALSE(s.bgs[1]->activeSelf());
    EXPECT_EQ(s.manager->Island_Banner_Image->sprite, "banner_0");
}

TEST(IslandSetUp, StoredProgressIsShownAndTheLastUnlockedIslandIsCurrent) {
    Island_Screen::Setup setup;
    setup.prices = {{2, 2, 2}, {4, 4}, {3, 3}};
    Island_Screen s(setup);
    // Progress of a later session, read again: island 1 unlocked, its house 0 done and house 1
    // a quarter built.
    s.h.store->setFloat(game::PP::Island_Key(1), 1);
    // Four fills at a price of 4 finish house 0, and one fill of 4 below gives house 1 its 25%.
    s.h.store->setInt(game::PP::Island_House_Key(1, 0), 4);
    s.h.store->setInt(game::PP::Island_House_Key(1, 1), 1);
    // The screen was already set up with island 0 current, so this call has to replace that state
    // from the store. Island 0 has no fills stored here, yet island 1 becomes current: the last
    // unlocked island decides, not the first unfinished one.
    s.manager->Activate_Islands();
    EXPECT_EQ(s.manager->Current_Island, 1);
    EXPECT_EQ(s.manager->Island_Infront, 1);
    EXPECT_EQ(s.island(1).Current_House, 1);
    EXPECT_TRUE(s.house(1, 0).HouseCompleted);
    EXPECT_TRUE(s.house(1, 0).House_Complete->activeSelf());
    EXPECT_FALSE(s.house(1, 0).Canvas_Gameobject->activeSelf());
    EXPECT_EQ(s.percentage(1, 1), "25%");
    EXPECT_FLOAT_EQ(s.fill(1, 1), 0.25f);
    EXPECT_TRUE(s.bgs[1]->activeSelf());
    EXPECT_FALSE(s.bgs[0]->activeSelf());
}

TEST(IslandSetUp, AFillCountAboveItsPriceCountsAsFinished) {
    Island_Screen::Setup setup;
    setup.prices = {{3, 3, 3}};
    Island_Screen s(setup);
    // Five fills against a price of 3 must count as done. A test for equality would leave the
    // house open with more than 100% built and no step that could ever finish it.
    s.h.store->setInt(game::PP::Island_House_Key(0, 0), 5);  // priced 5 when it was built
    s.manager->Activate_Islands();
    EXPECT_TRUE(s.house(0, 0).HouseCompleted);
    EXPECT_EQ(s.island(0).Current_House, 1);
    EXPECT_EQ(s.percentage(0, 1), "0%");
}

// One row of the rounding table: the price of house 0, the fills bought, and the label expected
// after the last of them. Each row keeps steps below price, so the house is still unfinished and
// its label can be read.
struct Percentage_Case {
    int price, steps;
    const char* shown;
};

TEST(FillSteps, EachStepSpendsOneBallStoresOneFillAndShowsTheRoundedShare) {
    // The rows tell rounding from cutting off: 2 of 3 is 66.7 and shows 67%, 1 of 8 is 12.5 and
    // shows 13%, and 1 of 200 is 0.5 and shows 1%. Cutting off would give 66%, 12% and 0%.
    const Percentage_Case cases[] = {
        {10, 1, "10%"}, {3, 1, "33%"}, {3, 2, "67%"}, {8, 1, "13%"} /* 12.5 rounds up */, {200, 1, "1%"},
    };
    for (const auto& c : cases) {
        Island_Screen::Setup setup;
        setup.prices = {{c.price, 5, 5}};
        setup.balls = 50;
        // Each row gets its own screen, so its price is in place at set-up and fills and balls
        // start afresh.
        Island_Screen s(setup);
        s.steps(c.steps);
        SCOPED_TRACE(std::to_string(c.steps) + " of " + std::to_string(c.price));
        EXPECT_EQ(s.percentage(0, 0), c.shown);
        EXPECT_EQ(s.stored(0, 0), c.steps);
        EXPECT_EQ(game::PP::PlayerBalls(), 50 - c.steps);
        // The bar takes the exact share while the label is rounded: 1 of 200 fills the bar to
        // 0.005 although the text says 1%.
        EXPECT_FLOAT_EQ(s.fill(0, 0), float(c.steps) / float(c.price));
        EXPECT_EQ(s.manager->Text_remainingBalls->text, std::to_string(50 - c.steps));
    }
}

TEST(FillSteps, TheBallTheFillAndTheIslandItOpensAreSavedInOneCommit) {
    Island_Screen::Setup setup;
    // With a single house at price 1, one ball pays for the fill, finishes the island and opens
    // the next, so one step has to write all three keys.
    setup.prices = {{1}, {5}};
    Island_Screen s(setup);
    testing_support::Batch_Recording_Store recorder;
    // Bound after set-up, so the recorder sees the step's writes and not those of the set-up. The
    // ball count is then written again because the step reads it from the store now bound.
    game::PP::bind(recorder);
    game::PP::PlayerBalls(10);
    s.steps(1);
    const auto& batch = recorder.batchOf;
    // These stop the test when a key was not written, since at() below would throw on a missing
    // one.
    ASSERT_EQ(batch.count(game::PP::Island_House_Key(0, 0)), 1u);
    ASSERT_EQ(batch.count(game::PP::Island_Key(1)), 1u);
    // Equal numbers would also be found if every write carried 0, so that case is ruled out before
    // the three are compared.
    EXPECT_NE(batch.at("_PlayerBalls"), 0);
    EXPECT_EQ(batch.at("_PlayerBalls"), batch.at(game::PP::Island_House_Key(0, 0)));
    EXPECT_EQ(batch.at("_PlayerBalls"), batch.at(game::PP::Island_Key(1)));
    EXPECT_FALSE(recorder.inBatch());
    // The recorder is declared after the screen and so is destroyed before it; the screen's own
    // store is bound again while both still exist.
    game::PP::bind(*s.h.store);
}

TEST(FillSteps, TheThrowSoundAndPulsePlayOnTheFirstAndEveryThirdStepAfter) {
    for (int vibration : {1, 2}) {
        Island_Screen::Setup setup;
        // A price of 20 keeps house 0 unfinished through all eight steps, so no completion effects
        // mix with the counts.
        setup.prices = {{20, 5, 5}};
        setup.vibration = vibration;
        Island_Screen s(setup);
        std::vector<int> throws, pulses;
        for (int step = 1; step <= 8; ++step) {
            // Both counts are taken before the step, so a rise belongs to this step alone and its
            // number can be listed.
            const int before = s.sounds("Gem_ThrowSound"), pulsesBefore = s.haptics().count();
            s.manager->Increase_Filler();
            if (s.sounds("Gem_ThrowSound") > before) throws.push_back(step);
            if (s.haptics().count() > pulsesBefore) pulses.push_back(step);
        }
        // Eight steps cover three plays: the first, then steps 4 and 7, each three after the last.
        EXPECT_EQ(throws, (std::vector<int>{1, 4, 7}));
        // A vibration counter of 2 silences the pulse only; the throw sound keeps its rhythm.
        EXPECT_EQ(pulses, vibration == 1 ? (std::vector<int>{1, 4, 7}) : std::vector<int>{})
            << "vibration counter " << vibration;
    }
}

TEST(FillSteps, WithoutBallsAStepSpendsNothingAndOnlyRefreshesTheCount) {
    Island_Screen::Setup setup;
    setup.balls = 0;
    Island_Screen s(setup);
    // Written straight to the store under the balls' key, so the count is 0 whatever set-up left
    // there.
    s.h.store->setInt(game::PP::PlayerBalls.key, 0);
    s.steps(3);
    EXPECT_EQ(s.stored(0, 0), 0);
    EXPECT_EQ(s.manager->Text_remainingBalls->text, "0");
    EXPECT_EQ(s.sounds("Gem_ThrowSound"), 0);
}

TEST(FillSteps, EachStepThrowsACubeOfARandomColourThatLandsOnTheHouse) {
    Island_Screen s;
    s.steps(2);
    std::vector<pf::Object*> flying;
    // Active cubes are the ones in flight; inactive ones are free for the next throw. Two steps
    // with no time run between them leave exactly two in the air.
    for (auto& c : s.pool->bullets)
        if (c->activeSelf()) flying.push_back(c.get());
    ASSERT_EQ(flying.size(), 2u);
    const auto* a = flying[0]->getComponentInChildren<pf::Renderer>()->drawnMaterial();
    const auto* b = flying[1]->getComponentInChildren<pf::Renderer>()->drawnMaterial();
    EXPECT_NE(a->color, b->color);
    EXPECT_EQ(a->getColor("_EmissionColor"), a->color);
    // The small extra time carries both cubes past the end of their jump.
    s.h.run(s.manager->Jump_Duration + 0.05);
    // Landing switches a cube off but does not destroy it, so these pointers stay usable and the
    // position below can still be read.
    for (auto* c : flying) EXPECT_FALSE(c->activeSelf()) << "free again once landed";
    EXPECT_NEAR(
        glm::distance(flying[0]->transform().position(), s.house(0, 0).Visual->transform().position()), 0,
        1e-4);
}

TEST(HouseCompletion, FinishingAHouseShowsTheNextAndStopsTheHold) {
    Island_Screen::Setup setup;
    setup.prices = {{2, 3, 3}, {5}};
    Island_Screen s(setup);
    // Set by hand as if the button were being held. The steps are called directly, so when both
    // flags are false afterwards, finishing the house cleared them and not a release.
    s.hold->pointerDown = s.hold->holdStarted = true;
    s.steps(2);
    auto& done = s.house(0, 0);
    EXPECT_TRUE(done.HouseCompleted);
    EXPECT_TRUE(done.House_Complete->activeSelf());
    EXPECT_FALSE(done.House_Incomplete->activeSelf());
    EXPECT_FALSE(done.Canvas_Gameobject->activeSelf());
    EXPECT_FLOAT_EQ(s.fill(0, 0), 1.0f);
    auto& next = s.house(0, 1);
    EXPECT_TRUE(next.gameObject().activeSelf());
    EXPECT_TRUE(next.House_Incomplete->activeSelf());
    EXPECT_TRUE(next.Canvas_Gameobject->activeSelf());
    // The confetti belongs to the house that appears, not to the one just finished.
    EXPECT_TRUE(next.Confetti->isPlaying());
    EXPECT_EQ(s.island(0).Current_House, 1);
    EXPECT_EQ(s.sounds("New_HouseUnlocked"), 1);
    EXPECT_FALSE(s.hold->pointerDown);
    EXPECT_FALSE(s.hold->holdStarted);
    EXPECT_FALSE(s.house(0, 2).gameObject().activeSelf());
}

TEST(HouseCompletion, OnlyHouseZeroOfIslandZeroInformsTheTutorial) {
    Island_Screen::Setup setup;
    setup.prices = {{1, 1}, {1, 1}};
    Island_Screen s(setup);
    s.steps(1);
    EXPECT_EQ(s.tutorial->calls, 1);
    s.steps(1);  // house 1 of island 0; island 1 opens
    // Needed before the next steps: a step taken while the islands are moving is ignored, and
    // island 1 would stay unbuilt.
    s.h.run(4.5);  // the island's moment and the slide
    s.steps(2);  // both houses of island 1
    EXPECT_EQ(s.tutorial->calls, 1);
    // Shows that island 1's second house really was built, so the unchanged call count is not just
    // the result of ignored steps.
    EXPECT_EQ(s.stored(1, 1), 1);
}

TEST(IslandOpening, TheLastHouseOpensTheNextIslandAndTheRowSlidesThere) {
    Island_Screen::Setup setup;
    setup.prices = {{1, 1}, {2, 2}};
    Island_Screen s(setup);
    auto& complete = s.h.world.createObject("Panel_Island_Complete");
    complete.setActive(false);
    s.manager->Panel_Island_Complete = complete.ref();
    // The time the finished island stays in view; the checks below are placed just before and just
    // after it ends.
    const float look = s.manager->Island_Complete_Time;
    s.hold->pointerDown = s.hold->holdStarted = true;
    // Two houses at one ball each: the second step finishes island 0.
    s.steps(2);
    EXPECT_TRUE(complete.activeSelf()) << "Island complete!";
    EXPECT_EQ(s.h.store->getFloat(game::PP::Island_Key(1), 0), 1.0f);
    EXPECT_EQ(s.sounds("New_IslandUnlocked"), 1);
    // Progress moves on at once, while the view stays on the finished island until the slide.
    // Store and current island must not wait for the animation.
    EXPECT_EQ(s.manager->Current_Island, 1);
    EXPECT_TRUE(s.bgs[0]->activeSelf()) << "the finished island's sky for its moment";
    EXPECT_FALSE(s.bgs[1]->activeSelf());
    EXPECT_TRUE(s.house(1, 0).gameObject().activeSelf());
    EXPECT_FALSE(s.hold->pointerDown);
    EXPECT_FALSE(s.hold->holdStarted);
    EXPECT_EQ(game::PP::IslandHouses_Maxed(), 0);

    auto x = [&] { return s.manager->transform().position().x; };
    // Each burst is a root object named Confetti and is counted by that name, so the count of 2 on
    // arrival includes the first burst.
    auto confetti = [&] {
        int n = 0;
        for (auto* r : s.h.world.roots())
            if (r->name == "Confetti") ++n;
        return n;
    };
    EXPECT_EQ(confetti(), 1) << "over the finished island";
    // The slide starts after the cube's jump plus the look time. This stops 0.05 s short of it,
    // and the 0.1 s run further down ends 0.05 s past it.
    s.h.run(setup.jumpDuration + look - 0.05);
    EXPECT_FLOAT_EQ(x(), 0.0f) << "the last cube lands, then the finished island is looked at";
    EXPECT_TRUE(complete.activeSelf());
    EXPECT_TRUE(s.manager->isMovingIslands) << "nothing is built meanwhile";
    s.h.run(0.1);
    EXPECT_FALSE(complete.activeSelf());
    EXPECT_TRUE(s.manager->isMovingIslands);
    EXPECT_TRUE(s.bgs[1]->activeSelf()) << "the next island's as the row slides";
    EXPECT_FALSE(s.bgs[0]->activeSelf());
    EXPECT_EQ(s.manager->Island_Banner_Image->sprite, "banner_1");
    EXPECT_FALSE(s.manager->Button_Forward->activeSelf()) << "island 1 is the last";
    EXPECT_TRUE(s.manager->Button_Backward->activeSelf());
    EXPECT_EQ(s.manager->Text_IslandName->text, "Isle 1");

    // A step while the row slides does nothing, not even a refresh of the count.
    game::PP::PlayerBalls(77);
    s.manager->Increase_Filler();
    EXPECT_EQ(s.stored(1, 0), 0);
    EXPECT_NE(s.manager->Text_remainingBalls->text, "77");

    // The slide is already 0.05 s old, so a full moveTime is enough to complete it.
    s.h.run(setup.moveTime);
    EXPECT_FLOAT_EQ(x(), -setup.gap);
    EXPECT_FALSE(s.manager->isMovingIslands);
    EXPECT_EQ(confetti(), 2) << "and again on arrival";
    s.manager->Increase_Filler();
    EXPECT_EQ(s.stored(1, 0), 1);
}

TEST(IslandOpening, TheLastHouseOfTheLastIslandEndsBuildingForGood) {
    Island_Screen::Setup setup;
    setup.prices = {{1}, {1, 1}};
    Island_Screen s(setup);
    s.steps(1);
    s.h.run(4.5);  // the island's moment and the slide
    ASSERT_EQ(s.manager->Current_Island, 1);
    EXPECT_TRUE(s.buildFace());
    s.steps(2);
    // With no island left to open, the last house sets this flag instead of writing a key for an
    // island 2, and the screen turns to the home face.
    EXPECT_EQ(game::PP::IslandHouses_Maxed(), 1);
    EXPECT_FALSE(s.buildFace());
    EXPECT_TRUE(game::Panel_Manager::instance->Camera_HomeScreen->activeSelf());
    EXPECT_FALSE(s.h.store->hasKey(game::PP::Island_Key(2)));
    // Still the one sound from island 1's opening; the end of the last island adds none.
    EXPECT_EQ(s.sounds("New_IslandUnlocked"), 1);
    // Every house is finished: a step does nothing at all.
    const int balls = game::PP::PlayerBalls();
    s.steps(1);
    EXPECT_EQ(game::PP::PlayerBalls(), balls);
}

TEST(IslandSetUp, AnIslandFinishedWithNothingOpenedAfterItIsRepairedAtSetUp) {
    // Stored progress that an update left behind: a house taken out of an island the player was
    // one house short of finishing, or an island appended after the last was finished.
    struct Case {
        const char* name;
        std::vector<std::vector<int32_t>> prices;
        int32_t builtIslands;  // islands 0..builtIslands-1 open with every house finished
        // maxed is the flag stored before set-up and maxedAfter the one expected after it. The two
        // differ both ways: 0 becomes 1 when the last island is found finished, and 1 goes back to
        // 0 when an island has been appended.
        int32_t maxed;
        int32_t current, maxedAfter;
        bool buildFace;
    } cases[] = {
        {"a house taken away", {{2, 2}, {3}}, 1, 0, 1, 0, true},
        {"the last island finished", {{2}, {2, 2}}, 2, 0, 1, 1, false},
        {"an island appended after the end", {{2}, {2}, {5, 5}}, 2, 1, 2, 0, true},
        {"nothing wrong", {{2, 2}, {3}}, 0, 0, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Island_Screen::Setup setup;
        setup.prices = c.prices;
        setup.balls = 10;
        // Set-up must find this progress already stored, so it is written from the hook and not
        // after construction. Each house gets exactly its price in fills, which makes it finished.
        setup.before = [&c] {
            auto& store = game::PP::store();
            for (int32_t n = 0; n < c.builtIslands; ++n) {
                store.setFloat(game::PP::Island_Key(n), 1);
                for (size_t k = 0; k < c.prices[size_t(n)].size(); ++k)
                    store.setInt(game::PP::Island_House_Key(n, int32_t(k)), c.prices[size_t(n)][k]);
            }
            game::PP::IslandHouses_Maxed(c.maxed);
        };
        Island_Screen s(setup);
        EXPECT_EQ(s.manager->Current_Island, c.current);
        EXPECT_EQ(s.h.store->getFloat(game::PP::Island_Key(c.current), 0), 1.0f);
        EXPECT_EQ(game::PP::IslandHouses_Maxed(), c.maxedAfter);
        EXPECT_EQ(s.buildFace(), c.buildFace);
        // With every house finished there is nothing left to step on, so the spending check
        // applies to the other rows only.
        if (!c.buildFace) continue;
        // Building goes on where it can.
        s.steps(1);
        EXPECT_EQ(game::PP::PlayerBalls(), 9);
        EXPECT_EQ(s.stored(c.current, 0), 1);
    }
}

TEST(Faces, BuildWhileThereAreBallsAndHousesLeftHomeOtherwise) {
    // Building needs at least one ball and a maxed flag of 0. The row with 1 ball is the lowest
    // count that still builds, and the row with 5 balls and maxed 1 shows that balls alone are not
    // enough.
    struct Case {
        int balls, maxed;
        bool build;
    } cases[] = {{5, 0, true}, {0, 0, false}, {5, 1, false}, {1, 0, true}};
    for (const auto& c : cases) {
        Island_Screen::Setup setup;
        setup.balls = c.balls;
        Island_Screen s(setup);
        game::PP::IslandHouses_Maxed(c.maxed);
        // The flag was changed behind the screen's back, so the faces have to be worked out again
        // by hand.
        game::Panel_Manager::instance->Check_For_Panel_Activation();
        auto* p = game::Panel_Manager::instance.get();
        SCOPED_TRACE(std::to_string(c.balls) + " balls, maxed " + std::to_string(c.maxed));
        EXPECT_EQ(p->Panel_Filler->activeSelf(), c.build);
        EXPECT_EQ(p->Camera_Build->activeSelf(), c.build);
        EXPECT_EQ(p->Panel_HomeScreen->activeSelf(), !c.build);
        EXPECT_EQ(p->Camera_HomeScreen->activeSelf(), !c.build);
    }
}

TEST(Faces, SpendingTheLastBallTurnsToTheHomeFace) {
    Island_Screen::Setup setup;
    setup.balls = 2;
    Island_Screen s(setup);
    EXPECT_TRUE(s.buildFace());
    s.steps(1);
    EXPECT_TRUE(s.buildFace());
    // The step that spends the last ball turns the face itself; no further press on an empty count
    // is needed.
    s.steps(1);
    EXPECT_FALSE(s.buildFace());
}

TEST(Browsing, ALockedIslandInViewIsGreyedWithAPadlockSayingWhatOpensIt) {
    Island_Screen s;
    auto& panel = s.h.world.createObject("Panel_Locked");
    auto& text = panel.addComponent<pf::Text>();
    s.manager->Panel_Locked = panel.ref();
    s.manager->Text_Locked = &text;
    // The panel was attached after set-up, so one refresh is asked for to bring it in line with
    // the island in view.
    s.manager->Update_Buttons_Activation();
    EXPECT_FALSE(panel.activeSelf()) << "the open island in view";
    const pf::Color own = Island_Screen::Ground_Colour;
    EXPECT_EQ(s.ground(0), own);
    const pf::Color grey = s.ground(1);
    EXPECT_TRUE(s.island(1).Locked_Look());
    // Grey is tested as red, green and blue lying close together; the 0.06 leaves room for a
    // slight tint.
    EXPECT_NEAR(grey.r, grey.g, 0.06f) << "greyed";
    EXPECT_NEAR(grey.g, grey.b, 0.06f);

    s.manager->MoveIsland_Forward();
    EXPECT_TRUE(panel.activeSelf());
    // The text names the island before the locked one, since finishing that one opens it.
    EXPECT_EQ(text.text, "Finish Isle 0 to open");
    EXPECT_EQ(s.manager->Text_IslandName->text, "Isle 1");
    // The arrows are ignored during a slide, so it has to end before the way back is pressed.
    s.h.run(1.1);
    s.manager->MoveIsland_Backward();
    EXPECT_FALSE(panel.activeSelf());
    s.h.run(1.1);

    s.steps(60);  // every house of island 0: island 1 opens and the row slides there
    s.h.run(4.5);
    EXPECT_EQ(s.manager->Current_Island, 1);
    EXPECT_FALSE(s.island(1).Locked_Look());
    EXPECT_EQ(s.ground(1), own) << "its own colours back";
    EXPECT_FALSE(panel.activeSelf());
}

TEST(CubePool, TheHundredAndFirstCubeInFlightGrowsThePoolByTen) {
    Island_Screen s;
    ASSERT_EQ(s.pool->bullets.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        pf::Object* cube = s.pool->GetBullet();
        ASSERT_NE(cube, nullptr);
        EXPECT_FALSE(cube->activeSelf()) << "a free cube comes back as it was";
        // Being active is what marks a cube as taken. Without this the pool would still count it
        // as free and never reach its limit.
        cube->setActive(true);
    }
    EXPECT_EQ(s.pool->bullets.size(), 100u);
    pf::Object* extra = s.pool->GetBullet();
    ASSERT_NE(extra, nullptr);
    EXPECT_TRUE(extra->activeSelf()) << "a new cube comes back active";
    EXPECT_EQ(s.pool->bullets.size(), 110u);

    s.pool->NewBulletCount = 0;
    // The pool grew from 100 to 110 and 101 cubes are out, so nine free ones are left. They are
    // still handed out with growth switched off.
    for (int i = 0; i < 9; ++i) {
        pf::Object* cube = s.pool->GetBullet();
        ASSERT_NE(cube, nullptr);
        cube->setActive(true);
    }
    // A caller has to expect null once no cube is free and NewBulletCount is 0.
    EXPECT_EQ(s.pool->GetBullet(), nullptr) << "full and not allowed to grow";
}

}  // namespace

namespace {

TEST(Browsing, TheArrowsSlideTheRowOneIslandAlongAndBuildingStaysOnTheCurrentIsland) {
    Island_Screen::Setup setup;
    // Ten balls per house on island 0 keep it unfinished, so it stays the current island while the
    // others are only looked at.
    setup.prices = {{10, 10}, {5}, {5}};
    Island_Screen s(setup);
    // The islands move together with the manager's own transform: island n is in view when x is -n
    // times the gap.
    auto x = [&] { return s.manager->transform().position().x; };
    s.manager->MoveIsland_Forward();
    EXPECT_EQ(s.manager->Island_Infront, 1);
    EXPECT_TRUE(s.bgs[1]->activeSelf());
    EXPECT_EQ(s.manager->Island_Banner_Image->sprite, "banner_1");
    EXPECT_EQ(s.manager->Text_IslandName->text, "Isle 1");
    EXPECT_TRUE(s.manager->Button_Backward->activeSelf());
    EXPECT_TRUE(s.manager->isMovingIslands);
    s.manager->MoveIsland_Forward();  // ignored while the row slides
    EXPECT_EQ(s.manager->Island_Infront, 1);
    s.h.run(setup.moveTime + 0.05);
    EXPECT_FLOAT_EQ(x(), -setup.gap);
    EXPECT_FALSE(s.manager->isMovingIslands);
    EXPECT_FALSE(s.house(1, 0).gameObject().activeSelf()) << "a locked island shows no house";

    s.manager->MoveIsland_Forward();
    s.h.run(setup.moveTime + 0.05);
    EXPECT_EQ(s.manager->Island_Infront, 2);
    EXPECT_FALSE(s.manager->Button_Forward->activeSelf());
    EXPECT_FLOAT_EQ(x(), -2 * setup.gap);

    // Island 2 is in view and locked, but the ball goes to island 0. Current_Island decides where
    // a step builds, not Island_Infront.
    s.manager->Increase_Filler();
    EXPECT_EQ(s.stored(0, 0), 1) << "building goes to the current island";

    s.manager->MoveIsland_Backward();
    s.h.run(setup.moveTime + 0.05);
    EXPECT_EQ(s.manager->Island_Infront, 1);
    EXPECT_FLOAT_EQ(x(), -setup.gap);
}

}  // namespace
