/*
 * Dims a layer around a round spot by laying four dark strips about a square picture with a hole
 * in it. Each late update asks Target for a circle in screen pixels, converts it to the layer's
 * local units and places the strips, hole, ring and arrow again, so a moving target is followed.
 * Spotlight_Layer builds the pieces that update relies on, and Spot_Around can supply the circle
 * from an interface object.
 */
#include "kit/Spotlight.h"

#include <cmath>

#include "kit/Kit.h"
#include "kit/Theme.h"
#include "platform/object/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace game::kit {

namespace {

// A negative size becomes zero, so a strip vanishes when the hole reaches past that edge of the
// layer.
void Set_Rect(const pf::Ref<pf::Object>& o, glm::vec2 centre, glm::vec2 size) {
    if (!o) return;
    if (auto* rect = o->getComponent<pf::RectTransform>()) {
        rect->sizeDelta = glm::max(size, glm::vec2(0));
        rect->setAnchoredPosition(centre);
    }
}

// Runs on each update, so setActive is called only on a real change.
void Show(const pf::Ref<pf::Object>& o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}

}  // namespace

void Spotlight::lateUpdate() {
    auto* layer = gameObject().getComponent<pf::RectTransform>();
    if (!layer) return;
    const glm::vec2 size = layer->size();
    const glm::vec2 lo = -size * 0.5f, hi = size * 0.5f;
    std::optional<Spot> target = Target ? Target() : std::nullopt;
    std::optional<glm::vec2> centre, edge;
    if (target) {
        centre = layer->screenPointToLocalPoint(target->centre);
        // Converting a point on the circle's rim as well as its centre carries the canvas scale
        // into the radius.
        edge = layer->screenPointToLocalPoint(target->centre + glm::vec2(target->radius, 0));
    }
    if (!centre || !edge) {
        shown_.reset();
        // One strip covers the whole layer and the others shrink to nothing, so presses stay
        // blocked without a target.
        Set_Rect(Sides[0], {0, 0}, size);
        for (int k = 1; k < 4; ++k) Set_Rect(Sides[size_t(k)], {0, 0}, {0, 0});
        Show(Hole, false);
        Show(Ring, false);
        Show(Arrow, false);
        return;
    }
    shown_ = target;
    const float r = std::max(glm::length(*edge - *centre), 1.0f);
    const glm::vec2 c = *centre;
    // A radius of 100 gives 100 / 0.625 = 160, so the strips start 160 from the centre and meet
    // the picture's edges.
    const float half = r / Hole_Share;  // the hole picture's half width
    const float top = c.y - half, bottom = c.y + half, left = c.x - half, right = c.x + half;
    Set_Rect(Sides[0], {0, (lo.y + top) * 0.5f}, {size.x, top - lo.y});
    Set_Rect(Sides[1], {0, (bottom + hi.y) * 0.5f}, {size.x, hi.y - bottom});
    Set_Rect(Sides[2], {(lo.x + left) * 0.5f, c.y}, {left - lo.x, bottom - top});
    Set_Rect(Sides[3], {(right + hi.x) * 0.5f, c.y}, {hi.x - right, bottom - top});
    Show(Hole, true);
    Set_Rect(Hole, c, glm::vec2(2 * half));
    if (auto* face = Hole->getComponent<pf::Image>()) face->raycastTarget = Hole_Takes_Presses;
    Show(Ring, true);
    Set_Rect(Ring, c, glm::vec2(2 * r / Ring_Share));
    Show(Arrow, true);
    // Beside the hole on its right, pointing at it and bobbing towards it (a card above it
    // stays clear).
    const double t = world().clock().realTime();
    // The arrow's near edge stays 4 to 36 units outside the circle: 90 - 70, give or take 16.
    const float bob = 16.0f * float(std::sin(t * 6.0));
    Set_Rect(Arrow, {c.x + r + 90 + bob, c.y}, {140, 140});
}

// Until a Target is assigned, updates dim the whole layer.
Spotlight& Spotlight_Layer(pf::Object& parent, const std::string& name) {
    auto& layer = Stretched(parent, name);
    auto& spot = layer.addComponent<Spotlight>();
    for (size_t k = 0; k < 4; ++k) {
        auto& side = Panel(layer, "Dim_" + std::to_string(k), {});
        Face(side, "", theme::Dim, true);
        spot.Sides[k] = side.ref();
    }
    spot.Hole = Picture(layer, "Spot_Hole", {}, "spot_hole", theme::Dim).gameObject().ref();
    spot.Ring = Picture(layer, "Spot_Ring", {}, "mark_ring", theme::Gold).gameObject().ref();
    auto& arrow = Picture(layer, "Spot_Arrow", {}, "arrow", theme::Gold).gameObject();
    arrow.transform().setLocalEulerAngles({0, 0, 180});  // the picture points forward: turned to point back
    spot.Arrow = arrow.ref();
    return spot;
}

std::optional<Spot> Spot_Around(pf::Object* o, float margin) {
    if (!o || !o->activeInHierarchy()) return std::nullopt;
    auto* rect = o->getComponent<pf::RectTransform>();
    if (!rect) return std::nullopt;
    const auto [lo, hi] = rect->screenBounds();
    if (hi.x <= lo.x || hi.y <= lo.y) return std::nullopt;
    // Half the diagonal reaches the corners: 300 by 400 gives 250, or 287.5 with the default
    // margin.
    return Spot{(lo + hi) * 0.5f, glm::length(hi - lo) * 0.5f * margin};
}

}  // namespace game::kit
