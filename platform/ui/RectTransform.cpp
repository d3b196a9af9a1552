/*
 * Places a rectangle inside its parent's and converts between screen pixels and the rectangle's
 * own units. Sizes are worked out on demand by asking the parent, which asks its own parent in
 * turn. A position lives both in the transform and in anchored_, and layout() reconciles the two,
 * so the position and screen methods run it before they use the transform.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/object/Object.h"
#include "platform/ui/Canvas.h"

namespace pf {

namespace {

// The rectangle an object offers its children: size and pivot in its own units.
bool rectOf(Object& o, glm::vec2& size, glm::vec2& pivot) {
    // Tested before RectTransform, since an object can carry both and a root canvas then decides
    // size and pivot.
    if (auto* cv = o.getComponent<Canvas>(); cv && cv->isRoot()) {
        cv->fitToScreen();
        size = cv->size();
        pivot = {0.5f, 0.5f};
        return true;
    }
    if (auto* rt = o.getComponent<RectTransform>()) {
        size = rt->size();
        pivot = rt->pivot;
        return true;
    }
    return false;
}

}  // namespace

void RectTransform::layout() {
    Object& o = gameObject();
    if (auto* cv = o.getComponent<Canvas>(); cv && cv->isRoot()) {
        cv->fitToScreen();
        return;
    }
    Object* p = o.parent();
    glm::vec2 psize{0}, ppivot{0.5f};
    if (p) rectOf(*p, psize, ppivot);
    // A top-left anchor (0,0) in a 1080x1920 parent with a centred pivot gives (0 - 0.5) * size =
    // (-540, -960).
    glm::vec2 ref = (glm::mix(anchorMin, anchorMax, pivot) - ppivot) * psize;
    glm::vec3 lp = transform().localPosition();
    // The first call skips this and places the object from anchored_, overwriting the x and y it
    // had.
    if (placed_) {
        // Whatever moved the transform since (a tween, a re-parent keeping world placement) is
        // folded into the anchored position; a resized parent then moves only the anchor point.
        anchored_ = glm::vec2(lp) - (lastParent_ == p ? lastAnchorRef_ : ref);
    }
    placed_ = true;
    lastParent_ = p;
    // Kept for the next call: if the anchor point goes from -540 to -600 while the object sits at
    // -520, the offset 20 is recovered from the old -540 and the object lands at -580.
    lastAnchorRef_ = ref;
    transform().setLocalPosition({ref + anchored_, lp.z});
}

glm::vec2 RectTransform::anchoredPosition() {
    layout();
    return anchored_;
}

void RectTransform::setAnchoredPosition(glm::vec2 pos) {
    layout();
    anchored_ = pos;
    float z = transform().localPosition().z;
    // The transform is written along with anchored_, as the next layout() would otherwise recover
    // the old offset from it.
    transform().setLocalPosition({lastAnchorRef_ + pos, z});
}

void RectTransform::set(glm::vec2 aMin, glm::vec2 aMax, glm::vec2 pv, glm::vec2 sd, glm::vec2 pos) {
    anchorMin = aMin;
    anchorMax = aMax;
    pivot = pv;
    sizeDelta = sd;
    // Comes last, because its layout() computes the anchor point from the fields set above.
    setAnchoredPosition(pos);
}

void RectTransform::stretch() {
    set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

glm::vec2 RectTransform::size() {
    Object& o = gameObject();
    if (auto* cv = o.getComponent<Canvas>(); cv && cv->isRoot()) return cv->size();
    glm::vec2 psize{0}, ppivot{0.5f};
    if (Object* p = o.parent()) rectOf(*p, psize, ppivot);
    return (anchorMax - anchorMin) * psize + sizeDelta;
}

glm::vec2 RectTransform::localMin() {
    glm::vec2 pv = gameObject().getComponent<Canvas>() && canvas()->isRoot() ? glm::vec2(0.5f) : pivot;
    return -pv * size();
}

glm::vec2 RectTransform::localMax() {
    glm::vec2 pv = gameObject().getComponent<Canvas>() && canvas()->isRoot() ? glm::vec2(0.5f) : pivot;
    return (glm::vec2(1) - pv) * size();
}

std::array<glm::vec2, 4> RectTransform::screenCorners() {
    layout();
    glm::vec2 a = localMin(), b = localMax();
    glm::mat4 m = transform().localToWorld();
    auto at = [&](float x, float y) { return glm::vec2(m * glm::vec4(x, y, 0, 1)); };
    return {at(a.x, a.y), at(b.x, a.y), at(b.x, b.y), at(a.x, b.y)};
}

std::pair<glm::vec2, glm::vec2> RectTransform::screenBounds() {
    auto c = screenCorners();
    glm::vec2 lo = c[0], hi = c[0];
    for (auto& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi};
}

std::optional<glm::vec2> RectTransform::screenPointToLocalPoint(glm::vec2 screen) {
    layout();
    glm::mat4 m = transform().localToWorld();
    // Only the in-plane part matters: interface objects turn about z and scale in x/y.
    glm::mat2 m2{glm::vec2(m[0]), glm::vec2(m[1])};
    float det = glm::determinant(m2);
    // The negated test refuses a NaN determinant as well as a near-zero one, which has no usable
    // inverse.
    if (!(std::fabs(det) > 1e-9f)) return std::nullopt;
    return glm::inverse(m2) * (screen - glm::vec2(m[3]));
}

bool RectTransform::containsScreenPoint(glm::vec2 screen) {
    auto p = screenPointToLocalPoint(screen);
    if (!p) return false;
    glm::vec2 a = localMin(), b = localMax();
    // Edges count as inside. A negative size puts min beyond max, so then nothing is contained.
    return p->x >= a.x && p->x <= b.x && p->y >= a.y && p->y <= b.y;
}

Canvas* RectTransform::canvas() const {
    return gameObject().getComponentInParent<Canvas>();
}

bool screenPointToLocalPointInRectangle(RectTransform& rect, glm::vec2 screen, glm::vec2& out) {
    auto p = rect.screenPointToLocalPoint(screen);
    if (!p) return false;
    out = *p;
    return true;
}

}  // namespace pf
