/*
 * Carries out parsed script commands against a Session, mostly by acting as a finger on the
 * screen. run hands each command to runOne, which dispatches to the gesture methods; these look up
 * a point for a tile, slot or button and then go through press, move and release, each of which
 * advances one frame. Points are kept in reference pixels and converted to screen pixels only when
 * they reach the input service. Some commands, such as set, offer and load-scene, change the
 * session directly and are noted to the recorder instead.
 */
#include "app/Script_Runner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/Driver_Clock.h"
#include "app/Input_Recorder.h"
#include "platform/clock/WallClock.h"
#include "app/PP_Keys.h"
#include "app/Session.h"
#include "app/State_Dump.h"
#include "board/Chip_Stack.h"
#include "board/Chips_Data.h"
#include "board/Chips_Prefabs.h"
#include "board/Grid_Controller.h"
#include "board/Grid_Tile.h"
#include "input/Chip_Stack_Generator.h"
#include "input/Input_Manager.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "scenes/Board_Content.h"
#include "scenes/Board_Points.h"

namespace game {

namespace {
// The middle of an offered stack's pick volume above its anchor (anchor units).
constexpr glm::vec2 kReference{1080, 1920};
}  // namespace

// Stops at the first failing command and puts its script line in front of the reason; the effects
// of earlier commands remain. A quit request ends the script early but still counts as success.
bool Script_Runner::run(const std::vector<ScriptCommand>& commands, std::string& error) {
    for (const auto& c : commands) {
        if (session_.world().quitRequested()) break;
        std::string why;
        if (!runOne(c, why)) {
            error = fmt::format("line {}: {}", c.line, why);
            return false;
        }
    }
    return true;
}

bool Script_Runner::runOne(const ScriptCommand& c, std::string& error) {
    using K = ScriptCommand::Kind;
    // Passes on commands that do not act through the finger or a key. Nothing is noted before the
    // session has started or when it has no recorder.
    auto note = [&] {
        if (session_.started())
            if (auto* r = session_.recorder()) r->note(c);
    };
    switch (c.kind) {
        case K::Seed:
            // The comma expression, used throughout, stores the message and then returns false.
            if (session_.started()) return error = "seed: only before the first frame", false;
            session_.reseed(c.seed);
            return true;
        case K::Wait:
            // Rounds to the nearest whole frame: at 1/60 s per frame, 0.5 s gives 30 frames, 0.02
            // s gives 1 and 0.005 s gives none.
            session_.frames(std::llround(c.seconds / Session::Frame_Seconds));
            return true;
        case K::Frames:
            session_.frames(c.a);
            return true;
        case K::Press:
            press({c.x, c.y});
            return true;
        case K::Move:
            move({c.x, c.y});
            return true;
        case K::Release:
            if (c.hasPoint)
                releaseAt({c.x, c.y});
            else
                release();
            return true;
        case K::Tap:
            press({c.x, c.y});
            release();
            return true;
        case K::DragOffer:
            return dragOffer(c.a, c.b, error);
        case K::DragTile:
            return dragTile(c.a, c.b, error);
        case K::TapTile:
            return tapTile(c.a, error);
        case K::Click:
            return click(c.text, error);
        case K::Hold:
            return hold(c.text, c.seconds, error);
        case K::Swipe:
            return swipe(c.x, error);
        case K::Steer:
            steer(c.x, c.a);
            return true;
        case K::KeyBack:
            session_.start();
            session_.world().service<pf::Input>().tapKey(pf::Key::Back);
            session_.frame();
            return true;
        case K::Set:
            note();
            session_.store().setInt(Store_Key_For(c.text), c.a);
            return true;
        case K::Offer:
            // Noted only after it succeeds, so a refused offer does not reach the recorder.
            if (!offer(c.a, c.colours, error)) return false;
            note();
            return true;
        case K::LoadScene:
            if (c.a >= session_.world().sceneCount())
                return error = fmt::format("load-scene: there is no scene {} (0..{})", c.a,
                                           session_.world().sceneCount() - 1),
                       false;
            // Before the start there is no running scene to replace, so the number only selects
            // the scene to begin with.
            if (!session_.started()) {
                session_.setStartScene(c.a);
                return true;
            }
            note();
            session_.world().loadScene(c.a);
            return true;
        case K::Clock:
            // A text means a start time, which can only be installed before the session runs;
            // without one, c.a is a shift in seconds and may be negative.
            if (!c.text.empty()) {
                if (session_.started()) return error = "clock: a start only before the first frame", false;
                Driver_Clock::Install(session_.world(), pf::parseDateTime(c.text));
                return true;
            }
            note();
            Driver_Clock::Shift(session_.world(), c.a);
            return true;
        case K::Dump: {
            // The file named in the command wins, then the runner's default, then "-".
            const std::string& path = c.text.empty() ? defaultDump : c.text;
            session_.start();
            return Write_Dump(session_, path.empty() ? "-" : path, error);
        }
    }
    return error = "unknown command", false;
}

// Starts the session before converting the point, then runs one frame so that the game sees the
// press before the next input arrives.
void Script_Runner::press(glm::vec2 p) {
    session_.start();
    const glm::vec2 s = session_.toScreen(p);
    session_.world().service<pf::Input>().press(s.x, s.y);
    session_.frame();
}

void Script_Runner::move(glm::vec2 p) {
    session_.start();
    const glm::vec2 s = session_.toScreen(p);
    session_.world().service<pf::Input>().move(s.x, s.y);
    session_.frame();
}

void Script_Runner::release() {
    session_.start();
    session_.world().service<pf::Input>().release();
    session_.frame();
}

// Move and release are both queued before the single frame, so the finger goes up at the new point
// without a frame of resting there.
void Script_Runner::releaseAt(glm::vec2 p) {
    session_.start();
    const glm::vec2 s = session_.toScreen(p);
    auto& in = session_.world().service<pf::Input>();
    in.move(s.x, s.y);
    in.release();
    session_.frame();
}

// Moves in equal parts and ends exactly on the target, as k / steps reaches 1. It takes steps + 2
// frames, counting the press and the release.
void Script_Runner::drag(glm::vec2 from, glm::vec2 to, int steps) {
    press(from);
    for (int k = 1; k <= steps; ++k) move(from + (to - from) * (float(k) / float(steps)));
    release();
}

std::optional<glm::vec2> Script_Runner::project(const glm::vec3& world) const {
    auto p = Board_Screen_Point(session_.world(), world);
    return p ? std::optional(session_.toReference(*p)) : std::nullopt;
}

int Script_Runner::tileCount() const {
    auto grid = Grid_Controller::instance;
    return grid ? int(grid->get_Grid_Tiles().size()) : 0;
}

std::optional<glm::vec2> Script_Runner::tilePoint(int tile) const {
    auto p = Tile_Screen_Point(session_.world(), tile);
    return p ? std::optional(session_.toReference(*p)) : std::nullopt;
}

std::optional<glm::vec2> Script_Runner::slotPoint(int slot) const {
    auto p = Slot_Screen_Point(session_.world(), slot);
    return p ? std::optional(session_.toReference(*p)) : std::nullopt;
}

// Returns the centre of the first enabled button with this name. Objects that share the name but
// have no enabled button are passed over, and the visitor returns false once it has a match.
std::optional<glm::vec2> Script_Runner::buttonPoint(const std::string& name) const {
    pf::Button* found = nullptr;
    for (pf::Object* root : session_.world().roots()) {
        root->visit(false, [&](const pf::Object& o) {
            if (o.name == name)
                if (auto* b = o.getComponent<pf::Button>(); b && b->enabled()) found = b;
            return found == nullptr;
        });
        if (found) break;
    }
    if (!found || !found->rectTransform()) return std::nullopt;
    auto [lo, hi] = found->rectTransform()->screenBounds();
    return session_.toReference((lo + hi) * 0.5f);
}

namespace {
std::string No_Tile(int tile, int count) {
    // Kept apart because count - 1 would otherwise print a range of 0..-1.
    if (count == 0) return fmt::format("tile {}: there is no board", tile);
    return fmt::format("tile {} is not on the board (0..{}) or not on the screen", tile, count - 1);
}
}  // namespace

// Checks slot, stack and tile before the finger goes down, so a refused command leaves no
// half-finished drag. The order also decides which reason is reported first.
bool Script_Runner::dragOffer(int slot, int tile, std::string& error) {
    session_.start();
    auto from = slotPoint(slot);
    if (!from) return error = fmt::format("drag-offer: there is no offer slot {} on the screen", slot), false;
    auto gen = Chip_Stack_Generator::Instance;
    if (!gen || !gen->Offered(slot)) return error = fmt::format("drag-offer: slot {} is empty", slot), false;
    auto to = tilePoint(tile);
    if (!to) return error = "drag-offer: " + No_Tile(tile, tileCount()), false;
    drag(*from, *to);
    return true;
}

bool Script_Runner::dragTile(int from, int to, std::string& error) {
    session_.start();
    auto a = tilePoint(from);
    if (!a) return error = "drag-tile: " + No_Tile(from, tileCount()), false;
    auto b = tilePoint(to);
    if (!b) return error = "drag-tile: " + No_Tile(to, tileCount()), false;
    drag(*a, *b);
    return true;
}

bool Script_Runner::tapTile(int tile, std::string& error) {
    session_.start();
    auto p = tilePoint(tile);
    if (!p) return error = "tap-tile: " + No_Tile(tile, tileCount()), false;
    press(*p);
    release();
    return true;
}

bool Script_Runner::click(const std::string& name, std::string& error) {
    session_.start();
    auto p = buttonPoint(name);
    if (!p) return error = "click: there is no active button named '" + name + "'", false;
    press(*p);
    release();
    return true;
}

bool Script_Runner::hold(const std::string& name, double seconds, std::string& error) {
    session_.start();
    auto p = buttonPoint(name);
    if (!p) return error = "hold: there is no active button named '" + name + "'", false;
    press(*p);
    // The press has already used one frame, so one is taken off: 0.5 s is 30 frames, the press and
    // 29 more. The max keeps a hold of zero seconds from asking for -1 frames.
    session_.frames(std::max<int64_t>(0, std::llround(seconds / Session::Frame_Seconds) - 1));
    release();
    return true;
}

bool Script_Runner::swipe(float dx, std::string& error) {
    session_.start();
    // From the board's middle, away from the offered stacks.
    glm::vec2 mid{540, 800};
    if (auto grid = Grid_Controller::instance)
        if (auto p = project(grid->transform().position())) mid = *p;
    // The swipe is centred on the board: with the middle at 540, dx = 200 runs from 440 to 640 and
    // dx = -200 the other way. The cap of 539 keeps a full-width swipe between 1 and 1079; the
    // clamps below handle a board that is off centre.
    const float half = std::min(std::abs(dx) * 0.5f, 539.0f);
    const float s = dx >= 0 ? 1.0f : -1.0f;
    const glm::vec2 from{std::clamp(mid.x - s * half, 0.0f, kReference.x), mid.y};
    const glm::vec2 to{std::clamp(mid.x + s * half, 0.0f, kReference.x), mid.y};
    drag(from, to);
    return true;
}

void Script_Runner::steer(float dx, int frames) {
    // Along the lower half of the screen, where nothing of the interface takes the finger while
    // the runner runs; centred on the middle so the finger stays on the screen.
    const glm::vec2 from{540 - dx * 0.5f, 1500};
    press(from);
    // With dx = 300 over 3 frames the finger goes down at 390 and moves to 490, 590 and 690. Press
    // and release add two frames to the count.
    for (int k = 1; k <= frames; ++k) move(from + glm::vec2(dx * float(k) / float(frames), 0));
    release();
}

// Builds a stack by hand in an offer slot. Unlike the gestures it does not start the session, so a
// script has to run a frame first. The slot indexes the arrays directly and must already be in
// range; the parser limits it to 0..2.
bool Script_Runner::offer(int slot, const std::vector<int>& colours, std::string& error) {
    auto gen = Chip_Stack_Generator::Instance;
    if (!session_.started() || !gen) return error = "offer: there is no offering (no board scene yet)", false;
    pf::Object* anchor = gen->Spawn_Positions[size_t(slot)].get();
    const auto& content = session_.content();
    if (!anchor || !content.Chips_Data || !content.Chips_Data->Chip_Stack)
        return error = fmt::format("offer: slot {} has no place in this scene", slot), false;
    // Every colour is checked before anything is destroyed, so a bad colour leaves the old offer
    // in place.
    for (int c : colours)
        if (!content.Chips_Prefabs->Template_For(Chip_Color(c)))
            return error = fmt::format("offer: colour {} has no chip (the game has {} colours)", c,
                                       content.Chips_Prefabs->chips.size()),
                   false;
    pf::World& world = session_.world();
    if (auto old = gen->ChipStacks[size_t(slot)]) world.destroy(old.get());
    pf::Object& stack = world.instantiate(content.Chips_Data->Chip_Stack, anchor);
    const float gap = content.Chips_Data->Chips_Gap;
    for (size_t k = 0; k < colours.size(); ++k) {
        pf::Object& chip =
            world.instantiate(*content.Chips_Prefabs->Template_For(Chip_Color(colours[k])), &stack);
        // The first colour lies at the stack's origin and each later one a gap further up: a gap
        // of 0.2 puts three chips at 0, 0.2 and 0.4.
        chip.transform().setLocalPosition({0, gap * float(k), 0});
    }
    // Has to follow the loop, since the chips must be children of the stack before it gathers its
    // references and updates its text.
    if (auto* s = stack.getComponent<Chip_Stack>()) {
        s->Get_ChipsReferences();
        s->Adjust_Text();
    }
    // Replaces the reference to the destroyed stack, so the generator holds the new one for this
    // slot.
    gen->ChipStacks[size_t(slot)] = stack.ref();
    return true;
}

}  // namespace game
