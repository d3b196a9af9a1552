/*
 * Builds the whole runner world from code: tracks, ground, hurdles, movers, finish line, a figure
 * made of blocks and the camera behind it, plus the small components that run them.
 * buildRunnerWorld hangs everything under one root object and leaves it hidden, so showing or
 * hiding that root is what drives the components' onEnable and onDisable: the board camera and
 * overlays give way and come back, and a stopped clock is released. Each track is a level object
 * of its own, also left hidden, whose pieces are laid out in path coordinates. The character is a
 * child of the path follower, so the follower carries it along the path while its local x is its
 * sideways place on the track.
 */
#include "scenes/Runner_World.h"

#include <cmath>
#include <string>

#include "board/Chip_Stack.h"
#include "board/Chips_Data.h"
#include "board/Chips_Prefabs.h"
#include "core/Game_Controller.h"
#include "input/Chip_Stack_Generator.h"
#include "platform/camera/Camera.h"
#include "platform/material/Animator.h"
#include "platform/material/Renderer.h"
#include "platform/path/PathFollower.h"
#include "platform/physics/Collider.h"
#include "runner/Character_Controller.h"
#include "runner/Finish_Line.h"
#include "runner/Level.h"
#include "runner/ObjectMover.h"
#include "runner/Obstacles.h"
#include "runner/Old_Level.h"
#include "runner/Runner_Level_Chip.h"
#include "runner/Runner_Level_Manager.h"
#include "runner/Runner_Tracks.h"
#include "runner/Track_Path.h"
#include "scenes/Board_Content.h"
#include "scenes/Scene_Parts.h"
#include "shell/ExitGame.h"

namespace game {

namespace {

// Far from the board, behind the board camera's back, so neither camera sees the other world.
constexpr glm::vec3 kOrigin{0, 0, 1000};
// Runner stacks show five times the size of a board chip; single chips three times, standing
// up at about the runner's knee.
constexpr float kStackScale = Level::Easy_Stack_Scale;
constexpr float kChipScale = 2.4f;
// Height above the track of the point from which a row of single chips starts.
constexpr float kRowsHeight = 0.6f;

constexpr pf::Color kSky{0.56f, 0.80f, 0.96f, 1};
constexpr pf::Color kGrass{0.47f, 0.74f, 0.36f, 1};
constexpr pf::Color kTrack{0.93f, 0.82f, 0.62f, 1};
constexpr pf::Color kEdge{0.92f, 0.36f, 0.30f, 1};
constexpr pf::Color kDash{1, 1, 1, 1};
constexpr pf::Color kHurdle{0.90f, 0.25f, 0.22f, 1};
constexpr pf::Color kStripe{1, 0.95f, 0.9f, 1};
constexpr pf::Color kMover{0.55f, 0.32f, 0.78f, 1};
constexpr pf::Color kMoverStripe{1, 0.82f, 0.25f, 1};
constexpr pf::Color kPost{0.95f, 0.95f, 0.95f, 1};
constexpr pf::Color kBanner{0.20f, 0.45f, 0.90f, 1};
constexpr pf::Color kTrunk{0.50f, 0.34f, 0.20f, 1};
constexpr pf::Color kLeaves{0.25f, 0.58f, 0.28f, 1};
constexpr pf::Color kShirt{0.98f, 0.55f, 0.16f, 1};
constexpr pf::Color kTrousers{0.18f, 0.25f, 0.45f, 1};
constexpr pf::Color kSkin{1.0f, 0.80f, 0.62f, 1};
constexpr pf::Color kHair{0.30f, 0.20f, 0.12f, 1};

pf::Object& Block(pf::Object& parent, const std::string& name, glm::vec3 at, glm::vec3 size, pf::Color color,
                  pf::MeshKind mesh = pf::MeshKind::Box) {
    return Mesh(parent, name, mesh, at, size, color).gameObject();
}

// Degrees about the vertical axis that turn +z to face along dir: (0, 0, 1) gives 0 and (1, 0, 0)
// gives 90. The y part of dir is ignored.
float Yaw(glm::vec3 dir) {
    return glm::degrees(std::atan2(dir.x, dir.z));
}

// An object on the track at a spot, turned to face along the path there.
pf::Object& On_Track(pf::Object& level, const Runner_Track& t, const std::string& name, const Track_Spot& s,
                     float y = 0) {
    // Place gives path coordinates, so the parent has to share the level's origin and axes. The
    // "Ground" and "Mover_" groups qualify because their own transforms are left untouched.
    auto& o = level.createChild(name);
    o.transform().setLocalPosition(t.Place(s) + glm::vec3(0, y, 0));
    o.transform().setLocalEulerAngles({0, Yaw(t.Direction(s.at)), 0});
    return o;
}

pf::BoxCollider& Trigger(pf::Object& o, glm::vec3 size, glm::vec3 center) {
    auto& box = o.addComponent<pf::BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    box.center = center;
    return box;
}

// Swings the runner's arms and legs while the animator's "IsRunning" is on; stands easy when off.
class Runner_Pose : public pf::Component {
public:
    pf::Ref<pf::Animator> animator;
    pf::Ref<pf::Object> legL, legR, armL, armR, body;

