#pragma once
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Ref.h"
#include "platform/tween/Tween.h"

namespace game {

// A track object that travels from startPoint to endPoint at `speed`, then starts over from
// startPoint, for as long as it is moving. It stands at startPoint before its first frame.
class ObjectMover : public pf::Component {
public:
    pf::Ref<pf::Object> startPoint;
    pf::Ref<pf::Object> endPoint;
    float speed = 5.0f;
    pf::TweenHandle moveTween;

    void StartMovingObject();
    void StopMovingObject();
    void ResetObjectPosition();

    void start() override;
};

}  // namespace game
