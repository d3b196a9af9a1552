/*
 * Checks how a fruit tree ripens by the clock and how a harvest pays. A tree keeps one date in the
 * store, under island and house number, and is ripe once more than the harvest time has passed
 * since then; harvesting pays the coins and writes a new date in one commit. Two kinds of time
 * matter: clock->advance moves the date the timer is measured against, while h.run plays frames,
 * animations and the periodic checks. The later tests wrap the store in Save_File to see what a
 * game ended at a given moment would leave behind.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/meta/TreeFixture.h"

using meta_testing::Tree_Screen;

namespace {

// A tree looks at its timer first after the enable delay and one interval; the 0.05 s makes sure
// that check has run.
constexpr double kFirstCheck = game::Fruit_Tree::Enable_Delay + game::Fruit_Tree::Check_Interval + 0.05;

// Negative seconds give a moment before the start: At(-3600) is one hour earlier.
std::string At(int64_t secondsFromStart) {
    return pf::formatDateTime(pf::addSeconds(Tree_Screen::Start, secondsFromStart));
}

TEST(FruitTreeTimer, RipensAfterMoreThanTheHarvestTimeAndCountsDownTheRest) {
    struct Case {
        const char* name;
        std::optional<int64_t> storedAgo;  // empty: nothing stored yet
        int32_t minutes;
        bool ready;
        // From 24 hours on, days take the place of seconds: 1500 minutes reads 1d 01:00, while
        // 1439 minutes is still 23:59:00.
        const char* countdown;
        bool takenAsNow = false;  // the stored moment is replaced by the current one
    } cases[] = {
        {"first sight starts a full ripening", std::nullopt, 60, false, "01:00:00"},
        {"exactly the harvest time is not enough", 3600, 60, false, "00:00:00"},
        {"one second more is", 3601, 60, true, ""},
        {"one second gone", 1, 60, false, "00:59:59"},
        {"a day and more shows its days", 0, 1500, false, "1d 01:00"},
        {"just under a day is still a clock", 0, 1439, false, "23:59:00"},
        {"two days and 59 minutes", 0, 2 * 1440 + 59, false, "2d 00:59"},
        {"a clock set back shows more than the harvest time", -3600, 60, false, "02:00:00"},
        // A moment further ahead than a whole harvest time came from a clock that ran far ahead
        // once (year 9999): it would keep the tree unripe for ages.
        {"more than the harvest time ahead is taken as now", -3601, 60, false, "01:00:00", true},
        {"thousands of years ahead are taken as now", -int64_t(7000) * 365 * 86400, 60, false, "01:00:00", true},
    };
    for (const auto& c : cases) {
        Tree_Screen s;
        game::PP::DefaultTreeHarvestTimeInMinutes(c.minutes);
        // The sign turns an age into a moment: 3601 is stored as 3601 s before the start, and
        // -3600 as an hour ahead, which leaves 2 hours of ripening.
        if (c.storedAgo) s.h.store->setString("0_0", At(-*c.storedAgo));
        s.finish(0, 1);
        s.h.run(kFirstCheck);
        auto& tree = s.tree(0, 0);
        EXPECT_EQ(tree.treeID, "0_0") << c.name;
        EXPECT_EQ(tree.IsReadyForHarvest, c.ready) << c.name;
        EXPECT_EQ(s.applesShown(0, 0), c.ready ? 5 : 0) << c.name;
        EXPECT_EQ(tree.Canvas_Time->activeSelf(), !c.ready) << c.name;
        if (!c.ready) {
            EXPECT_EQ(tree.Countdown(), c.countdown) << c.name;
        }
        // The stored date survives a check when it is usable; with none stored, or one too far
        // ahead, it becomes the current moment, At(0).
        EXPECT_EQ(s.stored("0_0"), At(c.storedAgo && !c.takenAsNow ? -*c.storedAgo : 0)) << c.name;
    }
}

TEST(FruitTreeTimer, CountdownFollowsTheClockAndTheTreeRipensWhenItRunsOut) {
    Tree_Screen s;
    s.finish(0, 1);
    s.h.run(kFirstCheck);
    auto& tree = s.tree(0, 0);
    // 1503 of 3600 s gone leaves 2097 s, which is 34:57.
    s.clock->advance(25 * 60 + 3);
    s.h.run(0.5);
    EXPECT_EQ(tree.Countdown(), "00:34:57");
    // 3603 s in all, just over the hour.
    s.clock->advance(35 * 60);
    s.h.run(0.5);
    EXPECT_TRUE(tree.IsReadyForHarvest);
    EXPECT_EQ(s.applesShown(0, 0), 5);
    EXPECT_FALSE(tree.Canvas_Time->activeSelf());
    // Ripe, it stops checking: a clock set back now does not unripen it.
    s.clock->advance(-7200);
    s.h.run(2);
    EXPECT_TRUE(tree.IsReadyForHarvest);
}

TEST(FruitTreeTimer, TreeIdNamesIslandAndHouseAndOnlyMeshesNamedAppleAreApples) {
    Tree_Screen::Setup setup;
    setup.prices = {{1, 1, 1}, {1, 1, 1}};
    Tree_Screen s(setup, 3);
    s.finish(0, 3);
    s.finish(1, 3);
    s.h.run(kFirstCheck);
    EXPECT_EQ(s.tree(1, 2).treeID, "1_2");
    EXPECT_EQ(s.tree(0, 1).treeID, "0_1");
    EXPECT_EQ(s.tree(0, 0).applesMeshFilters.size(), 3u);
    EXPECT_EQ(s.stored("1_2"), At(0));
}

TEST(FruitTreeTimer, AnUnreadableStoredTimeIsLoggedAndRipeningRestartsNow) {
    // The last one has the right form but names a day that does not exist.
    for (const char* bad : {"", "2025-06-01 10:00", "yesterday", "2025-02-30 10:00:00"}) {
        Tree_Screen s;
        s.h.store->setString("0_0", bad);
        s.finish(0, 1);
        s.h.world.log().clear();
        s.h.run(kFirstCheck);
        bool logged = false;
        for (const auto& l : s.h.world.log().lines())
            logged |= l.level == pf::LogLevel::Error && l.text == "Failed to parse the last saved time for tree 0_0.";
        EXPECT_TRUE(logged) << '"' << bad << '"';
        EXPECT_EQ(s.stored("0_0"), At(0)) << bad;
        EXPECT_FALSE(s.tree(0, 0).IsReadyForHarvest) << bad;
        EXPECT_EQ(s.tree(0, 0).Countdown(), "01:00:00") << bad;
    }
}

TEST(FruitTreeTimer, AnUnfinishedHouseChangesNothing) {
    Tree_Screen s;
    s.h.store->setString("0_0", At(-5 * 3600));  // long ripe, were the house finished
    s.h.store->setFloat(game::PP::Island_Key(0), 1);
    s.h.store->setInt(game::PP::Island_House_Key(0, 0), 3);  // of 10
    s.manager->Activate_Islands();
    auto& tree = s.tree(0, 0);
    // Compared with itself later, since the point is that the text does not change.
    const std::string before = tree.Countdown();
    s.h.run(3);
    EXPECT_FALSE(tree.IsReadyForHarvest);
    EXPECT_EQ(s.applesShown(0, 0), 0);
    EXPECT_EQ(tree.Countdown(), before);
    EXPECT_FALSE(s.notifier(0));
    EXPECT_EQ(s.stored("0_0"), At(-5 * 3600));
    EXPECT_FALSE(s.h.store->hasKey("0_1"));
}

TEST(FruitTreeTimer, TutorialBackDatingRipensAtTheNextCheckWhateverTheHarvestTime) {
    // Remote tuning can set the harvest time far beyond the hour it ships with.
    for (int32_t minutes : {1, 60, 120, 121, 600, 100000}) {
        Tree_Screen s;
        game::PP::DefaultTreeHarvestTimeInMinutes(minutes);
        s.finish(0, 1);
        s.h.run(kFirstCheck);
        auto& tree = s.tree(0, 0);
        // The clock stands still, so from here only the back-dating can ripen the tree.
        ASSERT_FALSE(tree.IsReadyForHarvest);
        tree.GetReadyForTutorial();
        s.h.run(game::Fruit_Tree::Check_Interval + 0.02);
        EXPECT_TRUE(tree.IsReadyForHarvest) << minutes << " minutes";
    }
}

struct Ripe_Tree : Tree_Screen {
    Ripe_Tree() {
        // Two hours old against a harvest time of one hour, and stored before the house is
        // finished, so the first check finds the tree ripe.
        h.store->setString("0_0", At(-2 * 3600));
        finish(0, 1);
        h.run(kFirstCheck);
        recording().clear();
    }
};

TEST(FruitTreeHarvest, EachAppleFliesToTheCounterPayingOneCoinAndTheTimerRestarts) {
    Ripe_Tree s;
    auto& tree = s.tree(0, 0);
    ASSERT_TRUE(tree.IsReadyForHarvest);
    std::vector<glm::vec3> rest;
    // The apples are moved by the animation and must be back in these places afterwards, ready for
    // the next ripening.
    for (auto& a : tree.applesMeshFilters) rest.push_back(a->transform().localPosition());
    game::PP::PlayerCash(7);
    s.coins->Update_Coins();
    // Sets the new timer, At(30), apart from the start time, so the checks can tell when it was
    // taken.
    s.clock->advance(30);

    tree.PlayFruit_Animation();
    s.h.run(game::Fruit_Tree::Apple_Rise_Time + 0.05);
    EXPECT_EQ(tree.instantiatedObjects.size(), 5u) << "one coin picture per apple";
    EXPECT_FLOAT_EQ(tree.applesMeshFilters[0]->transform().localPosition().y, game::Fruit_Tree::Apple_Rise_Y);
    EXPECT_EQ(game::PP::PlayerCash(), 7) << "nothing is paid while the apples rise";

    // The flights launch 0.6 s in. The whole payment is stored at the launch, with the new
    // timer; the counter rises one coin as each flight starts, `delay` apart.
    std::vector<double> shownAt;
    std::string shown = s.coins->Text_Coins->text;
    const double launch = s.h.now() + (game::Fruit_Tree::Coins_Delay - game::Fruit_Tree::Apple_Rise_Time);
    std::vector<std::string> stored;  // cash and timer, each time they change
    for (int f = 0; f < 120; ++f) {
        s.h.frames(1);
        const std::string now = std::to_string(game::PP::PlayerCash()) + " coins, timer " + s.stored("0_0");
        // Only changes are kept, so exactly two entries at the end mean that cash and timer
        // changed within the same frame.
        if (stored.empty() || stored.back() != now) stored.push_back(now);
        if (s.coins->Text_Coins->text != shown) {
            EXPECT_EQ(std::stoi(s.coins->Text_Coins->text), std::stoi(shown) + 1) << "one coin at a time";
            shown = s.coins->Text_Coins->text;
            shownAt.push_back(s.h.now() - launch);
            EXPECT_EQ(s.sounds("CoinFlying"), int(shownAt.size())) << "each coin with its sound";
        }
    }
    EXPECT_EQ(stored, (std::vector<std::string>{"7 coins, timer " + At(-2 * 3600), "12 coins, timer " + At(30)}))
        << "paid in one go, in the same step as the timer";
    EXPECT_EQ(game::PP::PlayerCash(), 12);
    EXPECT_EQ(s.sounds("CoinFlying"), 5);
    EXPECT_EQ(s.coins->Text_Coins->text, "12");
    ASSERT_EQ(shownAt.size(), 5u);
    EXPECT_LT(shownAt[0], 0.05);
    // The gaps are measured by looking once per frame, hence the tolerance of 0.02 s around 0.1 s.
    for (size_t i = 1; i < shownAt.size(); ++i) EXPECT_NEAR(shownAt[i] - shownAt[i - 1], 0.1, 0.02) << i;

    EXPECT_FALSE(tree.IsReadyForHarvest);
    EXPECT_EQ(s.stored("0_0"), At(30)) << "timed from the launch";
    EXPECT_EQ(tree.Countdown(), "01:00:00");
    EXPECT_EQ(s.applesShown(0, 0), 0);
    for (size_t k = 0; k < rest.size(); ++k)
        EXPECT_EQ(tree.applesMeshFilters[k]->transform().localPosition(), rest[k]) << "apple " << k;
    EXPECT_TRUE(s.manager->Coin_Images_Parent->gameObject().children().size() == 1u)
        << "only the counter target is left; the coin pictures are gone";
}

// The save file as a killed game leaves it: a write reaches `disk` when it is committed (at once
// outside a batch; at the outermost commit, or a flush, inside one). Reads and the live values
// are the wrapped store's. Every commit is kept, so a test can look at each moment the game
// could have died.
class Save_File : public pf::KeyValueStore {
public:
    using Values = std::map<std::string, Value>;
    // Starts with a copy of the live values, so what was stored before the wrapping counts as
    // saved. The live store is not owned and must outlive the reads.
    explicit Save_File(pf::KeyValueStore& live) : disk(live.all()), live_(live) {}

    int32_t getInt(std::string_view k, int32_t d) const override { return live_.getInt(k, d); }
    float getFloat(std::string_view k, float d) const override { return live_.getFloat(k, d); }
    std::string getString(std::string_view k, std::string_view d) const override { return live_.getString(k, d); }
    bool hasKey(std::string_view k) const override { return live_.hasKey(k); }
    Values all() const override { return live_.all(); }
    void setInt(std::string_view k, int32_t v) override { live_.setInt(k, v), write(k, v); }
    void setFloat(std::string_view k, float v) override { live_.setFloat(k, v), write(k, v); }
    void setString(std::string_view k, std::string_view v) override { live_.setString(k, v), write(k, std::string(v)); }
    void deleteKey(std::string_view k) override { live_.deleteKey(k), write(k, std::nullopt); }
    void deleteAll() override {
        // all() returns a copy, so keys can be deleted while the loop walks over it. Outside a
        // batch each deletion is a commit of its own.
        for (const auto& [k, v] : live_.all()) deleteKey(k);
    }
    // Writes out what is pending even inside an open batch, and leaves the depth as it is.
    void flush() override { commit(); }
    void beginBatch() override { ++depth_; }
    void commitBatch() override {
        // Nested batches count down: from depth 2 to 1 nothing is written, from 1 to 0 the pending
        // values are.
        if (--depth_ == 0) commit();
    }

    Values disk;
    std::vector<Values> commits;

private:
    void write(std::string_view k, std::optional<Value> v) {
        // A key written twice in a batch keeps the last value alone, so the save misses the first
        // unless a flush comes between.
        pending_[std::string(k)] = std::move(v);
        if (depth_ == 0) commit();
    }
    void commit() {
        // An empty commit adds nothing, so each entry in commits stands for at least one write.
        if (pending_.empty()) return;
        for (auto& [k, v] : pending_)
            if (v)
                disk[k] = *v;
            else
                disk.erase(k);
        pending_.clear();
        commits.push_back(disk);
    }
    pf::KeyValueStore& live_;
    std::map<std::string, std::optional<Value>> pending_;
    int depth_ = 0;
};

int32_t Cash(const Save_File::Values& save) {
    auto it = save.find(std::string(game::PP::PlayerCash.key));
    return it == save.end() ? 0 : std::get<int32_t>(it->second);
}
std::string Timer(const Save_File::Values& save) {
    auto it = save.find("0_0");
    return it == save.end() ? "" : std::get<std::string>(it->second);
}

// A ripe tree with 7 coins in the save, harvested through the island manager 30 s after it
// ripened; the save is watched commit by commit.
struct Watched_Harvest {
    Watched_Harvest() {
        game::PP::PlayerCash(7);
        s->coins->Update_Coins();
        // The 7 coins are stored before the wrapping, so they are already in disk; writes of the
        // harvest then reach the file through the new binding.
        file = std::make_unique<Save_File>(*s->h.store);
        game::PP::bind(*file);
        s->clock->advance(30);
        s->manager->Harvest();
    }
    // Optional, so a test can end the game with s.reset() and keep the file. After that only disk
    // and commits may be read, because the getters forward to a store that is gone.
    std::optional<Ripe_Tree> s{std::in_place};
    std::unique_ptr<Save_File> file;
};

TEST(FruitTreeHarvest, EveryCommitOfTheSaveHoldsTheOldTimerAndCashOrTheNewTimerAndTheWholePayment) {
    Watched_Harvest w;
    w.s->h.run(6);
    ASSERT_EQ(game::PP::PlayerCash(), 12);
    // Without a commit the loop would pass without checking anything.
    ASSERT_FALSE(w.file->commits.empty());
    // A new timer with the old cash would lose the five coins; the old timer with the new cash
    // would pay them a second time after a restart.
    for (const auto& save : w.file->commits) {
        const bool before = Timer(save) == At(-2 * 3600) && Cash(save) == 7;
        const bool after = Timer(save) == At(30) && Cash(save) == 12;
        EXPECT_TRUE(before || after) << "a commit with timer " << Timer(save) << " and " << Cash(save) << " coins";
    }
    EXPECT_EQ(Timer(w.file->disk), At(30));
    EXPECT_EQ(Cash(w.file->disk), 12);
}

TEST(FruitTreeHarvest, AGameClosedAtAnyMomentOfAHarvestEndsWithItsCoinsPaidOnce) {
    // Seconds after the press: the sickle cuts for 2 s, the apples rise for 0.6 s, then the five
    // flights start 0.1 s apart.
    struct Case {
        const char* name;
        double at;
        // From the launch on the counter lags behind the save: at 2.65 s it shows 8 while 12 coins
        // are stored.
        const char* counter;  // what the counter showed just before the close
        bool restarted;
    } cases[] = {
        {"during the sickle", 1.0, "7", false},
        {"as the apples rise", 2.3, "7", false},
        {"as the first coin flies", 2.65, "8", true},
        {"before the last coin's flight", 2.95, "11", true},
        {"after every coin arrived", 6.0, "12", true},
    };
    for (const auto& c : cases) {
        Save_File::Values save;
        {
            Watched_Harvest w;
            w.s->h.run(c.at);
            EXPECT_EQ(w.s->coins->Text_Coins->text, c.counter) << c.name;
            // Copied out before the reset, because the file goes away with this block.
            save = w.file->disk;
            w.s.reset();  // the game ends: only what was committed is left
        }
        EXPECT_EQ(Cash(save), c.restarted ? 12 : 7) << c.name;
        EXPECT_EQ(Timer(save), c.restarted ? At(30) : At(-2 * 3600)) << c.name;

        // The next run starts from that save.
        Tree_Screen s;
        for (const auto& [key, value] : save) {
            if (auto i = std::get_if<int32_t>(&value)) s.h.store->setInt(key, *i);
            if (auto f = std::get_if<float>(&value)) s.h.store->setFloat(key, *f);
            if (auto t = std::get_if<std::string>(&value)) s.h.store->setString(key, *t);
        }
        // One second after the harvest by the clock: a new timer is 1 s old, an old one is past
        // two hours and ripe.
        s.clock->advance(31);
        s.coins->Update_Coins();
        EXPECT_EQ(s.coins->Text_Coins->text, std::to_string(Cash(save))) << c.name << ": the counter shows the save";
        s.manager->Activate_Islands();
        s.h.run(kFirstCheck);
        EXPECT_EQ(s.tree(0, 0).IsReadyForHarvest, !c.restarted) << c.name << ": ripe again only if it was not harvested";
        s.manager->Harvest();  // does nothing when the harvest was done
        s.h.run(6);
        // The first press either pays the missing five (7 to 12) or finds nothing ripe; this
        // second one must add nothing.
        s.manager->Harvest();
        s.h.run(6);
        EXPECT_EQ(game::PP::PlayerCash(), 12) << c.name;
        EXPECT_EQ(s.coins->Text_Coins->text, "12") << c.name;
        EXPECT_FALSE(s.tree(0, 0).IsReadyForHarvest) << c.name;
    }
}

TEST(FruitTreeHarvest, ATreeGoneWhileItsCoinsFlyLeavesTheCounterAtTheStoredBalance) {
    Watched_Harvest w;
    w.s->h.run(2.75);  // two of the five coins have flown
    ASSERT_EQ(w.s->coins->Text_Coins->text, "9");
    // Three coins have not flown yet; they are already in the stored balance, so the counter has
    // to catch up from 9 to 12 without the tree.
    w.s->h.world.destroy(&w.s->tree(0, 0).gameObject());
    w.s->h.run(2);
    EXPECT_EQ(game::PP::PlayerCash(), 12);
    EXPECT_EQ(w.s->coins->Text_Coins->text, "12");
}

}  // namespace
