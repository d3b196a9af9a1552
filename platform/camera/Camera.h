#pragma once
#include <glm/glm.hpp>
#include <optional>

#include "platform/camera/Ray.h"
#include "platform/camera/Screen.h"
#include "platform/object/Component.h"

namespace pf {

// A view of the world from its object's transform: looks along the transform's forward (+z),
// with the transform's up (+y) shown up and its right (+x) shown to the right on screen.
//
// Conventions used by every function here:
//  - screen points: pixels, origin TOP-LEFT, x right, y down; z (where present) is the depth
//    in world units along the camera's forward from the camera's position;
//  - viewport points: the same orientation normalised to 0..1 ((0,0) top-left, (1,1)
//    bottom-right), z the same depth;
//  - world: y up.
// The pixel size is `viewportSize` when both components are positive, else the Screen service.
//
// For a renderer: viewMatrix() maps world to a GL-style eye space (x right, y up, looking
// down -z). World x stays on screen right while forward is +z, so that map is a mirror
// (determinant -1): front faces wound counter-clockwise in the world arrive clockwise.
class Camera : public Component {
public:
    enum class Projection { Perspective, Orthographic };

    Projection projection = Projection::Perspective;
    float fieldOfView = 60.0f;      // vertical, degrees
    float orthographicSize = 5.0f;  // half the view height, world units
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    glm::ivec2 viewportSize{0, 0};
    int depth = 0;  // cameras draw in ascending depth
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    glm::vec2 pixelSize() const;
    float aspect() const;

    Ray screenPointToRay(glm::vec2 screen) const;
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 screenToWorldPoint(const glm::vec3& screenAndDepth) const;
    glm::vec3 viewportToWorldPoint(const glm::vec3& viewportAndDepth) const;
    // Where the ray through a screen point meets the horizontal plane y = planeY; empty when the
    // ray runs parallel to it or points away from it. The board lies in y = 0, so this is "the
    // pointer's world point at depth 0".
    std::optional<glm::vec3> screenPointOnPlane(glm::vec2 screen, float planeY = 0.0f) const;

    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;

    // The first active, enabled camera tagged "MainCamera" (hierarchy order), or null.
    static Camera* main(World& world);

    void awake() override;
    void onDestroy() override;
};

}  // namespace pf