    void update() override {
        const float dt = float(world().clock().deltaTime());
        const bool running = animator && animator->getBool("IsRunning");
        // The phase advances only while running, at 11 radians a second, so a full stride takes
        // about 0.57 s. On stopping it freezes, and the fading blend_ brings the limbs to rest
        // from wherever they were.
        if (running) phase_ += dt * 11.0f;
        const float target = running ? 1.0f : 0.0f;
        // Closes part of the gap each frame: at 60 frames a second about 0.13 of what is left. The
        // cap at 1 makes a long frame land on the target instead of overshooting it.
        blend_ += (target - blend_) * std::min(1.0f, dt * 8.0f);
        // Legs swing up to 45 degrees in opposite directions. The arms go 0.8 of that, 36 degrees,
        // each against the leg on its own side.
        const float swing = std::sin(phase_) * 45.0f * blend_;
        Turn(legL, swing);
        Turn(legR, -swing);
        Turn(armL, -swing * 0.8f);
        Turn(armR, swing * 0.8f);
        if (body) {
            // A slow breathing motion that fades out as the run fades in, so the two never add up
            // at full strength.
            const float idle = std::sin(float(world().clock().time()) * 2.5f) * 0.015f * (1 - blend_);
            // The absolute sine lifts the body twice per stride, once for each step, by up to
            // 0.08. This overwrites the local position each frame, so the body object has to rest
            // at its parent's origin.
            body->transform().setLocalPosition({0, std::fabs(std::sin(phase_)) * 0.08f * blend_ + idle, 0});
            body->transform().setLocalEulerAngles({8.0f * blend_, 0, 0});
        }
    }

private:
    static void Turn(const pf::Ref<pf::Object>& o, float degrees) {
        if (o) o->transform().setLocalEulerAngles({degrees, 0, 0});
    }
    // Stride angle in radians; it grows for as long as the runner runs.
    float phase_ = 0;
    // Share of the running pose in effect, from 0 (standing) to 1 (full stride).
    float blend_ = 0;
};

// Follows the runner from behind and above, turning with the path smoothly rather than at once
// at its corners, and leaning toward the side the runner steers to. As the column of carried
// chips grows it climbs and draws back, so the track ahead stays in sight above the column.
// While it shows it stands in for the board's camera.
class Runner_Camera : public pf::Component {
public:
    pf::Ref<pf::Camera> boardCamera;
    pf::Ref<pf::PathFollower> follower;
    pf::Ref<pf::Object> character;
    float back = 9.5f, height = 6.5f, ahead = 12.0f, turnRate = 3.0f;
    // Height of the carried column, world units (none: the camera never climbs).
    std::function<float()> column;
    // Per unit of column: how much higher, further back and further ahead the camera looks.
    float climb = 1.6f, retreat = 0.5f, reach = 0.6f, climbRate = 2.0f;

