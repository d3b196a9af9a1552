/*
 * Drives the run's on-screen readout and sounds from hub events and the trail's drop callback.
 * Showing or hiding the panel clears both effect timers and redraws. While the panel is active,
 * each update counts the timers down and then redraws from the follower, the trail and those
 * timers. A hurdle's sound comes from the hub event, but its flash and cue start only when the
 * trail reports dropped chips.
 */
#include "runner/Runner_Hud.h"

#include <algorithm>
#include <string>

#include "core/Game_Controller.h"
#include "core/Sound_Manager.h"
#include "platform/object/World.h"
#include "platform/path/PathFollower.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "runner/ChipsFollower.h"

namespace game {

namespace {

// Takes a member pointer so the clip is read from the live Sound_Manager when the event fires;
// without one, nothing plays.
void Play(pf::ClipPtr Sound_Manager::*clip) {
    if (auto s = Sound_Manager::instance) s->PlayOneShot((*s).*clip, 1);
}

std::string Counted(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

void Runner_Hud::start() {
    Show(false);
    auto hub = Game_Controller::instance;
    if (!hub) return;
    hub->OnRunnerStarted.subscribe(life(), [this] { Show(true); });
    hub->OnRunnerCompleted.subscribe(life(), [this] {
        Play(&Sound_Manager::RunnerFinished);
        Show(false);
    });
    hub->OnRunnerHome.subscribe(life(), [this] { Show(false); });
    hub->OnHome.subscribe(life(), [this] { Show(false); });
    hub->OnChipPickedInRunner.subscribe(life(), [](Chip*) { Play(&Sound_Manager::RunnerChipPicked); });
    hub->OnChipStackPickedInRunner.subscribe(life(),
                                             [](const std::vector<Chip*>&) { Play(&Sound_Manager::RunnerStackPicked); });
    hub->OnHurdleCollisionBelow.subscribe(life(), [] { Play(&Sound_Manager::RunnerHurdleHit); });
    hub->OnHurdleCollisionAbove.subscribe(life(), [] { Play(&Sound_Manager::RunnerHurdleHit); });
    if (trail) {
        // The callback is stored in the trail, not tied to life() like the hub handlers, so it
        // checks a Ref before use.
        pf::Ref<Runner_Hud> self(this);
        trail->Stack_Dropped = [self](size_t chips) {
            if (self) self->Stack_Lost(chips);
        };
    }
}

float Runner_Hud::Progress() const {
    const float finish = Finish_Distance ? Finish_Distance() : 0;
    // The negated test also turns away a NaN finish, keeping the division valid.
    if (!follower || !(finish > 0)) return 0;
    return std::clamp(follower->distance() / finish, 0.0f, 1.0f);
}

void Runner_Hud::Stack_Lost(size_t chips) {
    if (chips == 0) return;
    // A second loss during the effect restarts both timers instead of adding to them.
    flash_ = Flash_Seconds;
    cue_ = Cue_Seconds;
}

void Runner_Hud::Show(bool on) {
    if (Panel_RunnerHud) Panel_RunnerHud->setActive(on);
    flash_ = cue_ = 0;
    Refresh();
}

void Runner_Hud::update() {
    // Nothing to keep up while the board is played: showing the panel refreshes it.
    if (Panel_RunnerHud && !Panel_RunnerHud->activeInHierarchy()) return;
    const float dt = float(world().clock().deltaTime());
    flash_ = std::max(0.0f, flash_ - dt);
    cue_ = std::max(0.0f, cue_ - dt);
    Refresh();
}

void Runner_Hud::Refresh() {
    if (Image_RunnerProgress) Image_RunnerProgress->setFillAmount(Progress());
    const size_t stacks = trail ? trail->Chips_Array.size() : 0;
    const size_t chips = trail ? trail->chips.size() : 0;
    if (Text_RunnerStacks) Text_RunnerStacks->text = Counted(stacks, "stack", "stacks");
    if (Text_RunnerChips) Text_RunnerChips->text = Counted(chips, "chip", "chips");
    if (Image_HurdleFlash) {
        Image_HurdleFlash->color.a = Flash_Alpha * flash_ / Flash_Seconds;
        Image_HurdleFlash->gameObject().setActive(flash_ > 0);
    }
    if (Text_StackLost) {
        auto* rect = Text_StackLost->gameObject().getComponent<pf::RectTransform>();
        // Kept once, before the first move: every offset is taken from this place, so the rise
        // doesn't build up from frame to frame.
        if (rect && !cueAt_) {
            cueAt_ = rect->anchoredPosition();
        }
        const float t = 1 - cue_ / Cue_Seconds;  // 0 when it appears, 1 when it is gone
        // Opaque for the first two thirds, then fading: with 0.2 s left, t is 0.8 and alpha 0.6.
        Text_StackLost->color.a = cue_ > 0 ? std::min(1.0f, 3 * (1 - t)) : 0;
        if (rect && cueAt_) rect->setAnchoredPosition(*cueAt_ - glm::vec2(0, Cue_Rise * t));
        Text_StackLost->gameObject().setActive(cue_ > 0);
    }
}

}  // namespace game
