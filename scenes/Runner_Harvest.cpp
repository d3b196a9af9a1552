#include "scenes/Runner_Harvest.h"

#include <algorithm>

#include "board/Chip_Stack.h"
#include "board/Chips_Data.h"
#include "platform/camera/Camera.h"
#include "platform/material/Renderer.h"
#include "platform/physics/Collider.h"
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
// stacks show three times a board chip's size, up to three to a row.
constexpr glm::vec3 kShowArea{0, -300, 0};
constexpr float kShowScale = 3.0f;
constexpr int kPerRow = 3;
constexpr float kAcross = 0.5f, kBack = 0.62f;  // between stacks, in the area's units

constexpr pf::Color kPlate{1, 1, 1, 1};
constexpr pf::Color kPlateLeft{0.55f, 0.55f, 0.6f, 1};
constexpr pf::Color kBackdrop{0.42f, 0.68f, 0.90f, 1};

// Lines its children up in rows, as they read: the first row at the back, each row centred.
class Showcase_Rows : public pf::Component {
public:
    void lateUpdate() override {
        const auto kids = gameObject().children();
        const int n = int(kids.size());
        const int rows = (n + kPerRow - 1) / kPerRow;
        for (int i = 0; i < n; ++i) {
            const int row = i / kPerRow, col = i % kPerRow;
            const int inRow = std::min(kPerRow, n - row * kPerRow);
            const float x = (float(col) - float(inRow - 1) * 0.5f) * kAcross;
            const float z = (float(rows - 1) * 0.5f - float(row)) * kBack;
            kids[size_t(i)]->transform().setLocalPosition({x, 0, z});
        }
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
