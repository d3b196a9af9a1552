#pragma once
#include <cstddef>
#include <functional>
#include <optional>

#include <glm/glm.hpp>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Ref.h"

namespace pf {
class Image;
class PathFollower;
class RectTransform;
class Text;
}  // namespace pf

namespace game {

class ChipsFollower;

// What the player sees and hears of a run while it is on: how far the finish is, how many
// stacks and chips the runner carries, a red flash and a "−1 stack" that rises and fades when
// a hurdle knocks a stack off, and a sound for every pickup, hurdle and the finish line.
//
// Scene set-up (inside a World::BuildScope): set the panel and its parts, the trail, the
// follower and Finish_Distance; the hub handlers are attached when it starts.
class Runner_Hud : public pf::Component {
public:
    pf::Ref<pf::Object> Panel_RunnerHud;
    pf::Ref<pf::Image> Image_RunnerProgress;  // filled left to right as the finish nears
    pf::Ref<pf::Text> Text_RunnerStacks;
    pf::Ref<pf::Text> Text_RunnerChips;
    pf::Ref<pf::Image> Image_HurdleFlash;  // over the whole screen, clear until a stack is lost
    pf::Ref<pf::Text> Text_StackLost;
    pf::Ref<ChipsFollower> trail;
    pf::Ref<pf::PathFollower> follower;
    // Distance of the shown track's finish line along its path.
    std::function<float()> Finish_Distance;

    static constexpr float Flash_Seconds = 0.45f;
    static constexpr float Flash_Alpha = 0.38f;
    static constexpr float Cue_Seconds = 1.0f;
    static constexpr float Cue_Rise = 140;  // canvas units the cue climbs while it fades

    // 0 at the start of the track to 1 at its finish line.
    float Progress() const;
    // A hurdle has knocked a stack of `chips` off the column.
    void Stack_Lost(size_t chips);

    void start() override;
    void update() override;

private:
    void Show(bool on);
    void Refresh();
    float flash_ = 0, cue_ = 0;
    std::optional<glm::vec2> cueAt_;  // where the cue first shows
};

}  // namespace game
