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

// Lines its children up in rows, front row first, each row centred.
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
            const float z = (float(row) - float(rows - 1) * 0.5f) * kBack;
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

}  // namespace

Runner_Harvest_Objects buildRunnerHarvest(pf::World& world, const Board_Content& content,
                                          const Runner_World_Objects& runner, UI_Manager* ui) {
    pf::World::BuildScope scope(world);
    Runner_Harvest_Objects out;
    if (!runner.root || !runner.character) return out;

    // Held out in front of the runner's chest, so the column rises in its arms.
    auto& target = runner.character->gameObject().createChild("Chips_Target");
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
