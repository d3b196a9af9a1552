/*
 * Plays the runner by turning the world into a plain snapshot, choosing a sideways offset from it
 * and moving a finger toward that offset. Read_Runner measures pickups and hurdles along the
 * track's path with On_Path, so Runner_Target_X can compare them with the runner by distance ahead
 * and offset alone. Runner_Bot_Step ties the two together and is meant to be called again and
 * again: it takes a new snapshot each time and keeps nothing itself, reading from the input
 * service whether the finger is down and where.
 */
#include "bots/Runner_Bot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "board/Chip.h"
#include "board/Chip_Stack.h"
#include "bots/Bot_Hands.h"
#include "platform/input/Input.h"
#include "platform/object/World.h"
#include "platform/path/PathFollower.h"
#include "platform/physics/Collider.h"
#include "runner/Character_Controller.h"
#include "runner/ObjectMover.h"
#include "runner/Obstacles.h"
#include "runner/Runner_Level_Chip.h"
#include "runner/Runner_Level_Manager.h"

namespace game {

namespace {

// A world point as distance along the path's waypoints and offset to its right.
Runner_View::Thing On_Path(const std::vector<glm::vec3>& path, glm::vec3 p) {
    // Finds the closest point on any segment. On a path from (0,0,0) to (0,0,10), the point
    // (2,0,4) gives along 4 and x 2. A path of fewer than two points leaves both at 0.
    Runner_View::Thing best;
    float bestGap = std::numeric_limits<float>::max(), walked = 0;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const glm::vec3 a = path[i], b = path[i + 1];
        const float len = glm::distance(a, b);
        // Repeated waypoints would divide by zero in the direction below.
        if (len <= 0) continue;
        const glm::vec3 dir = (b - a) / len;
        const float t = std::clamp(glm::dot(p - a, dir), 0.0f, len);
        const glm::vec3 q = a + dir * t;
        // Height is left out of the gap, so a thing floating above the track is matched by its
        // place on the ground.
        const float gap = glm::distance(glm::vec2(p.x, p.z), glm::vec2(q.x, q.z));
        if (gap < bestGap) {
            bestGap = gap;
            const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), dir));
            best.along = walked + t;
            best.x = glm::dot(p - q, right);
        }
        // Added for every segment, nearest or not, so `along` counts from the path's start.
        walked += len;
    }
    return best;
}

}  // namespace

const char* toString(Runner_View::Mode mode) {
    switch (mode) {
        case Runner_View::Mode::Off:
            return "off";
        case Runner_View::Mode::Home:
            return "home";
        case Runner_View::Mode::Running:
            return "running";
        case Runner_View::Mode::Completed:
            return "completed";
    }
    return "off";
}

Runner_View Read_Runner(pf::World& world) {
    Runner_View v;
    auto manager = Runner_Level_Manager::Instance;
    auto character = Character_Controller::instance;
    // Returns the default view, whose mode is Off; this is what makes Runner_Bot_Step report that
    // it did nothing.
    if (!manager || !manager->gameObject().activeInHierarchy() || !character) return v;
    // Control is asked first, so a character that can be steered counts as running whatever
    // Run_Completed says; Home is what remains.
    v.mode = character->canControl        ? Runner_View::Mode::Running
             : character->Run_Completed() ? Runner_View::Mode::Completed
                                          : Runner_View::Mode::Home;
    v.trackLevel = manager->Shown_Level();
    v.x = character->transform().localPosition().x;
    if (auto follower = character->pathFollower) {
        v.along = follower->distance();
        v.runSpeed = follower->speed;
        const float length = follower->pathLength();
        v.progress = length > 0 ? v.along / length : 0;
    }
    // Without a valid track the view still carries the mode and progress, but its lists stay
    // empty, and steering then just holds the present offset.
    if (v.trackLevel < 0 || v.trackLevel >= int(manager->Levels.size())) return v;
    pf::Object* level = manager->Levels[size_t(v.trackLevel)].get();
    if (!level) return v;
    std::vector<glm::vec3> path;
    // With no follower the path stays empty: pickups and hit hurdles are still counted below, but
    // nothing is placed for steering.
    if (auto follower = character->pathFollower) path = follower->waypoints;
    for (auto* pickup : level->getComponentsInChildren<Runner_Level_Chip>()) {
        const pf::Object& o = pickup->gameObject();
        const bool stack = o.getComponent<Chip_Stack>() != nullptr;
        if (!stack && !o.getComponent<Chip>()) continue;
        ++v.pickupsLeft;
        // Single chips are counted but not listed, so the bot steers for stacks only.
        if (stack && path.size() >= 2) v.stacks.push_back(On_Path(path, o.transform().position()));
    }
    for (auto* hurdle : level->getComponentsInChildren<Obstacles>()) {
        // A hurdle already hit is counted and left out of the list, so it is no longer steered
        // round.
        if (hurdle->collided) {
            ++v.hurdlesHit;
            continue;
        }
        if (path.size() < 2) continue;
        Runner_View::Thing h = On_Path(path, hurdle->transform().position());
        if (auto* box = hurdle->gameObject().getComponent<pf::BoxCollider>())
            h.halfWidth = box->worldHalfExtents().x;
        if (auto* mover = hurdle->gameObject().getComponent<ObjectMover>();
            mover && mover->moveTween.isActive() && mover->startPoint && mover->endPoint) {
            const auto from = On_Path(path, mover->startPoint->transform().position());
            const auto to = On_Path(path, mover->endPoint->transform().position());
            // The end points give only the direction and the mover's speed the size; equal offsets
            // leave it at 0, as for a standing hurdle.
            if (to.x != from.x) h.speedX = (to.x > from.x ? 1.0f : -1.0f) * mover->speed;
        }
        v.hurdles.push_back(h);
    }
    return v;
}

