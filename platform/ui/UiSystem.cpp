/*
 * Builds one back-to-front list of targets from the canvases, then draws it from the front and
 * hit-tests it from the back. Canvases that are roots or sort on their own each head a group; the
 * groups are ordered, then each group's tree is walked. Drawing and hit queries refill the shared
 * groups_ and targets_, so a target list lasts only until the next such query. In the Input phase
 * routePointer() turns a press and release into a click, using the same hit test.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace pf {

UiSystem::UiSystem(World& world) : world_(world) {
    // Input must apply the frame's events before buttons see them: create it first so its
    // Input-phase hook runs ahead of ours.
    Input& input = world_.service<Input>();
    input.setPointerOverUiQuery([this] { return isPointerOverUi(); });
    world_.addPhaseHook(Phase::Input, [this] { routePointer(); });
}

namespace {

bool Takes_Group(const Canvas& c) {
    return c.isActiveAndEnabled() && (c.isRoot() || c.overrideSorting);
}

int Depth(const Object* o) {
    int d = 0;
    for (; o->parent(); o = o->parent()) ++d;
    return d;
}

// True when `a` comes before `b` (two different objects) in a depth-first walk of the tree.
bool Walked_Before(const World& world, const Object* a, const Object* b) {
    int da = Depth(a), db = Depth(b);
    bool swapped = false;
    // The deeper object becomes a, so only a has to climb; swapped remembers the exchange for the
    // result.
    if (da < db) std::swap(a, b), std::swap(da, db), swapped = true;
    for (; da > db; --da) a = a->parent();
    if (a == b) return swapped;  // one is the other's ancestor, and goes first
    while (a->parent() != b->parent()) a = a->parent(), b = b->parent();
    bool first = false;
    if (a->parent()) {
        first = a->siblingIndex() < b->siblingIndex();
    } else {
        // Top-level objects have no common parent, so whichever forEachRoot meets first counts as
        // the earlier one.
        bool found = false;
        world.forEachRoot([&](const Object& r) {
            if (found) return;
            if (&r == a || &r == b) found = true, first = &r == a;
        });
    }
    // first describes the pair after the exchange; comparing it with swapped turns the answer back
    // to the caller's order.
    return first != swapped;
}

}  // namespace

void UiSystem::forgetCanvas(Canvas* c) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end());
}

void UiSystem::findGroupsInTree() {
    world_.forEachRoot([&](const Object& r) {
        r.visit(false, [&](const Object& o) {
            for (auto& comp : o.components())
                if (!comp->destroyed())
                    if (auto* c = dynamic_cast<Canvas*>(comp.get()); c && Takes_Group(*c))
                        groups_.push_back({c, c->sortingOrder});
            return true;
        });
    });
}

const std::vector<UiSystem::Target>& UiSystem::targetsBackToFront() {
    groups_.clear();
    if (world_.building()) {
        // Canvases still being built have not woken yet: look through the whole tree then.
        findGroupsInTree();
        // Stable, so equal orders stay as the tree walk found them.
        std::stable_sort(groups_.begin(), groups_.end(),
                         [](const Group& a, const Group& b) { return a.order < b.order; });
    } else {
        for (Canvas* c : canvases_)
            if (!c->destroyed() && Takes_Group(*c)) groups_.push_back({c, c->sortingOrder});
        // By sorting order; equal orders keep the hierarchy's order.
        std::sort(groups_.begin(), groups_.end(), [this](const Group& a, const Group& b) {
            if (a.order != b.order) return a.order < b.order;
            const Object& oa = a.canvas->gameObject();
            const Object& ob = b.canvas->gameObject();
            if (&oa != &ob) return Walked_Before(world_, &oa, &ob);
            for (auto& c : oa.components()) {  // two on one object: the one added first
                // std::sort needs an element to compare as not less than itself, hence false when
                // both are the same canvas.
                if (c.get() == a.canvas) return a.canvas != b.canvas;
                if (c.get() == b.canvas) return false;
            }
            return false;
        });
    }

    targets_.clear();
    for (auto& g : groups_) {
        Object& root = g.canvas->gameObject();
        // Depth first; a nested canvas with its own sorting is drawn as its own group.
        auto walk = [&](auto& self, const Object& o) -> void {
            // The group's own root is exempt, or a canvas with overrideSorting would end its walk
            // at once.
            if (&o != &root)
                if (auto* cv = o.getComponent<Canvas>(); cv && cv->overrideSorting) return;
            bool hasGraphic = false;
            for (auto& comp : o.components()) {
                if (comp->destroyed()) continue;
                if (auto* gr = dynamic_cast<Graphic*>(comp.get())) {
                    // Set even for a disabled graphic, so switching a button's graphic off does
                    // not make the button a bare target.
                    hasGraphic = true;
                    if (gr->enabled()) targets_.push_back({gr, g.canvas});
                }
            }
            if (!hasGraphic)
                if (auto* b = o.getComponent<Button>(); b && b->enabled()) targets_.push_back({b, g.canvas});
            // Children follow their parent in the list, so they are drawn over it and hit first.
            for (size_t i = 0; i < o.childCount(); ++i)
                if (Object* c = o.child(i); !c->destroyed() && c->activeSelf()) self(self, *c);
        };
        walk(walk, root);
    }
    return targets_;
}

const std::vector<Graphic*>& UiSystem::drawList() {
    drawList_.clear();
    for (auto& t : targetsBackToFront())
        if (auto* g = dynamic_cast<Graphic*>(t.c)) {
            if (auto* rt = g->rectTransform()) rt->layout();
            drawList_.push_back(g);
        }
    return drawList_;
}

Component* UiSystem::hitTest(glm::vec2 screen) {
    const auto& targets = targetsBackToFront();
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        Component* c = it->c;
        if (auto* g = dynamic_cast<Graphic*>(c); g && !g->raycastTarget) continue;
        auto* rt = c->gameObject().getComponent<RectTransform>();
        if (rt && rt->containsScreenPoint(screen)) return c;
    }
    return nullptr;
}

Button* UiSystem::buttonAt(glm::vec2 screen) {
    Component* hit = hitTest(screen);
    // Only the topmost target is asked, so a panel that belongs to no button blocks the button it
    // covers.
    return hit ? hit->gameObject().getComponentInParent<Button>() : nullptr;
}

bool UiSystem::isPointerOverUi() {
    return hitTest(world_.service<Input>().pointerPosition()) != nullptr;
}

std::optional<glm::vec2> UiSystem::pictureSize(const std::string& picture) const {
    // A size set by hand wins over the provider, which is asked again on each call since its
    // answer is not stored.
    auto it = pictureSizes_.find(picture);
    if (it != pictureSizes_.end()) return it->second;
    if (provider_) return provider_(picture);
    return std::nullopt;
}

void UiSystem::routePointer() {
    Input& in = world_.service<Input>();
    // Down is handled before up, so a press and release within one frame can still make a click.
    if (in.pointerDown()) pressed_ = buttonAt(in.pointerPosition());
    if (in.pointerUp()) {
        Button* b = pressed_.get();
        // Cleared before click() runs, so a handler that asks pressedButton() gets null.
        pressed_.reset();
        // The release must find the same button that took the press; dragging off and letting go
        // elsewhere does nothing.
        if (b && buttonAt(in.pointerPosition()) == b && b->canClick()) b->click();
    }
}

}  // namespace pf