    void onEnable() override {
        if (boardCamera) boardCamera->setEnabled(false);
        // Makes the next placement jump straight to the runner. Without it the camera would swing
        // over from the direction and height it had when the runner was last shown.
        snap_ = true;
    }
    void onDisable() override {
        // Switches the board camera on whatever its state was before the runner opened.
        if (boardCamera) boardCamera->setEnabled(true);
    }
    // Placed in lateUpdate, so the camera works from the position the follower and character have
    // reached after this frame's updates.
    void lateUpdate() override { Place(); }
    void start() override { Place(); }

private:
    // Works out a smoothed direction and column height, then derives the eye and the point looked
    // at from them. Without a follower it leaves the camera where it is and keeps snap_ set, so
    // the first real placement still jumps.
    void Place() {
        if (!follower) return;
        const auto& f = follower->transform();
        glm::vec3 forward = f.forward();
        // The camera turns only about the vertical; slopes in the path do not tilt it. A forward
        // that is almost straight up or down has no usable flat part and cannot be normalized, so
        // +z stands in for it.
        forward.y = 0;
        if (glm::length(forward) < 1e-4f) forward = {0, 0, 1};
        forward = glm::normalize(forward);
        const float dt = float(world().clock().deltaTime());
        dir_ = snap_ ? forward : glm::normalize(dir_ + (forward - dir_) * std::min(1.0f, dt * turnRate));
        // The height is asked for afresh on every placement. A negative answer counts as no
        // column, so the camera never sinks below its base height on that account.
        const float carried = column ? std::max(0.0f, column()) : 0.0f;
        lift_ = snap_ ? carried : lift_ + (carried - lift_) * std::min(1.0f, dt * climbRate);
        snap_ = false;
        const glm::vec3 up{0, 1, 0};
        // In this left-handed space up x forward points right: facing +z gives +x. That matches
        // the sign of the character's local x used on the next line.
        const glm::vec3 right = glm::normalize(glm::cross(up, dir_));
        // The camera follows 0.55 of the sideways steering: 2 units to the right move it by 1.1.
        // The runner therefore shifts within the picture instead of staying pinned to its middle.
        const float side = character ? character->transform().localPosition().x * 0.55f : 0;
        const glm::vec3 base = f.position() + right * side;
        // Worked for a column 2 units high with the default settings: the eye sits 9.5 + 1 = 10.5
        // back and 6.5 + 3.2 = 9.7 up, and looks at a point 12 + 1.2 = 13.2 ahead.
        const glm::vec3 eye = base - dir_ * (back + retreat * lift_) + up * (height + climb * lift_);
        const glm::vec3 look = base + dir_ * (ahead + reach * lift_) + up * 0.6f;
        transform().setPosition(eye);
        transform().setRotation(glm::quatLookAtLH(glm::normalize(look - eye), up));
    }
    // Smoothed flat direction the camera faces, kept at unit length.
    glm::vec3 dir_{0, 0, 1};
    // Smoothed column height in world units, the one value that drives climb, retreat and reach
    // together.
    float lift_ = 0;
    // True until the first placement after being enabled, which then skips the smoothing.
    bool snap_ = true;
};

// Starts the movers of its track when a run starts and puts them back at their start points when
// it ends or the track is shown again.
class Track_Movers : public pf::Component {
public:
    std::vector<pf::Ref<ObjectMover>> movers;

    void start() override {
        auto hub = Game_Controller::instance;
        if (!hub) return;
        hub->OnRunnerStarted.subscribe(life(), [this] {
            // Run events reach every track that has subscribed, so a hidden track has to sit this
            // one out. Parking on completion needs no such check, as it leaves a hidden track's
            // movers at their start anyway.
            if (!gameObject().activeInHierarchy()) return;
            for (auto& m : movers)
                if (m) m->StartMovingObject();
        });
        hub->OnRunnerCompleted.subscribe(life(), [this] { Park(); });
    }
    void onEnable() override { Park(); }

private:
    // Stops each mover and returns it to its start point. One without a start point is stopped but
    // stays where it is.
    void Park() {
        for (auto& m : movers)
            if (m) {
                m->StopMovingObject();
                if (m->startPoint) m->transform().setPosition(m->startPoint->transform().position());
            }
    }
};

// Holds the run still (the game clock stopped: the runner, the movers, the trail) while the
// quit dialog asks, and lets it go on from the same spot when the dialog closes.
class Pause_Under_Dialog : public pf::Component {
public:
    pf::Ref<Character_Controller> character;

