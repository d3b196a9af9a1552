/*
 * Steers the runner and moves it between its home, running and completed states. At start it
 * subscribes to three Game_Controller events, whose handlers set the flags, the animator and the
 * path follower. While canControl is set, each update turns pointer or key input into a sideways
 * step in local x. The follower and the animator may be missing, so each use checks them first.
 */
#include "runner/Character_Controller.h"

#include <algorithm>

#include "core/Game_Controller.h"
#include "core/PP.h"
#include "core/Saturating.h"
#include "platform/camera/Screen.h"
#include "platform/input/Input.h"
#include "platform/material/Animator.h"
#include "platform/object/World.h"
#include "platform/path/PathFollower.h"
#include "runner/Track_Path.h"

namespace game {

pf::Ref<Character_Controller> Character_Controller::instance;

void Character_Controller::awake() {
    instance = this;
    pathFollower = gameObject().getComponentInParent<pf::PathFollower>();
    animator = gameObject().getComponentInChildren<pf::Animator>(true);
}

void Character_Controller::start() {
    auto hub = Game_Controller::instance;
    if (!hub) {
        world().log().error("Character_Controller: no Game_Controller in the scene; the runner cannot start");
        return;
    }
    hub->OnRunnerHome.subscribe(life(), [this] { OnRunnerHome(); });
    hub->OnRunnerStarted.subscribe(life(), [this] { OnRunnerStarted(); });
    hub->OnRunnerCompleted.subscribe(life(), [this] { OnRunnerCompleted(); });
}

void Character_Controller::onDestroy() {
    // Another controller's awake may have taken over instance by now, so only the current holder
    // clears it.
    if (instance.get() == this) instance.reset();
}

void Character_Controller::update() {
    if (canControl) HandleInput();
}

void Character_Controller::HandleInput() {
    auto& in = world().service<pf::Input>();
    float input = 0;
    // A dragged mouse steers as a finger does, in percent of the window's width: the same
    // gesture turns the runner as far on a phone and on a desktop, at any window size.
    if (in.touchCount() > 0 || in.mouseButtonHeld()) {
        // A 54 pixel drag in a 1080 wide window gives 5; with inputSpeed 5 and a 0.02 s frame,
        // MoveObject then shifts x by 0.5.
        const float width = float(world().service<pf::Screen>().width);
        if (width > 0) input = in.pointerDelta().x / (width * 0.01f);
    } else {
        input = in.axis("Horizontal");
    }
    MoveObject(input);
}

void Character_Controller::MoveObject(float horizontalInput) {
    auto& t = transform();
    glm::vec3 p = t.localPosition();
    p.x += inputSpeed * horizontalInput * float(world().clock().deltaTime());
    // std::clamp requires minClampX to be no greater than maxClampX, so a scene that sets its own
    // clamps must keep that order.
    p.x = std::clamp(p.x, minClampX, maxClampX);
    t.setLocalPosition(p);
}

void Character_Controller::Set_Running(bool on) {
    if (animator) animator->setBool("IsRunning", on);
}

void Character_Controller::OnRunnerHome() {
    completed_ = false;
    Set_Running(false);
    if (pathFollower) pathFollower->resetToStart();
}

void Character_Controller::OnRunnerStarted() {
    if (pathFollower) {
        // The track is looked up anew at each start. If none is found, the error is logged and the
        // start goes on without giving the follower a new path.
        Track_Path* path = Levels_Parent ? Levels_Parent->getComponentInChildren<Track_Path>(false) : nullptr;
        if (path)
            pathFollower->setPath(path->World_Points(), false);
        else
            world().log().error("Character_Controller: no active track path below Levels_Parent");
    }
    completed_ = false;
    Set_Running(true);
    canControl = true;
    if (pathFollower) pathFollower->play();
}

void Character_Controller::OnRunnerCompleted() {
    completed_ = true;
    Set_Running(false);
    canControl = false;
    PP::CurrenRunnertLevel(Saturating_Add(PP::CurrenRunnertLevel(), 1));
    if (pathFollower) pathFollower->resetToStart();
    // Takes out the sideways offset left by steering, so the next run begins at local x 0.
    transform().setLocalPosition({0, 0, 0});
}

}  // namespace game
