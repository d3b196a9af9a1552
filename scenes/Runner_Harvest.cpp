#include "scenes/Runner_Harvest.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "board/Chip_Stack.h"
#include "board/Chips_Data.h"
#include "platform/camera/Camera.h"
#include "platform/material/Renderer.h"
#include "platform/physics/Collider.h"
#include "platform/ui/RectTransform.h"
#include "runner/Character_Controller.h"
#include "runner/ChipsFollower.h"
#include "runner/ChipsShowcaseAdjuster.h"
#include "runner/Runner_Hud.h"
#include "runner/Runner_Level_Manager.h"
#include "kit/Kit.h"
#include "platform/path/PathFollower.h"
#include "scenes/Board_Content.h"
#include "scenes/Runner_World.h"
#include "ui/UI_Manager.h"

namespace game {

namespace {

// The carried chips show three times a board chip's size, piled as they would lie in a stack.
constexpr float kTrailScale = 3.0f;

// The show area lies well below the track's ground, out of the runner camera's sight; its
// stacks show three times a board chip's size, in rows as square as the count allows.
constexpr glm::vec3 kShowArea{0, -300, 0};
constexpr float kShowScale = 3.0f;
constexpr float kAcross = 0.5f, kBack = 0.62f;  // between stacks, in the area's units
// A display stack's reach around its spot (the plate) and its height with six chips, in the
// area's units: what the results camera must keep in view.
constexpr float kPlateReach = 0.23f, kStackHeight = 0.26f;
// Pixels kept clear between the stacks and the title card, the Continue button and the sides.
constexpr float kClearance = 16;
// The results camera comes no nearer than this (world units): a few stacks show at their size.
constexpr float kNearest = 10;

constexpr pf::Color kPlate{1, 1, 1, 1};
constexpr pf::Color kPlateLeft{0.55f, 0.55f, 0.6f, 1};
constexpr pf::Color kBackdrop{0.42f, 0.68f, 0.90f, 1};

// Lines its children up in rows, as they read: the first row at the back, each row centred;
// up to three in a row, then as many rows as columns.
class Showcase_Rows : public pf::Component {
public:
    static int Per_Row(int n) { return n <= 3 ? std::max(n, 1) : int(std::ceil(std::sqrt(float(n)))); }

    void lateUpdate() override {
        const auto kids = gameObject().children();
        const int n = int(kids.size());
        const int perRow = Per_Row(n);
        const int rows = (n + perRow - 1) / perRow;
        for (int i = 0; i < n; ++i) {
            const int row = i / perRow, col = i % perRow;
            const int inRow = std::min(perRow, n - row * perRow);
            const float x = (float(col) - float(inRow - 1) * 0.5f) * kAcross;
            const float z = (float(rows - 1) * 0.5f - float(row)) * kBack;
            kids[size_t(i)]->transform().setLocalPosition({x, 0, z});
        }
    }
};

// Places the results camera so every display stack shows between the title card and the
// Continue button, whatever their number and the screen's shape: it keeps its angle and moves
// back (or in) and sideways until the stacks' box fills the free band without leaving it.
class Showcase_Framing : public pf::Component {
public:
    pf::Ref<pf::Camera> camera;
    pf::Ref<pf::Object> area;
    pf::Ref<pf::RectTransform> above, below;  // the title card and the Continue button