    void update() override {
        auto dialog = ExitGame::instance;
        // Holds only during a run the player controls. If control is lost while the dialog is
        // open, hold turns false and the clock starts again.
        const bool hold = dialog && dialog->IsPanelOpen && character && character->canControl;
        // Acts only on a change. Saving the time scale again during a hold would store the 0 set
        // here, and the game would stay stopped after the dialog closes. Release also comes from
        // this method, so updates have to keep coming while the time scale is 0.
        if (hold == paused_) return;
        paused_ = hold;
        auto& clock = world().clock();
        if (hold) {
            before_ = clock.timeScale();
            clock.setTimeScale(0);
        } else {
            clock.setTimeScale(before_);
        }
    }
    void onDisable() override {
        // Closing the runner in the middle of a hold ends the updates that would release the
        // clock, so the old time scale is put back here.
        if (paused_) world().clock().setTimeScale(before_);
        paused_ = false;
    }

private:
    bool paused_ = false;
    // Time scale from just before the hold; meaningful only while paused_ is true.
    double before_ = 1;
};

// Hides the board's own overlays (the jars, the level caption) while the runner shows, and puts
// them back as they were when it closes.
class Hide_While_Shown : public pf::Component {
public:
    std::vector<pf::Ref<pf::Object>> objects;

