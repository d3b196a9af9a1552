// The results showcase: one display stack per collected set, read back on Continue in the show
// area's order with what is still taken, and straight home when nothing was collected.
#include <gtest/gtest.h>

#include <memory>

#include "board/Chip.h"
#include "board/Chip_Stack.h"
#include "board/Chips_Data.h"
#include "board/Chips_Prefabs.h"
#include "core/Game_Controller.h"
#include "input/Chip_Stack_Generator.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "runner/ChipsShowcaseAdjuster.h"
#include "tests/board/BoardFixture.h"
#include "tests/support/Harness.h"

namespace {

using game::Chip_Color;

// The scene around a finished runner: the hub announces the end, and the showcase reads the sets
// held by the generator and builds a display stack for each. The home callback captures `this`, so
// a Showcase must stay where it was made.
struct Showcase {
    testing_support::Harness h;
    // Refers into `h`, which therefore has to be declared first.
    pf::World& world = h.world;
    game::Game_Controller* hub = nullptr;
    game::Chip_Stack_Generator* gen = nullptr;
    game::ChipsShowcaseAdjuster* show = nullptr;
    pf::Object* area = nullptr;
    pf::Object* runner = nullptr;
    int homes = 0;

    Showcase() {
        auto prefabs = board_testing::Test_Prefabs();
        auto data = std::make_shared<game::Chips_Data>();
        data->Chips_Gap = 0.1f;
        {
            pf::World::BuildScope scope(world);
            hub = &world.createObject("Game_Controller").addComponent<game::Game_Controller>();
            // The generator is only a holder of the sets here: it never starts.
            auto& g = world.createObject("Chip_Stack_Generator");
            gen = &g.addComponent<game::Chip_Stack_Generator>();
            g.setActive(false);
            runner = &world.createObject("Runner");
            area = &runner->createChild("ChipStack_ShowArea");
            show = &runner->createChild("ChipsShowcaseAdjuster").addComponent<game::ChipsShowcaseAdjuster>();
            show->Chips_Data = data;
            show->Chips_Prefabs = prefabs;
            show->ChipStack_ShowArea = area->ref();
            // A display stack is a trigger box, which the tap test aims at, with the chips held by
            // a child object.
            show->Stack_ForShowcase.build = [](pf::Object& root) {
                auto& box = root.addComponent<pf::BoxCollider>();
                box.isTrigger = true;
                box.size = {0.4f, 0.4f, 0.4f};
                root.createChild("Chip_Stack").addComponent<game::Chip_Stack>();
            };
        }
        // The inactive generator never starts, so the shared instance is set here by hand.
        game::Chip_Stack_Generator::Instance = gen;
        hub->OnHome.subscribe(nullptr, [this] { ++homes; });
        h.frames(1);
    }
    // Chips per display stack, in show order, read from the child that holds them.
    std::vector<size_t> shown() const {
        std::vector<size_t> out;
        for (auto& s : show->Chip_Stacks) out.push_back(s->getComponentInChildren<game::Chip_Stack>(true)->chip_stack.size());
        return out;
    }
};

TEST(ChipsShowcase, EachSetIsShownAndHandedBackUnchanged) {
    Showcase f;
    f.gen->Chips_Sets = {"1,1,2", "4,4,4", "5"};
    f.hub->RunnerCompleted();
    EXPECT_EQ(f.homes, 0);
    EXPECT_EQ(f.shown(), (std::vector<size_t>{3, 3, 1}));
    // In this set 4 stands for Yellow, and with a gap of 0.1 the three chips stand at heights 0,
    // 0.1 and 0.2.
    auto* second = f.show->Chip_Stacks[1]->getComponentInChildren<game::Chip_Stack>();
    for (size_t j = 0; j < 3; ++j) {
        EXPECT_EQ(second->chip_stack[j]->Chip_Color, Chip_Color::Yellow);
        EXPECT_FLOAT_EQ(second->chip_stack[j]->transform().localPosition().y, 0.1f * float(j));
    }
    f.show->Set_Pref();
    EXPECT_EQ(f.gen->Chips_Sets, (std::vector<std::string>{"1,1,2", "4,4,4", "5"}));
}

TEST(ChipsShowcase, ALeftOutStackIsNotHandedBackAndASecondTapTakesItAgain) {
    Showcase f;
    f.gen->Chips_Sets = {"1", "2,2", "3"};
    f.hub->RunnerCompleted();
    // A stack that is left out stays in Chip_Stacks and is merely marked, so index 1 remains valid
    // and `2,2` can later return to its place in the middle.
    f.show->Toggle(*f.show->Chip_Stacks[1]);
    EXPECT_FALSE(game::ChipsShowcaseAdjuster::Taken(*f.show->Chip_Stacks[1]));
    f.show->Set_Pref();
    EXPECT_EQ(f.gen->Chips_Sets, (std::vector<std::string>{"1", "3"}));
    f.show->Toggle(*f.show->Chip_Stacks[1]);
    f.show->Set_Pref();
    EXPECT_EQ(f.gen->Chips_Sets, (std::vector<std::string>{"1", "2,2", "3"}));

    // Every stack left out: the board gets none, and offers a random set instead.
    for (auto& s : f.show->Chip_Stacks) f.show->Toggle(*s);
    // Set_Pref replaces the generator's list instead of adding to it, so with no stack taken the
    // list ends up empty.
    f.show->Set_Pref();
    EXPECT_TRUE(f.gen->Chips_Sets.empty());
}

TEST(ChipsShowcase, ATapOnADisplayStackThroughTheCameraLeavesItOut) {
    Showcase f;
    pf::Camera* cam = nullptr;
    {
        pf::World::BuildScope scope(f.world);
        auto& o = f.world.createObject("Camera_ChipStackShowcase");
        o.transform().setPosition({0, 0, -5});
        cam = &o.addComponent<pf::Camera>();
    }
    f.show->Camera = cam;
    f.gen->Chips_Sets = {"1"};
    f.hub->RunnerCompleted();
    f.h.frames(1);
    // The single stack is expected at the world origin, so the pixel where the camera sees that
    // point is where to tap; the conversion to two components drops the depth.
    const glm::vec2 at(cam->worldToScreenPoint({0, 0, 0}));
    auto& in = f.world.service<pf::Input>();
    auto& stack = *f.show->Chip_Stacks[0];
    in.press(at.x, at.y);
    f.h.frames(1);
    EXPECT_TRUE(game::ChipsShowcaseAdjuster::Taken(stack)) << "nothing happens on the press";
    in.release();
    f.h.frames(1);
    EXPECT_FALSE(game::ChipsShowcaseAdjuster::Taken(stack)) << "the lift leaves it behind";
    in.press(at.x, at.y);
    f.h.frames(1);
    in.release();
    f.h.frames(1);
    EXPECT_TRUE(game::ChipsShowcaseAdjuster::Taken(stack)) << "a second tap takes it again";

    // A press that slides away before lifting is no tap, nor one that lifts on empty ground.
    for (glm::vec2 to : {at + glm::vec2(300, 0), at + glm::vec2(0, 400)}) {
        // Both presses start on the stack and lift well away from it. It was taken before the
        // loop, so a press wrongly counted as a tap would leave it out.
        in.press(at.x, at.y);
        f.h.frames(1);
        in.move(to.x, to.y);
        f.h.frames(1);
        in.release();
        f.h.frames(1);
        EXPECT_TRUE(game::ChipsShowcaseAdjuster::Taken(stack));
    }
}

TEST(ChipsShowcase, NothingCollectedGoesHomeAtOnce) {
    Showcase f;
    // No frame runs before the checks, so going home has to happen inside this call.
    f.hub->RunnerCompleted();
    EXPECT_EQ(f.homes, 1);
    EXPECT_TRUE(f.show->Chip_Stacks.empty());
}

TEST(ChipsShowcase, AnUnreadableSetIsNotShown) {
    Showcase f;
    f.gen->Chips_Sets = {"1", "12", "2"};
    f.hub->RunnerCompleted();
    // `12` has no comma, so it is one number and not chips 1 and 2. That set is dropped whole,
    // while those on either side are still shown with one chip each.
    EXPECT_EQ(f.shown(), (std::vector<size_t>{1, 1}));
    EXPECT_EQ(f.world.log().count("ChipsShowcaseAdjuster: the runner set \"12\" names a colour with no chip "
                                  "template; it is not shown"),
              1u);
}

TEST(ChipsShowcase, EnablingAgainClearsThePreviousResultsAndOnlyAnEnabledShowcaseListens) {
    Showcase f;
    f.gen->Chips_Sets = {"1", "2"};
    f.hub->RunnerCompleted();
    // A Ref turns false when its object is destroyed, so these show that the old stacks are really
    // gone and not just missing from the list.
    std::vector<pf::Ref<pf::Object>> before(f.show->Chip_Stacks.begin(), f.show->Chip_Stacks.end());
    // Switching off the parent disables the showcase too. The two stacks counted next are still
    // the old ones.
    f.runner->setActive(false);
    f.hub->RunnerCompleted();
    EXPECT_EQ(f.show->Chip_Stacks.size(), 2u) << "a hidden showcase builds nothing";
    f.runner->setActive(true);
    for (auto& s : before) EXPECT_FALSE(s);
    EXPECT_TRUE(f.show->Chip_Stacks.empty());
    f.hub->RunnerCompleted();
    // The generator still holds the same two sets, so any stack left over from the first round
    // would show up here as a third entry.
    EXPECT_EQ(f.shown(), (std::vector<size_t>{1, 1}));
}

}  // namespace
