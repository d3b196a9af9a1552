/*
 * Moves a hand picture between two screen points supplied by callbacks. start() either switches
 * the component off or notes the time and subscribes to stack placement; update() then recomputes
 * the hand's place from the clock until Done stores the flag and ends the hint.
 */
#include "ui/First_Level_Hint.h"

#include <algorithm>
#include <cmath>

#include "core/Game_Controller.h"
#include "core/PP.h"
#include "platform/object/World.h"
#include "platform/ui/RectTransform.h"

namespace game {

bool First_Level_Hint::Wanted() {
    return PP::CurrentLevel() == 0 && PP::FirstStackHintPlayed() == 0;
}

bool First_Level_Hint::Showing() const {
    return Hand && Hand->activeInHierarchy();
}

void First_Level_Hint::start() {
    if (!Wanted()) {
        if (Hand) Hand->setActive(false);
        setEnabled(false);
        return;
    }
    started_ = world().clock().time();
    if (auto hub = Game_Controller::instance)
        hub->OnChipsPlaced_On_GridCell.subscribe(life(), [this](Chip_Stack*, Grid_Tile*) { Done(); });
}

void First_Level_Hint::Done() {
    if (PP::FirstStackHintPlayed() == 0) PP::FirstStackHintPlayed(1);
    if (Hand) Hand->setActive(false);
    setEnabled(false);
}

void First_Level_Hint::update() {
    if (!Hand) return;
    auto* rect = Hand->getComponent<pf::RectTransform>();
    auto* area = Hand->parent() ? Hand->parent()->getComponent<pf::RectTransform>() : nullptr;
    const auto from = From ? From() : std::nullopt;
    const auto to = To ? To() : std::nullopt;
    std::optional<glm::vec2> a, b;
    if (area && from && to) {
        a = area->screenPointToLocalPoint(*from);
        b = area->screenPointToLocalPoint(*to);
    }
    if (!rect || !a || !b) {
        // Only the picture is hidden, not this component, so later updates ask again and the hand
        // returns once both points resolve.
        Hand->setActive(false);
        return;
    }
    Hand->setActive(true);
    const double cycle = double(Glide_Time + Rest_Time);
    const double t = cycle > 0 ? std::fmod(world().clock().time() - started_, cycle) : 0.0;
    // With a 1.2 s glide and 0.5 s rest, 2.0 s after the start gives t = 0.3 and k = 0.25, eased
    // to about 0.16. From t = 1.2 on, k stays 1.
    float k = Glide_Time > 0 ? float(std::min(t / double(Glide_Time), 1.0)) : 1.0f;
    k = k * k * (3 - 2 * k);  // eases in and out, as a finger would
    // The picture's pivot is its fingertip's corner: the tip rests on the point.
    rect->setAnchoredPosition(*a + (*b - *a) * k);
}

}  // namespace game