float Runner_Target_X(const Runner_View& v, float reach) {
    constexpr float kLookAhead = 60;    // stacks further on are not aimed for yet
    constexpr float kHurdleAhead = 14;  // hurdles nearer than this are steered round
    constexpr float kBody = 0.8f;       // half the runner's width, and a little room
    // Starting from the present offset means that with no stack in range the runner keeps its
    // line.
    float target = v.x, nearest = kLookAhead;
    for (const auto& s : v.stacks) {
        const float ahead = s.along - v.along;
        // Stacks level with the runner or behind it are skipped. Of two at 12 and 30 ahead, the
        // one at 12 sets the target.
        if (ahead > 0.5f && ahead < nearest) nearest = ahead, target = s.x;
    }
    target = std::clamp(target, -reach, reach);
    auto blocked = [&](float x) {
        for (const auto& h : v.hurdles) {
            const float ahead = h.along - v.along;
            // A hurdle stays in play until it is half a unit behind, so the runner does not cut
            // back into it while passing.
            if (ahead <= -0.5f || ahead >= kHurdleAhead) continue;
            // A mover is met where it will be when the runner gets there.
            const float when = v.runSpeed > 0 ? std::max(ahead, 0.0f) / v.runSpeed : 0;
            // The last term widens the berth for faster movers. At run speed 10, a mover 5 ahead
            // at x 0 with speedX 2 is met at x 1; with half width 1 the margin is 1 + 0.8 + 0.5 =
            // 2.3, which blocks offsets between -1.3 and 3.3.
            if (std::fabs(x - (h.x + h.speedX * when)) < h.halfWidth + kBody + std::fabs(h.speedX) * 0.25f)
                return true;
        }
        return false;
    };
    if (!blocked(target)) return target;
    float best = target, bestCost = std::numeric_limits<float>::max();
    // Tries offsets a quarter unit apart; the small addition keeps rounding from dropping `reach`
    // itself. With that mover, target 0 and reach 2, the choice is -1.5. On a tie the lower offset
    // wins, and if all are blocked the target stands.
    for (float x = -reach; x <= reach + 1e-3f; x += 0.25f)
        if (!blocked(x) && std::fabs(x - target) < bestCost) best = x, bestCost = std::fabs(x - target);
    return best;
}

bool Runner_Bot_Step(Bot_Hands& hands) {
    pf::World& world = hands.world();
    const Runner_View v = Read_Runner(world);
    if (v.mode == Runner_View::Mode::Off) return false;
    std::string error;
    auto& in = world.service<pf::Input>();
    // Lifting the finger takes a step of its own, so the button below is clicked only on a later
    // call, with the pointer up.
    if (v.mode != Runner_View::Mode::Running && in.pointerHeld()) {
        hands.release();  // the steering finger, still down at the finish
        return true;
    }
    if (v.mode == Runner_View::Mode::Home) {
        // A failed click steps a frame instead, so the game can move on to where the button shows.
        if (!hands.click("Button_Play", error)) hands.frame();
        return true;
    }
    if (v.mode == Runner_View::Mode::Completed) {
        if (!hands.click("Button_Continue", error)) hands.frame();
        return true;
    }
    auto character = Character_Controller::instance;
    const float reach = character ? character->maxClampX : Character_Controller::Default_Clamp_X;
    const float speed = character ? character->inputSpeed : 5.0f;
    const float target = Runner_Target_X(v, reach);
    // The finger's sideways movement this frame, in reference pixels: what moves the runner by
    // the rest of the way (at most a quarter unit a frame), as the steering reads a finger.
    const float step = std::clamp(target - v.x, -0.25f, 0.25f);
    // The steering's scale turned round: a step of 0.25 at speed 5 and 1/60 s a frame gives 3 ×
    // 10.8 = 32.4 pixels.
    const float pixels = step / (speed * float(hands.frameSeconds())) * 1080 * 0.01f;
    const glm::vec2 finger = hands.toReference(in.pointerPosition());
    // Tests where the finger would end up, not where it is, so a move stays between 20 and 1060 of
    // the 1080 pixels across.
    if (!in.pointerHeld() || finger.x + pixels < 20 || finger.x + pixels > 1060) {
        // Lift the finger and put it down again in the middle of the screen's lower half.
        if (in.pointerHeld()) hands.release();
        // No steering happens in this step; the next one starts from x 540, with 520 pixels of
        // room on either side.
        hands.press({540, 1500});
        return true;
    }
    hands.move({finger.x + pixels, finger.y});
    return true;
}

}  // namespace game
