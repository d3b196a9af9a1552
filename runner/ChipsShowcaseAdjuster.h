#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/World.h"
#include "platform/object/Ref.h"
#include "platform/physics/Collider.h"

namespace pf {
class Camera;
}

namespace game {

class Chip_Stack;
struct Chips_Data;
struct Chips_Prefabs;

// The results of a run: one display stack per stack the runner brought home, side by side in
// the show area. Continuing reads the stacks back from the show area, in their order there and
// with the chips they hold, and hands that list to the offering. A tap on a display stack
// leaves it out (its chips hide); a second tap brings it back. A tap counts when the finger
// lifts on the stack it went down on.
//
//   auto& show = obj.addComponent<ChipsShowcaseAdjuster>();
//   show.Stack_ForShowcase = t;  show.ChipStack_ShowArea = area.ref();  show.Camera = cam;
//   show.Chips_Data = data;  show.Chips_Prefabs = chips;
class ChipsShowcaseAdjuster : public pf::Component {
public:
    std::shared_ptr<const game::Chips_Data> Chips_Data;
    std::shared_ptr<const game::Chips_Prefabs> Chips_Prefabs;
    // A display stack: its root is what a tap hits; the Chip_Stack sits on a child of it, so
    // hiding the chips leaves the root there to be tapped again.
    pf::Template Stack_ForShowcase;
    pf::Ref<pf::Object> ChipStack_ShowArea;
    std::vector<pf::Ref<pf::Object>> Chip_Stacks;
    pf::Ref<pf::Object> ChipStack;
    pf::Ref<game::Chip_Stack> chip_Stack;
    std::vector<std::string> Chips_Sets;
    std::vector<game::Chip_Stack*> chip_Stacks;

    // The results camera, for taps, and the layer the display stacks' tap volumes are on.
    pf::Ref<pf::Camera> Camera;
    pf::LayerMask tapMask = pf::kAllLayers;
    // Says "No stacks collected" for No_Stacks_Seconds before the board returns from a run
    // that brought nothing; left unset, the board returns at once.
    pf::Ref<pf::Object> Panel_NoStacks;
    static constexpr double No_Stacks_Seconds = 1.6;

    void OnRunnerCompleted();
    void Set_Pref();
    // Leaves the display stack out of what is handed back, or takes it back in.
    void Toggle(pf::Object& displayStack);
    // Whether the display stack's chips are taken when continuing.
    static bool Taken(const pf::Object& displayStack);

    // How far a tap may slide, as a share of the screen's width, and still count.
    static constexpr float Tap_Slop = 0.04f;

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    pf::Object* Stack_Under(glm::vec2 screen);
    pf::Ref<pf::Object> pressed_;  // the display stack a press went down on
    glm::vec2 pressedAt_{0};
    uint64_t subscription_ = 0;
    bool subscribed_ = false;
};

}  // namespace game