    void lateUpdate() override {
        if (!camera || !area || !camera->gameObject().activeInHierarchy() || area->children().empty()) return;
        const auto band = Band();
        if (!band) return;
        const auto corners = Corners();
        auto& t = camera->transform();
        const glm::vec3 centre = (corners.front() + corners.back()) * 0.5f;
        const glm::vec3 forward = t.forward(), right = t.right(), up = t.up();
        float distance = glm::distance(t.position(), centre);
        glm::vec2 shift{0};  // world units along the camera's right and up
        const glm::vec2 want = (band->first + band->second) * 0.5f;
        const glm::vec2 room = band->second - band->first;
        for (int pass = 0; pass < 6; ++pass) {
            t.setPosition(centre - forward * distance + right * shift.x + up * shift.y);
            auto [lo, hi] = Projected(corners);
            const glm::vec2 size = hi - lo;
            const float fill = std::max(size.x / room.x, size.y / room.y);
            distance = std::clamp(distance * std::max(fill, 0.2f), kNearest, 200.0f);
            t.setPosition(centre - forward * distance + right * shift.x + up * shift.y);
            std::tie(lo, hi) = Projected(corners);
            // Pixels to world units at this distance; screen y runs down, the camera's up does not.
            const float perPixel =
                2 * distance * std::tan(glm::radians(camera->fieldOfView) * 0.5f) / camera->pixelSize().y;
            const glm::vec2 off = (lo + hi) * 0.5f - want;
            shift += glm::vec2(off.x, -off.y) * perPixel;
        }
        t.setPosition(centre - forward * distance + right * shift.x + up * shift.y);
    }

private:
    // The free band on the screen, in pixels: (top-left, bottom-right).
    std::optional<std::pair<glm::vec2, glm::vec2>> Band() const {
        const float w = camera->pixelSize().x, h = camera->pixelSize().y;
        if (w <= 0 || h <= 0) return std::nullopt;
        float top = kClearance, bottom = h - kClearance;
        if (above) top = above->screenBounds().second.y + kClearance;
        if (below) bottom = below->screenBounds().first.y - kClearance;
        if (bottom - top < h * 0.1f) return std::nullopt;
        return std::make_pair(glm::vec2(kClearance, top), glm::vec2(w - kClearance, bottom));
    }
    // The box round every display stack, world space: its eight corners.
    std::vector<glm::vec3> Corners() const {
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const pf::Object* kid : area->children()) {
            const glm::vec3 p = kid->transform().localPosition();
            lo = glm::min(lo, p - glm::vec3(kPlateReach, 0, kPlateReach));
            hi = glm::max(hi, p + glm::vec3(kPlateReach, kStackHeight, kPlateReach));
        }
        std::vector<glm::vec3> out;
        const auto& at = area->transform();
        for (int k = 0; k < 8; ++k)
            out.push_back(at.transformPoint({k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z}));
        return out;
    }
    std::pair<glm::vec2, glm::vec2> Projected(const std::vector<glm::vec3>& corners) const {
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const auto& c : corners) {
            const glm::vec2 s(camera->worldToScreenPoint(c));
            lo = glm::min(lo, s);
            hi = glm::max(hi, s);
        }
        return {lo, hi};
    }
};

// A display stack's plate greys out while its chips are left out.
class Showcase_Plate : public pf::Component {
public:
    pf::Ref<pf::Renderer> plate;
    void lateUpdate() override {
        if (plate) plate->material().color = ChipsShowcaseAdjuster::Taken(gameObject()) ? kPlate : kPlateLeft;
    }
};

pf::Template Display_Stack() {
    pf::Template t;
    t.name = "Stack_ForShowcase";
    t.build = [](pf::Object& root) {
        root.layer = Showcase_Layer;
        auto& tap = root.addComponent<pf::BoxCollider>();
        tap.isTrigger = true;
        tap.size = {0.46f, 0.4f, 0.46f};
        tap.center = {0, 0.15f, 0};
        auto& plateObject = root.createChild("Plate");
        plateObject.transform().setLocalPosition({0, -0.012f, 0});
        plateObject.transform().setLocalScale({0.44f, 0.02f, 0.44f});
        auto& plate = plateObject.addComponent<pf::Renderer>();
        plate.mesh = pf::MeshKind::Cylinder;
        plate.material().color = kPlate;
        root.addComponent<Showcase_Plate>().plate = &plate;
        root.createChild("Chip_Stack").addComponent<Chip_Stack>();
    };
    return t;
}

// The run's screen, under the banner band: the bar to the finish with what the runner carries
// below it, the flash and the cue of a stack lost, and the note of a run that brought nothing.
Runner_Hud& Build_Hud(pf::Object& canvas, const Runner_World_Objects& runner, ChipsFollower& trail,
                      ChipsShowcaseAdjuster& show) {
    using namespace theme::layout;
    // The component stays awake on its own object to hear the run start; the panel it shows
    // lies below.
    auto& holder = kit::Stretched(canvas, "Runner_Hud");
    auto& hud = holder.addComponent<Runner_Hud>();
    auto& panel = kit::Stretched(holder, "Panel_RunnerHud");
    hud.Panel_RunnerHud = panel.ref();
    hud.trail = &trail;
    hud.follower = runner.follower;
    hud.Finish_Distance = [levels = pf::Ref<Runner_Level_Manager>(runner.levels), finishes = runner.finishes] {
        const int k = levels ? levels->Shown_Level() : -1;
        return k >= 0 && size_t(k) < finishes.size() ? finishes[size_t(k)] : 0.0f;
    };

    auto& flash = kit::Stretched(panel, "Image_HurdleFlash");
    hud.Image_HurdleFlash = &kit::Face(flash, "", theme::Red, false);

    auto& card = kit::Card(panel, "Card", {.anchor = Top, .size = {900, 190}, .pos = {0, Banner_Band + 130}});
    const kit::Place bar{.size = {700, 44}, .pos = {-45, -42}};
    kit::Picture(card, "Image_RunnerTrack", bar, "pill", theme::Bar_Back);
    auto& fill = kit::Picture(card, "Image_RunnerProgress", bar, "pill", theme::Gold);
    fill.type = pf::Image::Type::Filled;
    fill.fillMethod = pf::Image::FillMethod::Horizontal;
    fill.setFillAmount(0);
    hud.Image_RunnerProgress = &fill;
    kit::Picture(card, "Finish", {.size = {76, 76}, .pos = {370, -42}}, "star");
    hud.Text_RunnerStacks =
        &kit::Label(card, "Text_RunnerStacks", {.size = {400, 70}, .pos = {-210, 45}}, "", theme::type::Body);
    hud.Text_RunnerChips =
        &kit::Label(card, "Text_RunnerChips", {.size = {400, 70}, .pos = {210, 45}}, "", theme::type::Body);

    hud.Text_StackLost = &kit::Label(panel, "Text_StackLost", {.size = {700, 130}, .pos = {0, -330}},
                                     "\u2212" "1 stack", theme::type::Display, theme::Red);
    panel.setActive(false);

    auto& note = kit::Screen(canvas, "Panel_NoStacks", pf::colors::clear);
    auto& noteCard = kit::Card(note, "Card", {.size = {860, 300}, .pos = {0, -200}});
    kit::Label(noteCard, "Title", {.size = {800, 100}, .pos = {0, -55}}, "No stacks collected", theme::type::Subtitle);
    kit::Label(noteCard, "Hint", {.size = {780, 90}, .pos = {0, 65}}, "Run into the stacks to bring them to the board.",
               theme::type::Small, theme::Ink, false);
    show.Panel_NoStacks = note.ref();
    note.setActive(false);
    return hud;
}

}  // namespace

