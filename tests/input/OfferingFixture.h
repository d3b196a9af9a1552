/*
 * Sets up a board whose offered stacks can be dragged with a simulated pointer, and gives tests
 * the objects and recordings to check. The constructor stores the player settings, builds the
 * camera, slots, generator and, if asked, the input manager in one build scope, then runs the
 * world until the first set is in place. The helpers turn tiles and slots into screen points
 * through that camera, and the pointer steps take such points and run one frame each. Stack
 * template and input mask share one layer constant, because a stack on another layer would not
 * match the mask.
 */
#pragma once
// The board fixture with the offering and the touch input on top: a tilted main camera, the
// three offering slots and an Input_Manager, driven through the Input service's pointer.
//
//   input_testing::OfferingFixture f(layoutJson);
//   f.drag(f.slotPoint(0), f.tilePoint(2));   // press on slot 0, move, release over tile 2
#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "core/PP.h"
#include "input/Chip_Stack_Generator.h"
#include "input/Input_Manager.h"
#include "platform/camera/Camera.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/material/Renderer.h"
#include "platform/physics/Collider.h"
#include "tests/board/BoardFixture.h"

namespace input_testing {

using board_testing::BoardFixture;
using game::Chip_Color;

inline constexpr int kStackLayer = 9;

// An empty offered stack: a root with a pick volume on the stack layer and a Chip_Stack.
inline pf::Template Stack_Template() {
    pf::Template t;
    t.name = "Chip_Stack";
    t.build = [](pf::Object& root) {
        root.layer = kStackLayer;
        auto& box = root.addComponent<pf::BoxCollider>();
        box.size = {0.3f, 0.3f, 0.3f};
        // The same local point is used by slotPoint() to aim at a stack, so the two must change
        // together.
        box.center = {0, 0.08f, 0};
        root.addComponent<game::Chip_Stack>();
    };
    return t;
}

// A row of five tiles (q -2..2 on r 0) with one more tile north of the middle one.
inline std::string Row_Layout(const std::vector<std::string>& extra = {}) {
    // An entry of `extra` replaces the tile of the same index, and an empty or absent one keeps
    // the plain tile. For example, {"", X} puts X at q -1 and leaves the other five as they are;
    // entries past the sixth are ignored.
    std::string s = R"({"tiles": [)";
    // The index order is q -2 to 2 for 0 to 4, then the northern tile as 5.
    const char* tiles[] = {R"({"q": -2, "r": 0})", R"({"q": -1, "r": 0})", R"({"q": 0, "r": 0})",
                           R"({"q": 1, "r": 0})",  R"({"q": 2, "r": 0})",  R"({"q": 0, "r": -1})"};
    for (size_t i = 0; i < 6; ++i)
        s += (i ? ", " : "") + (i < extra.size() && !extra[i].empty() ? extra[i] : std::string(tiles[i]));
    return s + "]}";
}

struct OfferingFixture : BoardFixture {
    std::shared_ptr<game::Chips_Data> offerData = std::make_shared<game::Chips_Data>();
    std::shared_ptr<game::Grid_Data> gridData = std::make_shared<game::Grid_Data>();
    // The raw pointers below point at objects of the world and do not own them; `input` stays null
    // when the options leave the input manager out.
    pf::Camera* camera = nullptr;
    game::Chip_Stack_Generator* gen = nullptr;
    game::Input_Manager* input = nullptr;
    pf::Object* holder = nullptr;
    std::array<pf::Object*, 3> anchors{};
    // The constructor does not clear this list, so it can already hold calls made while the first
    // set came in.
    std::vector<bool> panel;  // every call of the spawn-chips panel hook

    struct Options {
        int level = 0;
        bool autoSpawn = true;
        bool vibration = true;
        // A derived fixture that builds its own input manager turns this off, so that two of them
        // do not answer the same pointer.
        bool withInput = true;
        float offsetInZ = 0.1f;
    };