    void onEnable() override {
        was_.clear();
        for (auto& o : objects) {
            // Records one entry for each object, false for one that is gone, so was_ stays in step
            // with objects by index.
            was_.push_back(o && o->activeSelf());
            if (o) o->setActive(false);
        }
    }
    void onDisable() override {
        // The second bound covers objects added while the runner is up: they have no recorded
        // state, so they are left alone now and are first hidden the next time it opens. An
        // overlay that was already hidden stays hidden.
        for (size_t i = 0; i < objects.size() && i < was_.size(); ++i)
            if (objects[i]) objects[i]->setActive(was_[i]);
    }

private:
    std::vector<bool> was_;
};

// Lays a square of grass, one slab with two kerbs for each leg of the path, and the dashes and
// trees. The path needs at least one point, since its front and back are read.
void Build_Ground(pf::Object& level, const Runner_Track& t, float width) {
    auto& ground = level.createChild("Ground");
    const glm::vec3 mid = (t.path.front() + t.path.back()) * 0.5f;
    // No path point lies further from the midpoint of the two ends than half the path's length, so
    // half of this size leaves at least 40 units of grass around the track however it bends.
    const float reach = t.Length() + 80;
    // The grass top lies at -0.2, level with the underside of the track slab, whose own top is at
    // 0 where the runner's feet are.
    Block(ground, "Grass", mid + glm::vec3(0, -0.3f, 0), {reach, 0.2f, reach}, kGrass);
    for (size_t i = 0; i + 1 < t.path.size(); ++i) {
        const glm::vec3 a = t.path[i], b = t.path[i + 1];
        const float len = glm::distance(a, b);
        auto& leg = ground.createChild("Track_" + std::to_string(i));
        leg.transform().setLocalPosition((a + b) * 0.5f);
        leg.transform().setLocalEulerAngles({0, Yaw(b - a), 0});
        // The first and last legs run on a little past the path's ends.
        const float before = i == 0 ? 6.0f : 0.0f, after = i + 2 == t.path.size() ? 6.0f : 0.0f;
        // Extending one end only moves the slab's middle towards that end. A first leg 30 long
        // with more legs after it becomes 36 long and is centred at z = -3, so it covers -18 to
        // 15. A path of a single leg gets both extensions and stays centred.
        const float z = (after - before) * 0.5f, l = len + before + after;
        Block(leg, "Surface", {0, -0.1f, z}, {width, 0.2f, l}, kTrack);
        // The kerb's inner face is flush with the track: for a width of 6 it is centred at 3.2 and
        // 0.4 wide, so it starts at 3.0.
        Block(leg, "Edge_L", {-width * 0.5f - 0.2f, 0.15f, z}, {0.4f, 0.5f, l}, kEdge);
        Block(leg, "Edge_R", {width * 0.5f + 0.2f, 0.15f, z}, {0.4f, 0.5f, l}, kEdge);
        // The pad's top is at -0.01, a hair below the slabs, so the two surfaces do not flicker
        // against each other where they overlap.
        if (i > 0)  // a round pad fills the corner between two legs
            Block(ground, "Corner_" + std::to_string(i), a + glm::vec3(0, -0.105f, 0), {width, 0.19f, width},
                  kTrack, pf::MeshKind::Cylinder);
    }
    // Dashes down the middle and trees either side show the speed of the run.
    int n = 0;
    for (float d = 3; d < t.Length(); d += 6, ++n) {
        auto& dash = On_Track(ground, t, "Dash_" + std::to_string(n), {d, 0});
        Block(dash, "Paint", {0, 0.005f, 0}, {0.25f, 0.02f, 2.2f}, kDash);
    }
    n = 0;
    for (float d = 5; d < t.Length() + 20; d += 13, ++n)
        for (int side : {-1, 1}) {
            // Scatters the trees in a fixed pattern, the same on every build. For n = 1 the right
            // tree adds 10 % 5 = 0 and the left one 4 % 5 = 4. The remainder keeps its sign, so
            // the first left tree gets -3 and stands closest to the track.
            const float off = width * 0.5f + 3.5f + float((n * 7 + side * 3) % 5);
            auto& tree = On_Track(ground, t, "Tree_" + std::to_string(n) + (side < 0 ? "L" : "R"),
                                  {d, float(side) * off});
            Block(tree, "Trunk", {0, 0.8f, 0}, {0.5f, 1.6f, 0.5f}, kTrunk, pf::MeshKind::Cylinder);
            // Crowns vary by the same kind of pattern: 2.2, 2.6 or 3.0 across, and 1.8 for the
            // first left tree, where the remainder is -1.
            const float crown = 2.2f + float((n + side) % 3) * 0.4f;
            Block(tree, "Crown", {0, 1.6f + crown * 0.4f, 0}, glm::vec3(crown), kLeaves,
                  pf::MeshKind::Sphere);
        }
}

void Build_Finish(pf::Object& level, const Runner_Track& t, float width) {
    auto& line = On_Track(level, t, "Finish_Line", {t.finish, 0});
    const int squares = 12;
    const float side = width / float(squares);
    // Two rows of twelve squares lie half a square before and half a square past the finish
    // distance, so the band straddles it. Adding row to k shifts the colours of the second row
    // into a checkerboard.
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < squares; ++k)
            Block(line, "Square_" + std::to_string(row) + "_" + std::to_string(k),
                  {-width * 0.5f + side * (float(k) + 0.5f), 0.01f, side * (float(row) - 0.5f)},
                  {side, 0.02f, side}, (k + row) % 2 ? pf::colors::black : pf::colors::white);
    for (int s : {-1, 1})
        Block(line, s < 0 ? "Post_L" : "Post_R", {float(s) * (width * 0.5f + 0.4f), 2.2f, 0},
              {0.35f, 4.4f, 0.35f}, kPost, pf::MeshKind::Cylinder);
    // Reaches 0.6 past the track on each side, just enough to cover the tops of the posts, whose
    // outer faces are at 0.575.
    Block(line, "Banner", {0, 4.2f, 0}, {width + 1.2f, 0.9f, 0.2f}, kBanner);
    // One unit wider than the track on each side, so a runner at the very edge still passes
    // through it.
    Trigger(line, {width + 2, 4, 0.6f}, {0, 2, 0});
    line.addComponent<Finish_Line>();
}

void Build_Hurdle(pf::Object& level, const Runner_Track& t, const Runner_Track::Hurdle& h, int i) {
    auto& o = On_Track(level, t, "Hurdle_" + std::to_string(i), h.at);
    Block(o, "Bar", {0, 0.45f, 0}, {h.width, 0.9f, 0.4f}, kHurdle);
    // About one stripe for every 1.2 units, evenly spread: a width of 3 gives 2 stripes, at -0.75
    // and 0.75. A hurdle narrower than 1.2 would round down to none, so it gets one in the middle.
    const int stripes = std::max(1, int(h.width / 1.2f));
    for (int k = 0; k < stripes; ++k)
        Block(o, "Stripe_" + std::to_string(k),
              {-h.width * 0.5f + h.width * (float(k) + 0.5f) / float(stripes), 0.45f, 0},
              {0.3f, 0.92f, 0.42f}, kStripe);
    // The trigger stands 1.2 high, a little above the 0.9 bar.
    Trigger(o, {h.width, 1.2f, 0.5f}, {0, 0.6f, 0});
    o.addComponent<Obstacles>();
}

ObjectMover& Build_Mover(pf::Object& level, const Runner_Track& t, const Runner_Track::Mover& m, int i) {
    auto& group = level.createChild("Mover_" + std::to_string(i));
    // The two end points are siblings of the moving block, not children of it. As children they
    // would travel along with it, and the mover would have no fixed ends to run between.
    auto& from = On_Track(group, t, "startPoint", m.start);
    auto& to = On_Track(group, t, "endPoint", m.end);
    auto& o = On_Track(group, t, "ObjectMover", m.start);
    Block(o, "Block", {0, 0.6f, 0}, {m.width, 1.2f, 0.9f}, kMover);
    Block(o, "Stripe", {0, 0.6f, 0}, {m.width + 0.02f, 0.3f, 0.92f}, kMoverStripe);
    Trigger(o, {m.width, 1.2f, 0.9f}, {0, 0.6f, 0});
    o.addComponent<Obstacles>();
    auto& mover = o.addComponent<ObjectMover>();
    mover.startPoint = from.ref();
    mover.endPoint = to.ref();
    mover.speed = m.speed;
    return mover;
}

// Builds one track as a hidden level. It reads content.Runner_Tracks without a check, so it may be
// called only when that is set.
pf::Object& Build_Track(pf::Object& parent, const Runner_Track& t, int index, const Board_Content& content,
                        Chip_Stack_Generator* generator) {
    const float width = content.Runner_Tracks->trackWidth;
    auto& level = parent.createChild("Level_" + std::to_string(index));
    // Every track starts where the runner stands.
    level.transform().setLocalPosition(-t.path.front());
    // Takes the points as they are, in path coordinates; the level's own offset is not applied to
    // them here.
    level.addComponent<Track_Path>().waypoints = t.path;
    Build_Ground(level, t, width);

    auto& layout = level.addComponent<Level>();
    layout.chipsPrefabs = content.Chips_Prefabs;
    layout.Chips_Data = content.Chips_Data;
    layout.chipsParentAndStartingPoint = level.createChild("chipsParentAndStartingPoint").ref();
    pf::Ref<Chip_Stack_Generator> offering(generator);
    // The colours are worked out when asked for, so they follow the generator's current count: 4
    // in play gives 1, 2, 3, 4. If the generator is missing or gone, the list is empty.
    layout.Fallback_Colors = [offering] {
        std::vector<int> out;
        if (offering)
            for (int c = 1; c <= offering->Colors_In_Play(); ++c) out.push_back(c);
        return out;
    };
    for (size_t i = 0; i < t.stacks.size(); ++i)
        layout.Spawn_Positions.push_back(
            On_Track(level, t, "Spawn_Position_" + std::to_string(i), t.stacks[i]).ref());

    for (size_t i = 0; i < t.rows.size(); ++i) {
        const auto& r = t.rows[i];
        auto& rows = level.createChild("Rows_" + std::to_string(i));
        auto& start = rows.createChild("chipsParentAndStartingPoint");
        // Only a position is set: unlike pieces made by On_Track, the start of the rows is not
        // turned along the path.
        start.transform().setLocalPosition(t.Place(r.at) + glm::vec3(0, kRowsHeight, 0));
        auto& old = rows.addComponent<Old_Level>();
        old.chipsPrefabs = content.Runner_Chips_Prefabs;
        old.Chips_Data = content.Chips_Data;
        old.chipsParentAndStartingPoint = start.ref();
        old.numberOfLines = r.numberOfLines;
        old.distanceBetweenLines = r.distanceBetweenLines;
        old.linesPerGroup = r.linesPerGroup;
    }
    for (size_t i = 0; i < t.hurdles.size(); ++i) Build_Hurdle(level, t, t.hurdles[i], int(i));
    auto& movers = level.addComponent<Track_Movers>();
    for (size_t i = 0; i < t.movers.size(); ++i)
        movers.movers.push_back(&Build_Mover(level, t, t.movers[i], int(i)));
    Build_Finish(level, t, width);
    // Hidden only once complete; the track is then shown by activating its level object.
    level.setActive(false);
    return level;
}

// Builds the collider and control on one object and the visible figure on a child, so the
// animation never moves the collider.
Character_Controller& Build_Character(pf::Object& follower, pf::Object& levelsParent) {
    auto& body = follower.createChild("Character");
    body.tag = "Player";
    auto& box = body.addComponent<pf::BoxCollider>();
    // The box stands on the track, its centre at half its height, and roughly matches the model,
    // whose hair reaches about 2.23 after the 1.1 scaling.
    box.size = {1.0f, 2.2f, 0.8f};
    box.center = {0, 1.1f, 0};
    auto& character = body.addComponent<Character_Controller>();
    character.Levels_Parent = levelsParent.ref();

    auto& model = body.createChild("animator");
    model.transform().setLocalScale(glm::vec3(1.1f));
    auto& animator = model.addComponent<pf::Animator>();
    auto& pose = model.addComponent<Runner_Pose>();
    pose.animator = &animator;
    auto& torso = model.createChild("Body");
    pose.body = torso.ref();
    Block(torso, "Shirt", {0, 1.15f, 0}, {0.62f, 0.72f, 0.36f}, kShirt);
    Block(torso, "Head", {0, 1.78f, 0}, glm::vec3(0.46f), kSkin, pf::MeshKind::Sphere);
    Block(torso, "Hair", {0, 1.9f, 0.04f}, {0.48f, 0.26f, 0.48f}, kHair, pf::MeshKind::Sphere);
    // Hangs the mesh half its length below the joint, so turning the joint swings the limb from
    // hip or shoulder instead of about its middle. A leg 0.8 long with its pivot at 0.8 ends
    // exactly at the ground. Joints belong to the torso, so limbs bob and lean with it.
    auto limb = [&](const std::string& name, glm::vec3 pivot, glm::vec3 size,
                    pf::Color color) -> pf::Object& {
        auto& joint = torso.createChild(name);
        joint.transform().setLocalPosition(pivot);
        Block(joint, "Mesh", {0, -size.y * 0.5f, 0}, size, color);
        return joint;
    };
    pose.legL = limb("Leg_L", {-0.16f, 0.8f, 0}, {0.22f, 0.8f, 0.24f}, kTrousers).ref();
    pose.legR = limb("Leg_R", {0.16f, 0.8f, 0}, {0.22f, 0.8f, 0.24f}, kTrousers).ref();
    pose.armL = limb("Arm_L", {-0.41f, 1.46f, 0}, {0.17f, 0.62f, 0.19f}, kShirt).ref();
    pose.armR = limb("Arm_R", {0.41f, 1.46f, 0}, {0.17f, 0.62f, 0.19f}, kShirt).ref();
    return character;
}

}  // namespace

