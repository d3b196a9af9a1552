#pragma once
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Ref.h"

namespace pf {
class Animator;
class PathFollower;
}  // namespace pf

namespace game {

// The runner character. Its path follower (on its object or above it) carries it along the
// shown track; the player steers it sideways in its local x, between the clamps, only while a
// run is on (from the play button to the finish line).
//
// Steering: the first touch's (or the held mouse's) sideways movement in percent of the screen
// width, else the "Horizontal" keys.
class Character_Controller : public pf::Component {
public:
    static pf::Ref<Character_Controller> instance;

    // Reach of the steering either side of the path, unless a scene sets other clamps.
    static constexpr float Default_Clamp_X = 4.5f;

    float inputSpeed = 5.0f;
    float minClampX = -Default_Clamp_X;
    float maxClampX = Default_Clamp_X;
    pf::Ref<pf::Object> Levels_Parent;
    pf::Ref<pf::PathFollower> pathFollower;
    bool canControl = false;
    pf::Ref<pf::Animator> animator;

    // From the finish line until the runner is opened or started again.
    bool Run_Completed() const { return completed_; }

    void HandleInput();
    void MoveObject(float horizontalInput);

    void OnRunnerHome();
    void OnRunnerStarted();
    void OnRunnerCompleted();

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void Set_Running(bool on);
    bool completed_ = false;
};

}  // namespace game