    explicit OfferingFixture(std::string_view layout, Options o) : BoardFixture(layout) {
        // The store must be bound before the level and the vibration state are set through PP.
        game::PP::bind(*h.store);
        game::PP::CurrentLevel(o.level);
        game::PP::PlayerVibrationState(o.vibration ? 1 : 0);
        offerData->Chip_Stack = Stack_Template();
        gridData->offsetInZ = o.offsetInZ;
        {
            // The scope closes before the first frame below is run, so by then the generator and
            // the input manager have their references, data and hooks.
            pf::World::BuildScope scope(world);
            auto& camObject = world.createObject("Main Camera");
            camObject.tag = "MainCamera";
            const glm::vec3 target{0, 0, -0.25f};
            const float pitch = 60.0f, distance = 2.4f;
            camObject.transform().setEulerAngles({pitch, 0, 0});
            // The rotation is set first because forward() depends on it. Backing off 2.4 units
            // along the view direction keeps the target in the middle of the picture at any pitch.
            camObject.transform().setPosition(target - camObject.transform().forward() * distance);
            camera = &camObject.addComponent<pf::Camera>();

            auto& offering = world.createObject("Offering");
            offering.transform().setPosition({0, 0, -0.75f});
            holder = &offering.createChild("Parent_ChipStacks");
            for (int i = 0; i < 3; ++i) {
                anchors[size_t(i)] = &holder->createChild("Spawn_" + std::to_string(i));
                // The slots lie at x -0.35, 0 and 0.35 from the holder. Their scale of 0.5 also
                // halves local offsets, so the pick centre at 0.08 is 0.04 above the slot.
                anchors[size_t(i)]->transform().setLocalPosition({0.35f * float(i - 1), 0, 0});
                anchors[size_t(i)]->transform().setLocalScale(glm::vec3(0.5f));
            }
            auto& genObject = world.createObject("Chip_Stack_Generator");
            gen = &genObject.addComponent<game::Chip_Stack_Generator>();
            gen->Parent_ChipStacks = holder->ref();
            for (int i = 0; i < 3; ++i) gen->Spawn_Positions[size_t(i)] = anchors[size_t(i)]->ref();
            gen->Chips_Data = offerData;
            gen->Chips_Prefabs = prefabs;
            gen->Spawn_Chipset_Auto = o.autoSpawn;
            gen->TurnSpawnChip_Panel = [this](bool on) { panel.push_back(on); };

            if (o.withInput) {
                auto& inObject = world.createObject("Input_Manager");
                input = &inObject.addComponent<game::Input_Manager>();
                input->stackLayerMask = pf::layerBit(kStackLayer);
                input->gridLayerMask = pf::layerBit(game::Layout_Loader::Tile_Layer);
                input->Grid_Data = gridData;
                input->Chips_Data = offerData;
                input->Grid_Tiles = grid->Grid_Tiles_Parent;
            }
        }
        world.runFrames(1);
        world.runFor(1.1);  // the first set has slid in
        // Feedback and sounds from the start are dropped, so a test finds just what its own
        // actions cause.
        haptics().clear();
        recording().clear();
    }
    // A separate constructor stands in for a default argument: GCC and Clang reject `Options o =
    // {}` here, since the member initializers of a nested struct are not yet usable at that point.
    explicit OfferingFixture(std::string_view layout) : OfferingFixture(layout, Options{}) {}
    // PP is used without an instance, so the binding would outlast the fixture. This body runs
    // before the base class is destroyed, so the store still exists when it is unbound.
    ~OfferingFixture() { game::PP::unbind(); }

    pf::Input& pointer() { return world.service<pf::Input>(); }
    pf::Haptics& haptics() { return world.service<pf::Haptics>(); }

    glm::vec2 screenOf(const glm::vec3& worldPoint) const {
        // The conversion to vec2 drops the depth and keeps the screen x and y.
        return glm::vec2(camera->worldToScreenPoint(worldPoint));
    }
    glm::vec2 tilePoint(int tile) const { return screenOf(tiles[size_t(tile)]->transform().position()); }
    // The middle of the offered stack of a slot (its pick volume's centre).
    glm::vec2 slotPoint(int slot) const {
        return screenOf(anchors[size_t(slot)]->transform().transformPoint({0, 0.08f, 0}));
    }

    void press(glm::vec2 p) {
        // The frame after each pointer step lets the world take in that step before the next one;
        // without it a press and its release would fall into the same frame.
        pointer().press(p.x, p.y);
        world.runFrames(1);
    }
    void moveTo(glm::vec2 p) {
        pointer().move(p.x, p.y);
        world.runFrames(1);
    }
    void release() {
        pointer().release();
        world.runFrames(1);
    }
    // Press at `from`, move to `to` over a few frames, release there.
    void drag(glm::vec2 from, glm::vec2 to) {
        press(from);
        // The moves go to 25, 50, 75 and 100 percent of the way. The last must reach `to`, because
        // release() takes no point and lets go where the pointer is. A whole drag takes six
        // frames.
        for (int k = 1; k <= 4; ++k) moveTo(from + (to - from) * (float(k) / 4.0f));
        release();
    }

    game::Chip_Stack* offered(int slot) const { return gen->Offered(slot); }
    std::vector<Chip_Color> offeredColors(int slot) const {
        std::vector<Chip_Color> out;
        // A slot without a stack gives an empty list, the same as a stack without chips; use
        // offered() to tell them apart.
        if (auto* s = offered(slot))
            for (auto* c : s->chip_stack) out.push_back(c->Chip_Color);
        return out;
    }
    // The tint of a tile's normal look.
    glm::vec4 tint(int tile) const {
        auto* r = tiles[size_t(tile)]->Visual->getComponentInChildren<pf::Renderer>();
        // A renderer without a drawn material counts as untinted, which is white.
        return r->drawnMaterial() ? r->drawnMaterial()->color : pf::colors::white;
    }
};

}  // namespace input_testing