pf::Template Make_Runner_Stack_Template() {
    pf::Template t;
    t.name = "Chip_Stack_For_Runner";
    t.build = [](pf::Object& root) {
        root.transform().setLocalScale(glm::vec3(kStackScale));
        // Wide enough that brushing the stack's edge still picks it up.
        Trigger(root, {0.5f, 0.45f, 0.5f}, {0, 0.2f, 0});
        root.addComponent<Chip_Stack>();
        root.addComponent<Runner_Level_Chip>();
    };
    return t;
}

// Makes one pickup template for each board chip, in the same order, so an index into one list fits
// the other.
std::shared_ptr<Chips_Prefabs> Make_Runner_Chip_Templates(const Chips_Prefabs& boardChips) {
    auto out = std::make_shared<Chips_Prefabs>();
    for (const auto& entry : boardChips.chips) {
        Chip_Data d;
        d.Chip.name = entry.Chip.name + "_Pickup";
        // The board template is copied into the recipe, so the result does not depend on
        // boardChips staying alive.
        d.Chip.build = [base = entry.Chip](pf::Object& root) {
            // The board chip is built first; the scale and angles set below then replace any that
            // it gave the root.
            base.build(root);
            root.transform().setLocalScale(glm::vec3(kChipScale));
            // Stood up and leaning back, its face toward the runner coming at it.
            root.transform().setLocalEulerAngles({-70, 0, 0});
            auto& ball = root.addComponent<pf::SphereCollider>();
            ball.isTrigger = true;
            ball.radius = 0.3f;
            root.addComponent<Runner_Level_Chip>();
        };
        out->chips.push_back(std::move(d));
    }
    return out;
}

