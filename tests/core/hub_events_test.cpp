#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Game_Controller.h"
#include "core/Managers_Controller.h"
#include "tests/support/Harness.h"

using game::Chip_Color;
using game::Game_Controller;

namespace {

struct Owner : pf::Component {};

// Stand-ins for the board types: the hub only passes the pointers through.
game::Chip* fakeChip(int n) {
    // The address is invented, so the pointer may be compared but never dereferenced. Start n at
    // 1, since 0 would give null.
    return reinterpret_cast<game::Chip*>(uintptr_t(0x100 * n));
}
game::Grid_Tile* fakeTile(int n) {
    return reinterpret_cast<game::Grid_Tile*>(uintptr_t(0x1000 * n));
}
game::Chip_Stack* fakeStack(int n) {
    return reinterpret_cast<game::Chip_Stack*>(uintptr_t(0x10000 * n));
}

// The world inside h owns the hub, so the raw pointer is good only until the hub's object is
// destroyed.
struct Hub {
    Hub() { hub = &h.world.createObject("Hub").addComponent<Game_Controller>(); }
    testing_support::Harness h;
    Game_Controller* hub;
};

// Two handlers share OnChipStackComplete to show the order: "a" subscribed first and must run
// before "b". The empty first argument subscribes without an owner.
TEST(HubEvents, SubscribersGetTheArgumentsInSubscriptionOrder) {
    Hub s;
    std::vector<std::string> calls;
    s.hub->OnChipStackComplete.subscribe({}, [&](Chip_Color c, int32_t n, game::Grid_Tile* t) {
        calls.push_back("a " + std::string(game::toString(c)) + " " + std::to_string(n) +
                        (t == fakeTile(2) ? " t2" : ""));
    });
    s.hub->OnChipStackComplete.subscribe(
        {}, [&](Chip_Color, int32_t, game::Grid_Tile*) { calls.push_back("b"); });
    s.hub->OnChipsPlaced_On_GridCell.subscribe({}, [&](game::Chip_Stack* st, game::Grid_Tile* t) {
        calls.push_back(st == fakeStack(1) && t == fakeTile(3) ? "placed" : "placed wrong");
    });
    s.hub->OnChipStackPickedInRunner.subscribe({}, [&](const std::vector<game::Chip*>& chips) {
        calls.push_back("picked " + std::to_string(chips.size()));
    });

    s.hub->ChipStackComplete(Chip_Color::Green, 10, fakeTile(2));
    s.hub->ChipsPlaced_On_GridCell(fakeStack(1), fakeTile(3));
    s.hub->ChipStackPickedInRunner({fakeChip(1), fakeChip(2)});
    EXPECT_EQ(calls, (std::vector<std::string>{"a Green 10 t2", "b", "placed", "picked 2"}));
}

// Null pointers and an empty list must pass through as well, and none of these raises may mark the
// mission as ended.
TEST(HubEvents, RaisingWithoutSubscribersDoesNothing) {
    Hub s;
    s.hub->Home();
    s.hub->RunnerHome();
    s.hub->RunnerStarted();
    s.hub->RunnerCompleted();
    s.hub->ChipsPlaced_On_GridCell(nullptr, nullptr);
    s.hub->ChipStackComplete(Chip_Color::Red, 10, nullptr);
    s.hub->HurdleCollisionAbove();
    s.hub->HurdleCollisionBelow();
    s.hub->ChipPickedInRunner(nullptr);
    s.hub->ChipStackPickedInRunner({});
    s.hub->HammerUsed(nullptr);
    s.hub->HandUsed();
    s.hub->GridRotated();
    EXPECT_FALSE(s.hub->MissionEnded);
}

TEST(HubEvents, ASubscriptionEndsWithItsOwner) {
    Hub s;
    auto& owner = s.h.world.createObject("Listener").addComponent<Owner>();
    int heard = 0;
    // The subscription is tied to the owner's life. The first raise brings heard to 1; the second
    // comes after the owner is destroyed and must leave it there.
    s.hub->OnGridRotated.subscribe(owner.life(), [&] { ++heard; });
    s.hub->GridRotated();
    s.h.world.destroy(owner.gameObject());
    s.hub->GridRotated();
    EXPECT_EQ(heard, 1);
}

TEST(HubEvents, HubRegistersItselfAndLeavesWithItsScene) {
    Hub s;
    EXPECT_EQ(Game_Controller::instance.get(), s.hub);
    s.h.world.destroy(s.hub->gameObject());
    // Only the static handle is tested here, because s.hub points to a destroyed component by now.
    EXPECT_FALSE(Game_Controller::instance);
}

struct Switchable : pf::Component {};

struct Modes : Hub {
    Modes() {
        // The scope stays open until the controller's references are filled in, so its start-up
        // does not run with empty fields.
        pf::World::BuildScope scope(h.world);
        auto& o = h.world.createObject("Managers");
        input = &h.world.createObject("Input").addComponent<Switchable>();
        generator = &h.world.createObject("Generator").addComponent<Switchable>();
        runner = &h.world.createObject("Runner");
        // Starts inactive, so the later check that it is active proves RunnerHome switched it on.
        runner->setActive(false);
        mc = &o.addComponent<game::Managers_Controller>();
        mc->input_Manager = input;
        mc->chip_stack_generator = generator;
        mc->Runner_Object = runner->ref();
    }
    Switchable* input;
    Switchable* generator;
    pf::Object* runner;
    game::Managers_Controller* mc;
};

TEST(BoardAndRunnerModes, RunnerModeAndBackRestoresTheBoard) {
    Modes s;
    s.h.frames(1);  // subscribes before its first frame
    s.hub->RunnerHome();
    EXPECT_FALSE(s.input->enabled());
    EXPECT_FALSE(s.generator->enabled());
    EXPECT_TRUE(s.runner->activeSelf());
    s.hub->Home();
    EXPECT_TRUE(s.input->enabled());
    EXPECT_TRUE(s.generator->enabled());
    EXPECT_FALSE(s.runner->activeSelf());
}

TEST(BoardAndRunnerModes, MissingRunnerWorldIsSkipped) {
    Modes s;
    // Cleared before the first frame, so the controller never sees a runner object. Input and
    // generator must still be switched off and on.
    s.mc->Runner_Object.reset();
    s.h.frames(1);
    s.hub->RunnerHome();
    EXPECT_FALSE(s.input->enabled());
    s.hub->Home();
    EXPECT_TRUE(s.generator->enabled());
}

}  // namespace
