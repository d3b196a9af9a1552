/*
 * Fits a root canvas over the window's safe part. One uniform scale is worked out from the safe
 * size and the reference size, and both the canvas's own size and its transform use it, so the two
 * agree. Waking adds the canvas to the UiSystem's list and destruction takes it out.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/camera/Screen.h"
#include "platform/object/World.h"
#include "platform/ui/UiSystem.h"

namespace pf {

float Canvas::scaleFactor() const {
    glm::vec2 screen = world().service<Screen>().safeSize();
    // Returning 1 here keeps the logarithms defined and keeps size() from dividing by zero.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
    // A 2160x1920 safe part against 1080x1920 gives lw = 1 and lh = 0; with m = 0.5 the scale is
    // 2^0.5, about 1.41.
    float lw = std::log2(screen.x / referenceResolution.x);
    float lh = std::log2(screen.y / referenceResolution.y);
    float m = glm::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(lw + (lh - lw) * m);
}

glm::vec2 Canvas::size() const {
    return world().service<Screen>().safeSize() / scaleFactor();
}

bool Canvas::isRoot() const {
    for (Object* p = gameObject().parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return false;
    return true;
}

// The router answers pointer-over-UI and clicks as soon as any interface exists.
void Canvas::awake() {
    world().service<UiSystem>().noteCanvas(this);
}

void Canvas::onDestroy() {
    if (auto* ui = world().findService<UiSystem>()) ui->forgetCanvas(this);
}

void Canvas::fitToScreen() {
    if (!isRoot()) return;
    const Screen& screen = world().service<Screen>();
    const glm::vec2 centre = screen.safeOrigin() + screen.safeSize() * 0.5f;
    float s = scaleFactor();
    Transform& t = transform();
    // Canvas units are pixels / s, measured from the canvas's centre (its pivot).
    t.setPosition({centre.x, centre.y, 0.0f});
    t.setRotation(glm::quat(1, 0, 0, 0));
    // Dividing by the parent's world scale cancels it: under a parent scaled by 2, s = 1.5 is
    // stored as 0.75.
    glm::vec3 parentScale =
        gameObject().parent() ? gameObject().parent()->transform().lossyScale() : glm::vec3(1);
    t.setLocalScale(glm::vec3(s, s, 1) / parentScale);
}

}  // namespace pf
