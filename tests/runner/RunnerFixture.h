/*
 * Builds a small runner scene in the constructor, counts hub events into plain fields and lets a
 * test step the world frame by frame. Control goes in through openRunner, play and home, which
 * raise a hub event and run one frame. Results come out through the counters, x() and progress().
 * The runner root is built inactive, so a test opens the runner before it plays. The event
 * handlers point back into the fixture, so it has to stay in place while its world lives.
 */
#pragma once
// A runner world, headless: hub, mode switch, the runner root with its level manager, a few
// straight tracks (a path and a finish line each) and the character on its path follower.
//
//   runner_testing::RunnerFixture f(3);  f.openRunner();  f.play();  f.runUntilFinished();
#include <memory>
#include <string>
#include <vector>

#include "board/Chip.h"
#include "board/Chip_Stack.h"
#include "core/Game_Controller.h"
#include "core/Managers_Controller.h"
#include "core/PP.h"
#include "platform/input/Input.h"
#include "platform/material/Animator.h"
#include "platform/path/PathFollower.h"
#include "platform/physics/Collider.h"
#include "runner/Character_Controller.h"
#include "runner/Finish_Line.h"
#include "runner/Obstacles.h"
#include "runner/Runner_Level_Chip.h"
#include "runner/Runner_Level_Manager.h"
#include "runner/Track_Path.h"
#include "tests/support/Harness.h"

namespace runner_testing {

struct RunnerFixture {
    static constexpr float Length = 40;  // of every track's path
    // Ten units short of Length, so path is left when the line is reached, about 3 s into a run at
    // Speed.
    static constexpr float Finish_At = 30;
    static constexpr float Speed = 10;  // of the follower

    testing_support::Harness h;
    // Refers into h, so h must be declared first.
    pf::World& world = h.world;
    game::Game_Controller* hub = nullptr;
    pf::Object* runner = nullptr;
    game::Runner_Level_Manager* manager = nullptr;
    std::vector<pf::Object*> levels;
    pf::PathFollower* follower = nullptr;
    game::Character_Controller* character = nullptr;
    pf::Animator* animator = nullptr;

    // Passed with each subscription below. Declared after h, so the fixture lets go of it before
    // the world is torn down.
    pf::Life life = std::make_shared<pf::LifeToken>();
    // Counted from construction on and not reset between runs; compare with an earlier value when
    // a test runs more than once.
    int chipsPicked = 0, stacksPicked = 0, hurdles = 0, completed = 0;
    // Copied as numbers because the chips themselves can be destroyed after the event.
    std::vector<int> lastStack;  // colours of the last stack picked

    explicit RunnerFixture(int levelCount = 3) {
        // Bound before any component exists, so one that reads game::PP early already finds this
        // fixture's store.
        game::PP::bind(h.store);
        {
            pf::World::BuildScope scope(world);
            hub = &world.createObject("Game_Controller").addComponent<game::Game_Controller>();
            auto& managers =
                world.createObject("Managers_Controller").addComponent<game::Managers_Controller>();
            runner = &world.createObject("Runner");
            managers.Runner_Object = runner->ref();
            manager = &runner->addComponent<game::Runner_Level_Manager>();
            auto& levelsParent = runner->createChild("Levels");
            for (int i = 0; i < levelCount; ++i) {
                auto& level = levelsParent.createChild("Level_" + std::to_string(i));
                // Straight along z from the origin, so distance on the path equals z: 30 along the
                // path is z = 30.
                level.addComponent<game::Track_Path>().waypoints = {{0, 0, 0}, {0, 0, Length}};
                auto& finish = level.createChild("Finish_Line");
                finish.transform().setLocalPosition({0, 1, Finish_At});
                auto& box = finish.addComponent<pf::BoxCollider>();
                box.isTrigger = true;
                // Reaches 7 to each side, wider than the 4.5 the character can steer, so no
                // position slips past the line.
                box.size = {14, 2, 0.5f};
                finish.addComponent<game::Finish_Line>();
                level.setActive(false);
                manager->Levels.push_back(level.ref());
                levels.push_back(&level);
            }
            auto& carrier = runner->createChild("Runner_Follower");
            follower = &carrier.addComponent<pf::PathFollower>();
            follower->speed = Speed;
            auto& body = carrier.createChild("Character");
            // Objects made by trigger() carry no such tag, which lets a test put something other
            // than the player on the track.
            body.tag = "Player";
            auto& box = body.addComponent<pf::BoxCollider>();
            box.size = {1, 2, 1};
            box.center = {0, 1, 0};
            character = &body.addComponent<game::Character_Controller>();
            character->Levels_Parent = levelsParent.ref();
            animator = &body.createChild("Model").addComponent<pf::Animator>();
            runner->setActive(false);
        }
        hub->OnChipPickedInRunner.subscribe(life, [this](game::Chip*) { ++chipsPicked; });
        hub->OnChipStackPickedInRunner.subscribe(life, [this](const std::vector<game::Chip*>& s) {
            ++stacksPicked;
            lastStack.clear();
            for (auto* c : s) lastStack.push_back(game::toInt(c->Chip_Color));
        });
        hub->OnHurdleCollisionBelow.subscribe(life, [this] { ++hurdles; });
        hub->OnRunnerCompleted.subscribe(life, [this] { ++completed; });
        h.frames(1);
    }
    // The binding is static and would outlive this fixture. The destructor body runs before the
    // members go, so h.store still exists here.
    ~RunnerFixture() { game::PP::unbind(); }

    void openRunner() {
        hub->RunnerHome();
        h.frames(1);
    }
    void play() {
        hub->RunnerStarted();
        h.frames(1);
    }
    void home() {
        hub->Home();
        h.frames(1);
    }
    // Runs until the finish line is crossed (or, failing that, well past the time it takes).
    void runUntilFinished() {
        // Comparing with the count at entry lets one fixture finish several runs. The limit of 600
        // frames is 10 s at 60 frames a second, so a run that never finishes ends the loop too;
        // callers check completed.
        const int before = completed;
        for (int i = 0; i < 60 * 10 && completed == before; ++i) h.frames(1);
    }
    // Local to the follower's object, so the travel along the track doesn't show in it.
    float x() const { return character->transform().localPosition().x; }
    float progress() const { return follower->distance(); }

    // A trigger volume in the shown level at distance z along the track, x to the side.
    pf::Object& trigger(pf::Object& level, const std::string& name, glm::vec3 at,
                        glm::vec3 size = {1, 1, 1}) {
        // The scope closes on return, so components the caller adds to the result come after it. A
        // caller that needs several of them set up together opens a scope of its own.
        pf::World::BuildScope scope(world);
        auto& o = level.createChild(name);
        o.transform().setLocalPosition(at);
        auto& box = o.addComponent<pf::BoxCollider>();
        box.isTrigger = true;
        box.size = size;
        return o;
    }
};

}  // namespace runner_testing