// Without track content the result still has a character and a camera, but its track lists are
// empty. boardCamera and generator may be null.
Runner_World_Objects buildRunnerWorld(pf::World& world, const Board_Content& content, pf::Camera* boardCamera,
                                      Chip_Stack_Generator* generator) {
    pf::World::BuildScope scope(world);
    Runner_World_Objects out;
    auto& root = world.createObject("Runner_Object");
    root.transform().setPosition(kOrigin);
    out.root = &root;
    out.levels = &root.addComponent<Runner_Level_Manager>();

    auto& levelsParent = root.createChild("Levels_Parent");
    if (content.Runner_Tracks)
        for (size_t i = 0; i < content.Runner_Tracks->levels.size(); ++i) {
            auto& level =
                Build_Track(levelsParent, content.Runner_Tracks->levels[i], int(i), content, generator);
            // Levels, tracks and finishes grow together here, so one index means the same track in
            // all three.
            out.levels->Levels.push_back(level.ref());
            out.tracks.push_back(&level);
            out.finishes.push_back(content.Runner_Tracks->levels[i].finish);
        }

    auto& carrier = root.createChild("pathFollower");
    out.follower = &carrier.addComponent<pf::PathFollower>();
    out.follower->speed = content.Runner_Tracks ? content.Runner_Tracks->followerSpeed : 8.0f;
    out.character = &Build_Character(carrier, levelsParent);

    auto& camObject = root.createChild("Runner_Camera");
    camObject.tag = "MainCamera";
    out.camera = &camObject.addComponent<pf::Camera>();
    out.camera->backgroundColor = kSky;
    out.camera->fieldOfView = 60;
    out.camera->farClip = 400;
    auto& follow = camObject.addComponent<Runner_Camera>();
    follow.boardCamera = boardCamera;
    follow.follower = out.follower;
    follow.character = out.character->gameObject().ref();
    root.addComponent<Pause_Under_Dialog>().character = out.character;
    // Holds a checked reference, so a call after the camera is gone does nothing. Passing an empty
    // function takes the height away again, and the camera eases back down.
    out.followColumn = [camera = pf::Ref<Runner_Camera>(&follow)](std::function<float()> height) {
        if (camera) camera->column = std::move(height);
    };

    // Adds to the list on each call instead of replacing it, and skips null entries. Hiding
    // happens only when the root is next enabled.
    out.hideBoardOverlays = [hide = pf::Ref<Hide_While_Shown>(&root.addComponent<Hide_While_Shown>())](
                                std::vector<pf::Object*> objects) {
        if (!hide) return;
        for (auto* o : objects)
            if (o) hide->objects.push_back(o->ref());
    };
    // Hidden last, once every component is in place and linked, so the board keeps its own camera
    // and overlays until the runner is opened.
    root.setActive(false);
    return out;
}

}  // namespace game
