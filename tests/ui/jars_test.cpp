/*
 * Checks the jar screen from the hub's side: a test builds a level of goals, starts the world,
 * reports finished stacks by colour and count, and reads back the jar texts, fills, level score
 * and number of passes. With several jars the numbers change at once, while a single jar counts up
 * over time, so tests of the latter must run the world before they read the outcome. Settings such
 * as the duration or the goal text are changed between construction and `start()`.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Chip_Level_Data.h"
#include "core/Fruits_Images.h"
#include "core/Game_Controller.h"
#include "core/Level_Manager.h"
#include "core/PP.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/Harness.h"
#include "ui/All_Jars_References.h"

namespace {

using game::Chip_Color;
using game::PP;

// A hub, a level manager without a board, and the jar screen with its three layouts, for one
// level of goals.
struct Jars {
    testing_support::Harness h;
    pf::World& world = h.world;
    game::Game_Controller* hub = nullptr;
    game::Level_Manager* lm = nullptr;
    game::All_Jars_References* jars = nullptr;
    pf::Text* caption = nullptr;
    pf::Text* caption2 = nullptr;
    pf::Object* bg = nullptr;
    pf::Object* popup = nullptr;
    int passes = 0;

    explicit Jars(game::Single_Level_Data level, int levelIndex = 0) {
        PP::bind(*h.store);
        PP::CurrentLevel(levelIndex);
        auto data = std::make_shared<game::Chip_Level_Data>();
        // Repeats the level up to and including the wanted index, so that CurrentLevel finds an
        // entry: index 6 needs seven copies.
        data->Single_Level_Data.assign(size_t(levelIndex) + 1, level);
        auto fruits = std::make_shared<game::Fruits_Images>();
        // Colours are numbered from 1 and pictures from 0, so colour c has its picture at c - 1.
        // The name carries the colour's number, which lets a test work out the expected sprite
        // straight from the colour.
        for (int c = 1; c <= 10; ++c) fruits->Fruit_image.push_back("fruit_" + std::to_string(c));
        // Stays open to the end of the constructor, so the whole screen is wired before the scope
        // closes.
        pf::World::BuildScope scope(world);
        hub = &world.createObject("Game_Controller").addComponent<game::Game_Controller>();
        lm = &world.createObject("Level_Manager").addComponent<game::Level_Manager>();
        lm->Chip_Level_Data = data;
        auto& canvas = world.createObject("Canvas");
        canvas.addComponent<pf::Canvas>();
        // Gives every placed object the same anchors and size and only its own position. The
        // screen rests at y = 200 and the pop-up at y = 900, far enough apart to show whether the
        // jars have flown.
        auto rect = [](pf::Object& o, glm::vec2 pos) {
            o.addComponent<pf::RectTransform>().set({0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {600, 200}, pos);
            return &o;
        };
        auto& root = *rect(canvas.createChild("All_Jars_References"), {0, 200});
        popup = rect(canvas.createChild("Image_Popup"), {0, 900});
        popup->setActive(false);
        jars = &root.addComponent<game::All_Jars_References>();
        jars->Chip_Level_Data = data;
        jars->Fruits_Images = fruits;
        jars->Image_Popup = popup->ref();
        // Entry n - 1 of both tables belongs to the layout with n jars, so the loop below fills
        // Jar_1 with one jar, Jar_2 with two and Jar_3 with three.
        std::vector<game::Jar_Data>* layouts[] = {&jars->Jar_1, &jars->Jar_2, &jars->Jar_3};
        pf::Ref<pf::Object>* holders[] = {&jars->Jar_1_Parent, &jars->Jar_2_Parent, &jars->Jar_3_Parent};
        for (int n = 1; n <= 3; ++n) {
            auto& holder = *rect(canvas.createChild("Jar_" + std::to_string(n) + "_Parent"), {0, 200});
            *holders[n - 1] = holder.ref();
            for (int i = 0; i < n; ++i) {
                auto& jarObject = holder.createChild("Jar");
                // Jars start switched off, so one that is found on in a test was turned on by the
                // screen itself.
                jarObject.setActive(false);
                game::Jar_Data d;
                d.Jar = jarObject.ref();
                d.Image_To_Fill = &jarObject.createChild("Fill").addComponent<pf::Image>();
                d.Text_Jar_Total_Score = &jarObject.createChild("Total").addComponent<pf::Text>();
                d.Text_Jar_Current_Score = &jarObject.createChild("Current").addComponent<pf::Text>();
                for (int k = 0; k < 4; ++k) {
                    auto& fruit = jarObject.createChild("Fruit");
                    fruit.setActive(false);  // as the scene builds them
                    d.Fruit_Images.emplace_back(&fruit.addComponent<pf::Image>());
                }
                layouts[n - 1]->push_back(d);
            }
        }
        caption = &canvas.createChild("Text_LevelNumber").addComponent<pf::Text>();
        caption2 = &canvas.createChild("Text_LevelNumber_ForLevel").addComponent<pf::Text>();
        bg = &canvas.createChild("BG_Container");
        jars->Text_LevelNumber = caption;
        jars->Text_LevelNumber_ForLevel = caption2;
        jars->BG_Container = bg->ref();
        // Counts the events instead of setting a flag, so a level that passed twice would show up
        // as 2.
        hub->OnMissionPass.subscribe(nullptr, [this] { ++passes; });
    }
    ~Jars() { PP::unbind(); }

    void start() { world.runFrames(1); }
    void complete(Chip_Color c, int n) { hub->ChipStackComplete(c, n, nullptr); }
    const game::Jar_Data& jar(int layout, int i) {
        return (layout == 1 ? jars->Jar_1 : layout == 2 ? jars->Jar_2 : jars->Jar_3)[size_t(i)];
    }
    std::string current(int layout, int i) { return jar(layout, i).Text_Jar_Current_Score->text; }
    // The fill is read from the material the image is drawn with. Without a material the result is
    // -1, which cannot be mistaken for an empty jar's 0.
    float fill(int layout, int i) {
        auto* m = jar(layout, i).Image_To_Fill->drawnMaterial();
        return m ? m->getFloat("_FillAmount", -1) : -1;
    }
    int score() const { return lm->Current_Level_Score; }
};

// Each inner list holds one jar's colours by number, and the target at the same index is that
// jar's. Goals(false, {{1}, {3}}, {20, 15}) makes a jar for colour 1 with target 20 and a jar for
// colour 3 with target 15.
game::Single_Level_Data Goals(bool all, std::vector<std::vector<int>> jarColors, std::vector<int> targets) {
    game::Single_Level_Data d;
    d.Use_All_Chips = all;
    for (auto& cs : jarColors) {
        game::Jar j;
        for (int c : cs) j.Chip_Color.push_back(Chip_Color(c));
        d.Jar.push_back(j);
    }
    d.Chip_Score = std::move(targets);
    return d;
}

TEST(Jars, ShowTheLevelsLayoutWithTargetsFruitsAndCaptions) {
    struct Case {
        game::Single_Level_Data level;
        int layout;
        std::vector<int> fruitsShown;  // per jar
    };
    // The number of jars picks the layout. A level that takes every colour shows no fruit at all,
    // even with four colours listed, as the second case has it.
    const Case cases[] = {
        {Goals(false, {{4, 5}}, {26}), 1, {2}},
        {Goals(true, {{1, 2, 3, 4}}, {20}), 1, {0}},
        {Goals(false, {{1}, {3}}, {20, 15}), 2, {1, 1}},
        {Goals(false, {{6}, {9, 1}, {1}}, {20, 25, 30}), 3, {1, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        // Level index 6 must read "Level 7", as the captions count from 1.
        Jars t(c.level, 6);
        t.start();
        EXPECT_EQ(t.caption->text, "Level 7");
        EXPECT_EQ(t.caption2->text, "Level 7");
        EXPECT_FALSE(t.caption2->gameObject().activeSelf());
        EXPECT_FALSE(t.bg->activeSelf());
        for (int layout = 1; layout <= 3; ++layout)
            for (int i = 0; i < layout; ++i)
                EXPECT_EQ(t.jar(layout, i).Jar->activeSelf(), layout == c.layout);
        for (int i = 0; i < c.layout; ++i) {
            const auto& jar = t.jar(c.layout, i);
            EXPECT_EQ(jar.Text_Jar_Total_Score->text, std::to_string(c.level.Chip_Score[size_t(i)]));
            EXPECT_EQ(t.current(c.layout, i), "0");
            EXPECT_EQ(t.fill(c.layout, i), 0.0f);
            EXPECT_EQ(t.jars->total_Score[size_t(i)], c.level.Chip_Score[size_t(i)]);
            int shown = 0;
            // Pictures are filled from the front: the k-th one that is on must show the jar's k-th
            // colour.
            for (size_t k = 0; k < jar.Fruit_Images.size(); ++k)
                if (jar.Fruit_Images[k]->gameObject().activeSelf()) {
                    ++shown;
                    EXPECT_EQ(jar.Fruit_Images[k]->sprite,
                              "fruit_" + std::to_string(int(c.level.Jar[size_t(i)].Chip_Color[k])));
                }
            EXPECT_EQ(shown, c.fruitsShown[size_t(i)]);
        }
    }
}

TEST(Jars, ThePopupStatesTheGoalInWords) {
    struct Case {
        game::Single_Level_Data level;
        int run;
        const char* text;
    } cases[] = {
        {Goals(true, {{}}, {20}), 10, "Stack 10 of a colour to fill the jar"},
        {Goals(true, {{}, {}}, {20, 20}), 10, "Stack 10 of a colour to fill the jars"},
        {Goals(false, {{4}}, {20}), 10, "Stack 10 of the jar's colour to fill it"},
        {Goals(false, {{4, 5}}, {26}), 8, "Stack 8 of the jar's colours to fill it"},
        {Goals(false, {{1}, {3}}, {20, 15}), 10, "Stack 10 of each jar's colours to fill them all"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::All_Jars_References::Goal_Text(c.level, c.run), c.text);
        Jars t(c.level);
        auto& goal = t.world.createObject("Text_Goal").addComponent<pf::Text>();
        // The Jars fixture leaves Text_Goal unset, so the other tests run the screen without a
        // goal text.
        t.jars->Text_Goal = &goal;
        t.jars->Run_Length = c.run;
        t.start();
        EXPECT_EQ(goal.text, c.text) << "on the pop-up";
    }
}

TEST(Jars, TheFirstLevelReadsLevelOne) {
    Jars t(Goals(true, {{1}}, {20}), 0);
    t.start();
    EXPECT_EQ(t.caption->text, "Level 1");
}

// Looks just before and just after each change: at about 2.95 s and 3.05 s for the pop-up closing,
// then at 3.95 s and 4.05 s for the end of the flight. The second caption and the background
// appear only on landing.
TEST(Jars, StayInThePopupForThreeSecondsThenFlyToTheirPlaceInOne) {
    Jars t(Goals(false, {{1}, {2}}, {20, 15}));
    t.start();
    const glm::vec3 popupAt = t.popup->transform().position(), home = t.jars->transform().position();
    EXPECT_TRUE(t.popup->activeSelf());
    EXPECT_EQ(t.jars->Jar_2_Parent->transform().position(), popupAt);
    t.world.runFor(2.95);
    EXPECT_TRUE(t.popup->activeSelf());
    t.world.runFor(0.1);
    EXPECT_FALSE(t.popup->activeSelf());
    EXPECT_FALSE(t.caption2->gameObject().activeSelf());
    t.world.runFor(0.9);
    EXPECT_FALSE(t.bg->activeSelf()) << "still flying";
    t.world.runFor(0.1);
    // All three holders must arrive, including those of the two layouts this level does not use.
    for (auto* holder : {&t.jars->Jar_1_Parent, &t.jars->Jar_2_Parent, &t.jars->Jar_3_Parent}) {
        const glm::vec3 p = (*holder)->transform().position();
        EXPECT_NEAR(glm::distance(p, home), 0.0f, 1e-3f);
    }
    EXPECT_TRUE(t.caption2->gameObject().activeSelf());
    EXPECT_TRUE(t.bg->activeSelf());
}

TEST(Jars, TwoJarsFillAtOnceAndPassOnlyWhenBothAreFull) {
    Jars t(Goals(false, {{1}, {2}}, {20, 15}));
    t.start();
    t.complete(Chip_Color::Red, 10);
    EXPECT_EQ(t.current(2, 0), "10");
    EXPECT_FLOAT_EQ(t.fill(2, 0), 0.5f);
    EXPECT_EQ(t.score(), 10);
    // The 16 blues overfill a target of 15. The surplus is dropped from the score as well: 10 + 15
    // = 25.
    t.complete(Chip_Color::Blue, 16);
    EXPECT_EQ(t.current(2, 1), "15") << "capped at the target";
    EXPECT_FLOAT_EQ(t.fill(2, 1), 1.0f);
    EXPECT_EQ(t.score(), 25);
    EXPECT_EQ(t.passes, 0);
    t.complete(Chip_Color::Green, 10);  // no jar takes it: nothing moves
    EXPECT_EQ(t.score(), 25);
    EXPECT_EQ(t.current(2, 0), "10");
    // Red goes from 10 to 22, capped at 20, so the score is 20 + 15 = 35 and both jars are full.
    t.complete(Chip_Color::Red, 12);
    EXPECT_EQ(t.current(2, 0), "20");
    EXPECT_EQ(t.score(), 35);
    EXPECT_EQ(t.passes, 1);
    t.complete(Chip_Color::Red, 10);
    EXPECT_EQ(t.passes, 1) << "a level ends once";
}

TEST(Jars, AColourListedTwiceOrEveryColourLevelsCountPerEntry) {
    struct Case {
        game::Single_Level_Data level;
        Chip_Color color;
        std::vector<std::string> after;
        int score;
    };
    // Ten chips count once for each colour entry of a jar. Red listed twice gives 20. When every
    // colour counts, the entries matter by number: {1, 2} gives 20 and {3} gives 10, 30 in all. An
    // empty list still counts once, so the third case gives 10 in each jar.
    const Case cases[] = {
        {Goals(false, {{1, 1}, {2}}, {40, 10}), Chip_Color::Red, {"20", "0"}, 20},
        {Goals(true, {{1, 2}, {3}}, {40, 40}), Chip_Color::Pink, {"20", "10"}, 30},
        {Goals(true, {{}, {3}, {4}}, {40, 40, 40}), Chip_Color::Pink, {"10", "10", "10"}, 30},
    };
    for (const Case& c : cases) {
        Jars t(c.level);
        t.start();
        t.complete(c.color, 10);
        const int layout = int(c.level.Jar.size());
        for (int i = 0; i < layout; ++i) EXPECT_EQ(t.current(layout, i), c.after[size_t(i)]) << i;
        EXPECT_EQ(t.score(), c.score);
    }
}

TEST(Jars, OneJarCountsUpOverTheDurationAndScoresWhenItEnds) {
    Jars t(Goals(false, {{1}}, {30}));
    t.start();
    t.complete(Chip_Color::Red, 12);
    EXPECT_EQ(t.score(), 0);
    t.world.runFor(0.9);
    // The bounds are loose on purpose of the frame steps: halfway through a count to 12 the text
    // should be near 6, and the fill must follow the number shown.
    const int mid = std::stoi(t.current(1, 0));
    EXPECT_GT(mid, 3);
    EXPECT_LT(mid, 9);
    EXPECT_NEAR(t.fill(1, 0), float(mid) / 30.0f, 1e-6f);
    EXPECT_EQ(t.score(), 0) << "the score follows when the count-up ends";
    t.world.runFor(0.95);
    EXPECT_EQ(t.current(1, 0), "12");
    EXPECT_FLOAT_EQ(t.fill(1, 0), 0.4f);
    EXPECT_EQ(t.score(), 12);
    // A run of another colour puts the score back to 0 but leaves the jar's 12 chips. The 20 reds
    // that follow make 32, capped at 30, and the score then takes the jar's full count.
    t.complete(Chip_Color::Blue, 10);  // not the jar's colour
    EXPECT_EQ(t.score(), 0);
    t.complete(Chip_Color::Red, 20);
    t.world.runFor(1.0);
    EXPECT_EQ(t.passes, 0) << "passes when the count-up ends";
    t.world.runFor(0.85);
    EXPECT_EQ(t.current(1, 0), "30") << "capped at the target";
    EXPECT_EQ(t.score(), 30);
    EXPECT_EQ(t.passes, 1);
}

TEST(Jars, OneJarOfEveryColourPassesDuringTheCountUp) {
    Jars t(Goals(true, {{1, 2}}, {20}));
    t.jars->duration = 2.0f;
    t.start();
    t.complete(Chip_Color::Cyan, 40);
    // Unlike the single-colour jar above, this one passes as soon as the running count reaches its
    // target. 40 chips over 2 s reach 20 after 1 s, and the check comes 0.05 s later.
    t.world.runFor(1.05);  // 20 of 40 reached halfway
    EXPECT_EQ(t.passes, 1);
    EXPECT_EQ(t.current(1, 0), "20");
    t.world.runFor(1.0);
    EXPECT_EQ(t.score(), 20);
}

TEST(Jars, OverlappingCountUpsKeepEveryChip) {
    Jars t(Goals(false, {{1}}, {50}));
    t.start();
    t.complete(Chip_Color::Red, 10);
    t.world.runFor(1.0);
    // The second run arrives while the first is still counting, as a count-up takes longer than 1
    // s. Both must add up to 10 + 10 = 20, with neither overwriting the other.
    t.complete(Chip_Color::Red, 10);
    t.world.runFor(2.0);
    EXPECT_EQ(t.current(1, 0), "20");
    EXPECT_EQ(t.score(), 20);
}

TEST(Jars, AJarWithATargetOfZeroIsFullNotBroken) {
    Jars t(Goals(false, {{1}, {2}}, {0, 10}));
    t.start();
    t.complete(Chip_Color::Red, 5);
    // A target of 0 must not lead to a division by zero: the fill reads 1. The level still waits
    // for the second jar, and passes when that one gets its 10.
    EXPECT_EQ(t.fill(2, 0), 1.0f);
    EXPECT_EQ(t.passes, 0);
    t.complete(Chip_Color::Blue, 10);
    EXPECT_EQ(t.passes, 1);
}

// With no jars, "all jars are full" would hold trivially, so this pins down that such a level does
// not pass, even after 100 chips and two seconds.
TEST(Jars, ALevelWithoutJarsShowsNoneAndNeverPasses) {
    Jars t(game::Single_Level_Data{});
    t.start();
    for (int layout = 1; layout <= 3; ++layout)
        for (int i = 0; i < layout; ++i) EXPECT_FALSE(t.jar(layout, i).Jar->activeSelf());
    t.complete(Chip_Color::Red, 100);
    t.world.runFor(2);
    EXPECT_EQ(t.passes, 0);
}

}  // namespace