Runner_Harvest_Objects buildRunnerHarvest(pf::World& world, const Board_Content& content,
                                          const Runner_World_Objects& runner, UI_Manager* ui,
                                          pf::Object* canvas) {
    pf::World::BuildScope scope(world);
    Runner_Harvest_Objects out;
    if (!runner.root || !runner.character) return out;

    // Held out in front of the runner's chest, so the column rises in its arms.
    auto& target = runner.character->gameObject().createChild("target");
    target.transform().setLocalPosition({0, 1.0f, 0.55f});

    auto& holder = runner.root->createChild("Chips_Parent");
    holder.transform().setLocalScale(glm::vec3(kTrailScale));

    auto& trail = runner.root->createChild("ChipsFollower").addComponent<ChipsFollower>();
    trail.target = target.ref();
    trail.Chips_Parent = holder.ref();
    trail.Chips_Prefabs = content.Chips_Prefabs;
    trail.yGap = (content.Chips_Data ? content.Chips_Data->Chips_Gap : 0.033f) * kTrailScale;
    trail.baseMoveSpeed = 14;
    trail.MinMoveSpeed = 6;
    trail.speedSubtraction = 0.5f;
    out.trail = &trail;

    auto& area = runner.root->createChild("ChipStack_ShowArea");
    area.transform().setLocalPosition(kShowArea);
    area.transform().setLocalScale(glm::vec3(kShowScale));
    area.addComponent<Showcase_Rows>();
    out.showArea = &area;

    auto& show = runner.root->createChild("ChipsShowcaseAdjuster").addComponent<ChipsShowcaseAdjuster>();
    show.Chips_Data = content.Chips_Data;
    show.Chips_Prefabs = content.Chips_Prefabs;
    show.Stack_ForShowcase = Display_Stack();
    show.ChipStack_ShowArea = area.ref();
    show.tapMask = pf::layerBit(Showcase_Layer);
    out.showcase = &show;
    if (canvas) out.hud = &Build_Hud(*canvas, runner, trail, show);
    if (runner.followColumn)
        runner.followColumn([ref = pf::Ref<ChipsFollower>(&trail)] {
            return ref ? float(ref->chips.size()) * ref->yGap : 0.0f;
        });

    if (ui) {
        if (pf::Object* cam = ui->Camera_ChipStackShowcase.get()) {
            // From the front and above, so the counts on the top chips read.
            const glm::vec3 at = area.transform().position() + glm::vec3(0, 0.2f, 0);
            cam->transform().setEulerAngles({42, 0, 0});
            cam->transform().setPosition(at - cam->transform().forward() * 10.0f);
            if (auto* c = cam->getComponent<pf::Camera>()) {
                c->backgroundColor = kBackdrop;
                c->fieldOfView = 50;
                show.Camera = c;
                auto& framing = cam->addComponent<Showcase_Framing>();
                framing.camera = c;
                framing.area = area.ref();
                if (pf::Object* panel = ui->Panel_ChipStackShowcase.get())
                    if (pf::Object* card = panel->find("Card")) framing.above = card->getComponent<pf::RectTransform>();
                if (ui->Button_Continue)
                    framing.below = ui->Button_Continue->gameObject().getComponent<pf::RectTransform>();
            }
        }
        pf::Ref<ChipsShowcaseAdjuster> ref(&show);
        ui->ChipsShowcaseAdjuster = [ref] {
            if (ref) ref->Set_Pref();
        };
    }
    return out;
}

}  // namespace game
