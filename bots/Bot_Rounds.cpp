/*
 * Spends a budget of frames on a session by looking at the screen and making one move at a time.
 * Each pass of the loop in Play_Rounds reads the world afresh, takes the first case that applies
 * and starts over, so nothing about the screen is remembered between passes. Pop-ups come before
 * the scene's own buttons; when no case applies, one frame goes by. The budget is checked between
 * moves, so a click or a wait begun near the end can run a little past it.
 */
#include "bots/Bot_Rounds.h"

#include <string>
#include <string_view>

#include "bots/Bot_Hands.h"
#include "core/Game_Controller.h"
#include "meta/ButtonHold.h"
#include "meta/Island_Manager.h"
#include "meta/Panel_Manager.h"
#include "platform/object/Object.h"
#include "platform/ui/Button.h"
#include "shell/Scene_Index.h"

namespace game {

namespace {

// The sickle's 2 s, the apples' rise and the coins' flights.
constexpr int kHarvest_Frames = 4 * 60;

// An object that exists but has no button, or whose button cannot be clicked now, counts as not
// showing, so callers go on to their next case.
bool Showing(pf::World& world, const char* name) {
    pf::Object* o = world.find(name);
    if (!o) return false;
    auto* b = o->getComponent<pf::Button>();
    return b && b->canClick();
}

// Holds the build button while it builds: until the face turns home, the island stops the hold
// (a finished house) or the frames run out.
void Build(Bot_Hands& hands, int64_t until) {
    // With no point to press, a frame is stepped anyway, so the caller's loop still moves toward
    // its end.
    auto p = hands.buttonPoint("ButtonHold");
    if (!p) {
        hands.frame();
        return;
    }
    hands.press(*p);
    while (hands.frameCount() < uint64_t(until)) {
        hands.frame();
        // Both are looked up again after each frame, so one that has gone ends the hold.
        auto panels = Panel_Manager::instance;
        auto hold = ButtonHold::Instance;
        if (!panels || !panels->Panel_Filler || !panels->Panel_Filler->activeSelf()) break;
        if (!hold || !hold->pointerDown) break;
    }
    // Every way out of the loop comes here, so the finger is up before the caller's next click.
    hands.release();
}

}  // namespace

std::vector<Bot_Result> Play_Rounds(Bot_Hands& hands, Bot_Kind kind, uint64_t seed, int64_t frames) {
    std::vector<Bot_Result> played;
    hands.start();
    pf::World& world = hands.world();
    // An absolute frame number, signed so that the frames left can be found by plain subtraction.
    const int64_t until = int64_t(hands.frameCount()) + frames;
    std::string error;
    while (int64_t(hands.frameCount()) < until && !world.quitRequested()) {
        if (Showing(world, "Consent")) {
            hands.click("Consent", error);
            continue;
        }
        if (Showing(world, "Close")) {
            hands.click("Close", error);
            continue;
        }
        const int scene = world.activeSceneIndex();
        if (scene == Scene_Index::Islands && Island_Manager::Instance && Panel_Manager::instance) {
            if (Showing(world, "ButtonHold")) {
                Build(hands, until);
                continue;
            }
            // The harvest tutorial's pop-ups, then any ripe tree of the island in view.
            bool answered = false;
            // The order is the priority: once one button is answered, the others wait for a later
            // pass.
            for (const char* step : {"Button_Tree_Timing_Ok", "Button_Harvest_Notifier_Ok", "Button_Harvest"})
                if (!answered && Showing(world, step)) {
                    hands.click(step, error);
                    // A harvest pays when its coins are launched, a few seconds on: stay for it.
                    const bool harvest = std::string_view(step).find("Harvest") != std::string_view::npos &&
                                         std::string_view(step) != "Button_Harvest_Notifier_Ok";
                    // Only Button_Harvest gets the 240 frames; the notifier's name also contains
                    // "Harvest", hence its exclusion above.
                    hands.frames(harvest ? kHarvest_Frames : 2);
                    answered = true;
                }
            if (answered) continue;
            if (Showing(world, "Button_PlayLevel")) {
                hands.click("Button_PlayLevel", error);
                hands.frames(2);
                continue;
            }
        }
        if (scene == Scene_Index::Board)
            if (auto hub = Game_Controller::instance) {
                if (!hub->MissionEnded) {
                    const int64_t left = until - int64_t(hands.frameCount());
                    Bot_Limits limits;
                    // The frames left become the level's time limit: 600 frames of 1/60 s give 10
                    // s.
                    limits.maxSeconds = double(left) * hands.frameSeconds();
                    // The first level gets `seed`, the second `seed` + 1, and so on. A retried
                    // level gets a new seed too, since the failed try is already in `played`.
                    played.push_back(Play_Level(hands, kind, seed + played.size(), limits));
                    continue;
                }
                if (Showing(world, "Button_Next")) {
                    hands.click("Button_Next", error);
                    hands.frames(2);
                    continue;
                }
                if (Showing(world, "Button_Retry")) {
                    hands.click("Button_Retry", error);
                    hands.frames(2);
                    continue;
                }
            }
        // Nothing to press in this state, so time passes until something shows.
        hands.frame();
    }
    return played;
}

}  // namespace game
