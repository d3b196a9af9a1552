#include "runner/ObjectMover.h"

#include <cmath>

#include "platform/object/World.h"

namespace game {

void ObjectMover::start() {
    if (startPoint) transform().setPosition(startPoint->transform().position());
}

void ObjectMover::StartMovingObject() {
    if (!endPoint || !startPoint) return;
    const glm::vec3 to = endPoint->transform().position();
    // A stretch of no length (or a speed of zero or less) would start over and over within one
    // frame: such a mover stays where it is.
    const float stretch = glm::distance(startPoint->transform().position(), to) / speed;
    if (!std::isfinite(stretch) || stretch <= 0) return;
    const float seconds = glm::distance(transform().position(), to) / speed;
    if (!(seconds > 0)) {
        ResetObjectPosition();
        return;
    }
    moveTween = world()
                    .service<pf::Tweens>()
                    .move(gameObject(), to, seconds)
                    .ease(pf::Ease::Linear)
                    .owner(life())
                    .onComplete([this] { ResetObjectPosition(); });
}

void ObjectMover::ResetObjectPosition() {
    if (startPoint) transform().setPosition(startPoint->transform().position());
    StartMovingObject();
}

void ObjectMover::StopMovingObject() {
    if (moveTween.isActive()) moveTween.kill();
    moveTween = {};
}

}  // namespace game
