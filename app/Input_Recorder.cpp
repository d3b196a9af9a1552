/*
 * Builds a replay script in memory while the session runs. Once begin() has written the starting
 * state, a hook in the Input phase looks at each frame and either writes its input or counts it as
 * idle, and note() adds scripted commands between them. Both write through add(), which puts the
 * idle count out first, so every line keeps its place in time.
 */
#include "app/Input_Recorder.h"

#include <fmt/format.h>


#include "app/Driver_Clock.h"
#include "app/Options.h"
#include "app/Session.h"
#include "platform/input/Input.h"

namespace game {

Input_Recorder::Input_Recorder(Session& session) : session_(session) {
    // The Input service applies the frame's events in its own hook: it must exist first so
    // this hook sees the frame's result.
    session_.world().service<pf::Input>();
    // The hook keeps `this`, so the recorder must stay alive and in place as long as the world
    // runs its phases.
    session_.world().addPhaseHook(pf::Phase::Input, [this] { observe(); });
}

void Input_Recorder::begin() {
    if (begun_) return;
    begun_ = true;
    lines_.push_back("# stackisles replay: play it back with --script on a fresh --save for the same run");
    lines_.push_back(fmt::format("seed {}", session_.seed()));
    if (auto now = Driver_Clock::Started_Now(session_.world()))
        lines_.push_back("clock " + pf::formatDateTime(*now));
    // Only 32-bit integer values are written, and keys holding a space, a tab or # are left out,
    // since they would break up a script line.
    for (const auto& [key, value] : session_.store().all())
        if (auto v = std::get_if<int32_t>(&value))
            if (key.find_first_of(" \t#") == std::string::npos)
                lines_.push_back(fmt::format("set {} {}", key, *v));
    lines_.push_back(fmt::format("load-scene {}", session_.startScene()));
}

// After 12 idle frames a press becomes "frames 12" and then the press line.
void Input_Recorder::add(std::string line) {
    if (idle_ > 0) lines_.push_back(fmt::format("frames {}", idle_));
    idle_ = 0;
    lines_.push_back(std::move(line));
}

void Input_Recorder::note(const ScriptCommand& c) {
    if (!begun_) return;
    add(formatCommand(c));
}

void Input_Recorder::observe() {
    if (!begun_) return;
    auto& in = session_.world().service<pf::Input>();
    // A mouse dragged off the window reads outside the screen; the script frame ends at its edges.
    const glm::vec2 p =
        glm::clamp(session_.toReference(in.pointerPosition()), glm::vec2(0), glm::vec2(1080, 1920));
    bool consumed = true;
    if (in.pointerDown())
        add(fmt::format("press {} {}", p.x, p.y));
    else if (in.pointerUp())
        add(p != last_ ? fmt::format("release {} {}", p.x, p.y) : std::string("release"));
    else if (in.pointerHeld() && p != last_)
        add(fmt::format("move {} {}", p.x, p.y));
    else
        consumed = false;
    if (in.backKeyDown()) {
        add("key back");
        consumed = true;
    }
    if (!consumed) ++idle_;
    // Kept on idle frames too, so a pointer moving without being held writes nothing.
    last_ = p;
}

std::string Input_Recorder::text() const {
    std::string out;
    for (const auto& l : lines_) out += l + "\n";
    // Adds the idle frames at the end without resetting them, so recording can go on afterwards.
    if (idle_ > 0) out += fmt::format("frames {}\n", idle_);
    return out;
}

bool Input_Recorder::write(const std::string& path, std::string& error) const {
    if (!Write_Output(path, text())) {
        error = "--record: cannot write '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace game
