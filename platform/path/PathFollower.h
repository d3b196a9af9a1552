#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "platform/object/Component.h"

namespace pf {

// Moves its object along an authored path of world points at `speed` (world units per second
// of game time), turning it to face along the path (forward +z, up +y). Children keep their own
// local offsets, so a child can steer sideways under the moving object.
//
// play() starts or resumes; stop() halts where it is; resetToStart() stops and puts the object
// back on the path's first point. With walkToStart, the first play() after setPath walks in a
// straight line from wherever the object is to the first point, then follows the path (without
// it the object jumps onto the first point). An open path ends at its last point (onReachedEnd
// runs once; play() then does nothing until resetToStart); a closed path loops forever.
class PathFollower : public Component {
public:
    std::vector<glm::vec3> waypoints;
    bool closed = false;
    float speed = 5.0f;
    bool walkToStart = false;
    bool faceAlongPath = true;
    bool playOnStart = false;
    std::function<void()> onReachedEnd;

    void setPath(std::vector<glm::vec3> points, bool closedPath);
    void play();
    void stop();
    void resetToStart();

    bool isPlaying() const { return playing_; }
    bool reachedEnd() const { return reachedEnd_; }
    // Distance travelled along the path from its first point.
    float distance() const { return distance_; }
    float pathLength() const;
    glm::vec3 pointAt(float distance) const;
    glm::vec3 directionAt(float distance) const;

    void start() override;
    void update() override;

private:
    void place();
    bool playing_ = false;
    bool reachedEnd_ = false;
    bool approaching_ = false;  // walking to the first point
    bool onPath_ = false;
    float distance_ = 0;
};

}  // namespace pf
