#include "scenes/Island_Labels.h"

#include <algorithm>
#include <cmath>

#include "meta/House.h"
#include "platform/camera/Camera.h"
#include "platform/material/Renderer.h"
#include "platform/object/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

// A bold figure is about this share of the letter height wide.
constexpr float kCharWidth = 0.68f;
// The cards of the screen that labels keep clear of, besides every button.
const char* const kCards[] = {"Island_Banner", "Panel_CoinArea", "Panel_Big", "Panel_Small"};

Screen_Rect At(glm::vec2 centre, glm::vec2 size) {
    return {centre - size * 0.5f, centre + size * 0.5f};
}

Screen_Rect Of(pf::RectTransform& rect) {
    auto [lo, hi] = rect.screenBounds();
    return {lo, hi};
}

// The screen box of a mesh: its unit shape scaled and placed by its transform.
void Grow(Screen_Rect& box, bool& any, const pf::Camera& camera, const pf::Transform& t) {
    for (int k = 0; k < 8; ++k) {
        const glm::vec3 corner{k & 1 ? 0.5f : -0.5f, k & 2 ? 0.5f : -0.5f, k & 4 ? 0.5f : -0.5f};
        const glm::vec3 p = camera.worldToScreenPoint(t.transformPoint(corner));
        if (p.z <= 0) continue;  // behind the camera
        const glm::vec2 s(p);
        box.min = any ? glm::min(box.min, s) : s;
        box.max = any ? glm::max(box.max, s) : s;
        any = true;
    }
}

}  // namespace

bool Screen_Rect::Overlaps(const Screen_Rect& o, float gap) const {
    return min.x < o.max.x + gap && o.min.x < max.x + gap && min.y < o.max.y + gap && o.min.y < max.y + gap;
}

std::vector<Screen_Rect> Spread_Labels(const std::vector<Screen_Rect>& wanted, const std::vector<Screen_Rect>& blocked,
                                       const Screen_Rect& room, float gap) {
    std::vector<Screen_Rect> placed;
    auto clear = [&](const Screen_Rect& r) {
        if (r.min.x < room.min.x || r.min.y < room.min.y || r.max.x > room.max.x || r.max.y > room.max.y) return false;
        for (const auto& b : blocked)
            if (r.Overlaps(b, gap)) return false;
        for (const auto& p : placed)
            if (r.Overlaps(p, gap)) return false;
        return true;
    };
    constexpr int kSteps = 24;
    for (const Screen_Rect& w : wanted) {
        const glm::vec2 step = w.size() + glm::vec2(gap);
        Screen_Rect best = w;
        bool found = clear(w);
        // Up first (labels hang over what they name), then down, then a step aside and up.
        for (int k = 1; k <= kSteps && !found; ++k)
            for (glm::vec2 dir : {glm::vec2(0, -1), glm::vec2(0, 1), glm::vec2(-0.5f, -1), glm::vec2(0.5f, -1),
                                  glm::vec2(-1, 0), glm::vec2(1, 0)}) {
                const glm::vec2 off = dir * step * float(k);
                const Screen_Rect r{w.min + off, w.max + off};
                if (clear(r)) {
                    best = r;
                    found = true;
                    break;
                }
            }
        placed.push_back(best);
    }
    return placed;
}

void Island_Labels::lateUpdate() {
    labels_.clear();
    blocked_.clear();
    pf::Camera* camera = pf::Camera::main(world());
    if (!islands || !camera) return;
    const glm::vec2 screen = camera->pixelSize();
    if (screen.x <= 0 || screen.y <= 0) return;

    // Every label back where the scene put it, remembered the first time it is seen.
    std::vector<pf::Object*> shown;
    for (pf::TextLabel* text : islands->getComponentsInChildren<pf::TextLabel>(false)) {
        pf::Object& o = text->gameObject();
        if (o.name != "Text_Time" && o.name != "Text_Percentage") continue;
        auto it = std::find_if(homes_.begin(), homes_.end(), [&](const Home& h) { return h.label.get() == &o; });
        if (it == homes_.end()) {
            homes_.push_back({o.ref(), o.transform().localPosition()});
            it = homes_.end() - 1;
        }
        o.transform().setLocalPosition(it->local);
        if (!text->text.empty()) shown.push_back(&o);
    }
    std::erase_if(homes_, [](const Home& h) { return !h.label; });

    if (canvas) {
        for (pf::Button* b : canvas->getComponentsInChildren<pf::Button>(false))
            if (auto* rect = b->gameObject().getComponent<pf::RectTransform>()) blocked_.push_back(Of(*rect));
        for (const char* name : kCards)
            if (pf::Object* card = canvas->find(name); card && card->activeInHierarchy())
                if (auto* rect = card->getComponent<pf::RectTransform>()) blocked_.push_back(Of(*rect));
    }
    for (House* house : islands->getComponentsInChildren<House>(false)) {
        Screen_Rect box;
        bool any = false;
        for (pf::Renderer* r : house->gameObject().getComponentsInChildren<pf::Renderer>(false))
            Grow(box, any, *camera, r->transform());
        if (any) blocked_.push_back(box);
    }

    // Each label's rectangle where it stands now, sized from its letters at its distance.
    // Labels of the islands out of view (their spot off the screen) are left alone.
    std::vector<Screen_Rect> wanted;
    std::vector<float> perPixel;  // world units per pixel at each label's depth
    const auto& eye = camera->transform();
    const float tanHalf = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    std::vector<pf::Object*> inView;
    for (pf::Object* o : shown) {
        const auto* text = o->getComponent<pf::TextLabel>();
        const glm::vec3 at = o->transform().position();
        const glm::vec3 spot = camera->worldToScreenPoint(at);
        if (spot.z <= 0 || spot.x < 0 || spot.y < 0 || spot.x > screen.x || spot.y > screen.y) continue;
        const float depth = std::max(0.01f, glm::dot(at - eye.position(), eye.forward()));
        const float unit = 2 * depth * tanHalf / screen.y;
        const float height = text->fontSize / 100.0f;
        const glm::vec2 size = glm::vec2(kCharWidth * height * float(text->text.size()), height) / unit;
        wanted.push_back(At(glm::vec2(spot), size));
        perPixel.push_back(unit);
        inView.push_back(o);
    }
    shown = std::move(inView);
    // Left to right, so neighbours settle the same way every frame.
    std::vector<size_t> order(shown.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return wanted[a].min.x < wanted[b].min.x; });
    std::vector<Screen_Rect> sorted;
    for (size_t i : order) sorted.push_back(wanted[i]);
    const Screen_Rect room{glm::vec2(Gap), screen - glm::vec2(Gap)};
    const auto placed = Spread_Labels(sorted, blocked_, room, Gap);
    for (size_t k = 0; k < order.size(); ++k) {
        const size_t i = order[k];
        const glm::vec2 off = placed[k].centre() - wanted[i].centre();
        auto& t = shown[i]->transform();
        // Screen y runs down, the camera's up does not.
        t.setPosition(t.position() + (eye.right() * off.x - eye.up() * off.y) * perPixel[i]);
        labels_.push_back(placed[k]);
    }
}

}  // namespace game
