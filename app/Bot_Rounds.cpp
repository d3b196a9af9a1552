/*
 * Drives a session through levels and island screens by looking at which buttons can be clicked
 * and pressing one. Each turn of the main loop does a single thing and then looks again, so no
 * state is carried over except the results and the frame limit. Dialogs are answered before the
 * scene is considered, and a turn with nothing to press runs one frame so that the game moves on.
 */
#include "app/Bot_Rounds.h"

#include <string>
#include <string_view>

#include "app/Script_Runner.h"
#include "app/Session.h"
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

// An object that is missing, has no button or cannot be clicked now counts as not showing, so
// callers may ask for any name in any scene.
bool Showing(pf::World& world, const char* name) {
    pf::Object* o = world.find(name);
    if (!o) return false;
    auto* b = o->getComponent<pf::Button>();
    return b && b->canClick();
}

// Holds the build button while it builds: until the face turns home, the island stops the hold
// (a finished house) or the frames run out.
void Build(Session& session, Script_Runner& runner, int64_t until) {
    // Without a place to press, one frame still runs; otherwise the caller's loop would come
    // straight back here with the frame count unchanged.
    auto p = runner.buttonPoint("ButtonHold");
    if (!p) {
        session.frame();
        return;
    }
    runner.press(*p);
    while (session.frameCount() < uint64_t(until)) {
        session.frame();
        // Both instances are read afresh after each frame, since that frame may have removed them
        // or ended the hold. Every way out of the loop reaches the release below, so the pointer
        // is not left down.
        auto panels = Panel_Manager::instance;
        auto hold = ButtonHold::Instance;
        if (!panels || !panels->Panel_Filler || !panels->Panel_Filler->activeSelf()) break;
        if (!hold || !hold->pointerDown) break;
    }
    runner.release();
}

}  // namespace

std::vector<Bot_Result> Play_Rounds(Session& session, Script_Runner& runner, Bot_Kind kind, uint64_t seed,
                                    int64_t frames) {
    std::vector<Bot_Result> played;
    session.start();
    pf::World& world = session.world();
    // The limit is set after the start, so frames used by starting up do not count against it.
    const int64_t until = int64_t(session.frameCount()) + frames;
    std::string error;
    while (int64_t(session.frameCount()) < until && !world.quitRequested()) {
        if (Showing(world, "Consent")) {
            runner.click("Consent", error);
            continue;
        }
        if (Showing(world, "Close")) {
            runner.click("Close", error);
            continue;
        }
        const int scene = world.activeSceneIndex();
        if (scene == Scene_Index::Islands && Island_Manager::Instance && Panel_Manager::instance) {
            // Building comes before harvesting and playing: while the build button can be clicked,
            // the others wait.
            if (Showing(world, "ButtonHold")) {
                Build(session, runner, until);
                continue;
            }
            // The harvest tutorial's pop-ups, then any ripe tree of the island in view.
            bool answered = false;
            // The first of these that can be clicked is pressed and the rest are passed over in
            // this turn.
            for (const char* step : {"Button_Tree_Timing_Ok", "Button_Harvest_Notifier_Ok", "Button_Tutorial_Harvest",
                                     "Button_Harvest"})
                if (!answered && Showing(world, step)) {
                    runner.click(step, error);
                    // A harvest pays when its coins are launched, a few seconds on: stay for it.
                    const bool harvest = std::string_view(step).find("Harvest") != std::string_view::npos &&
                                         std::string_view(step) != "Button_Harvest_Notifier_Ok";
                    // The two harvest buttons wait 240 frames, the two Ok buttons 2. This wait
                    // does not look at the limit, so the run can end somewhat past it.
                    session.frames(harvest ? kHarvest_Frames : 2);
                    answered = true;
                }
            if (answered) continue;
            if (Showing(world, "Button_PlayLevel")) {
                runner.click("Button_PlayLevel", error);
                session.frames(2);
                continue;
            }
        }
        if (scene == Scene_Index::Board)
            if (auto hub = Game_Controller::instance) {
                if (!hub->MissionEnded) {
                    // At least one frame is left here, as the loop has just tested the limit and
                    // no frame has run since.
                    const int64_t left = until - int64_t(session.frameCount());
                    Bot_Limits limits;
                    limits.maxSeconds = double(left) * Session::Frame_Seconds;
                    // Each level gets its own seed, so one starting seed repeats a whole run: from
                    // 7, the third level uses 9.
                    played.push_back(Play_Level(session, runner, kind, seed + played.size(), limits));
                    continue;
                }
                // These are reached only once the mission has ended; Next is preferred if both can
                // be clicked.
                if (Showing(world, "Button_Next")) {
                    runner.click("Button_Next", error);
                    session.frames(2);
                    continue;
                }
                if (Showing(world, "Button_Retry")) {
                    runner.click("Button_Retry", error);
                    session.frames(2);
                    continue;
                }
            }
        session.frame();
    }
    return played;
}

}  // namespace game
