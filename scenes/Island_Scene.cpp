/*
 * Builds the island screen entirely in code and returns pointers to the parts that callers need.
 * World pieces come first (cameras, sea, backgrounds, the row of islands with their houses, the
 * panda and the gull), then the interface on one canvas, and last the managers that are handed
 * references to both. The helpers create objects and set their fields, while later behaviour lives
 * in the components they attach. Order matters near the end: the trees need the finished managers,
 * panels and island list, and the settings screen is moved to the front after everything else is
 * on the canvas. Button listeners reach their targets through Refs that are tested before use.
 */
#include "scenes/Island_Scene.h"
#include "scenes/Scene_Parts.h"
#include "scenes/Island_Labels.h"
#include "scenes/Island_Trees.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/PP.h"
#include "core/Saturating.h"
#include "core/Sound_Manager.h"
#include "kit/Kit.h"
#include "kit/Theme.h"
#include "meta/Bullet_Pooler.h"
#include "meta/ButtonHold.h"
#include "meta/House.h"
#include "meta/Island.h"
#include "meta/Island_Content.h"
#include "meta/Island_Manager.h"
#include "meta/ObjectRotator.h"
#include "meta/PandaMoving.h"
#include "meta/Panel_Manager.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/material/Animator.h"
#include "platform/material/ParticleBurst.h"
#include "platform/material/Renderer.h"
#include "platform/path/PathFollower.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/ExitGame.h"
#include "shell/SceneLoad.h"
#include "shell/Scene_Index.h"
#include "shell/Settings_Panel_Ui.h"
#include "shell/Splash_Scene.h"

namespace game {

namespace {

// World: the island row runs along x at z = 0 (the current island slides to x = 0), the
// cameras look at it from the south (-z), the backgrounds stand far to the north.
constexpr float kGap = 9.0f;  // between neighbouring islands
constexpr float kSandRadius = 3.2f;
constexpr float kGrassRadius = 2.75f;
// Follows from the grass disc in Build_Island: centre 0.12 plus half its 0.12 thickness gives
// 0.18. Change them together, or the houses float or sink.
constexpr float kGround = 0.18f;     // the grass top, where houses stand
constexpr float kPandaPath = 2.95f;  // radius of the walk on the beach
constexpr float kWallHeight = 0.55f;
constexpr float kHouseScale = 1.3f;

// The houses of an island, in building order: the front row first, then the back.
constexpr glm::vec2 kHouseSpots[] = {{-1.2f, -1.0f}, {1.2f, -1.0f}, {0.0f, 0.05f},
                                     {-1.6f, 1.15f}, {1.6f, 1.15f}, {0.0f, 1.75f}};

// Colours both the water slab and the cameras' background, so any part of the view that no mesh
// covers blends with the sea.
constexpr pf::Color kSea{0.2f, 0.55f, 0.8f, 1};
constexpr pf::Color kSand{0.93f, 0.84f, 0.6f, 1};
constexpr pf::Color kGrass{0.45f, 0.72f, 0.36f, 1};
constexpr pf::Color kWall{0.98f, 0.94f, 0.84f, 1};
constexpr pf::Color kTimber{0.55f, 0.36f, 0.2f, 1};
constexpr pf::Color kGlass{0.55f, 0.8f, 0.95f, 1};
constexpr pf::Color kScaffold{0.86f, 0.72f, 0.5f, 1};
constexpr pf::Color kGhost{1, 1, 1, 0.28f};
constexpr pf::Color kRoofs[] = {{0.85f, 0.33f, 0.31f, 1}, {0.27f, 0.5f, 0.8f, 1}, {0.95f, 0.63f, 0.2f, 1},
                                {0.45f, 0.65f, 0.3f, 1},  {0.6f, 0.4f, 0.7f, 1},  {0.2f, 0.6f, 0.6f, 1}};

// Interface (canvas units of the 1080x1920 reference): the title banner under the banner band,
// the browse arrows at the sides, the faces' controls at the foot of the screen.
constexpr glm::vec2 kBannerAt{0, 150 + theme::layout::Banner_Band};
constexpr glm::vec2 kFootButton{640, 190};
constexpr float kFootButtonY = -275;
constexpr float kFootCaption = 56;

// ---- world pieces ----

// Removes a one-off effect once it has played.
class Effect_Lifetime : public pf::Component {
public:
    // Has to outlast the effect it removes: the confetti bursts are given a duration of 1.2, so 2
    // seconds leaves a margin. A shorter value would cut them off in mid-air.
    double seconds = 2.0;
    void start() override {
        invoke(seconds, [this] { world().destroy(&gameObject()); });
    }
};

// Three bursts of different colours share one point, so they read as a single mixed cloud of 72
// pieces. The lifetime sits on the root, which takes the three bursts away together. The builder
// captures nothing, so the template can be run again and again.
pf::Template Confetti_Template() {
    return {
        "Confetti", [](pf::Object& root) {
            const pf::Color colours[] = {{1, 0.85f, 0.2f, 1}, {0.95f, 0.35f, 0.45f, 1}, {0.4f, 0.8f, 1, 1}};
            int k = 0;
            for (const auto& c : colours) {
                auto& o = root.createChild("Burst_" + std::to_string(k++));
                o.transform().setLocalPosition({0, 1.2f, 0});
                auto& b = o.addComponent<pf::ParticleBurst>();
                b.color = c;
                b.count = 24;
                b.speed = 2.5f;
                b.size = 0.12f;
                b.duration = 1.2f;
            }
            root.addComponent<Effect_Lifetime>();
        }};
}

// Carries no Effect_Lifetime, unlike the confetti: these cubes are handed to Bullet_Pooler as its
// template and do not remove themselves.
pf::Template Cube_Template() {
    return {
        "Cube", [](pf::Object& root) {
            auto& r = Mesh(root, "Mesh", pf::MeshKind::Box, {0, 0, 0}, glm::vec3(0.11f), pf::colors::white);
            r.sortingOrder = 1;  // over the house it lands on
        }};
}

// One house: the finished look (walls, roof, door, windows, chimney), the unfinished look
// (walls and corner posts that rise with "_FillAmount"), a pale outline of the finished house
// and the percentage while it is being built.
pf::Object& Build_House(pf::Object& island, int k) {
    auto& o = island.createChild("House_" + std::to_string(k));
    // There are six spots, so k must be 0 to 5; Build_Island stops its loop there. The second
    // number of a spot is z, and a smaller z is nearer the cameras.
    const glm::vec2 spot = kHouseSpots[k];
    o.transform().setLocalPosition({spot.x, kGround, spot.y});
    // Scales everything below, so the sizes that follow are before this factor: walls 0.9 wide
    // come out 1.17 wide. The house's own position is not affected, and its base stays on the
    // grass.
    o.transform().setLocalScale(glm::vec3(kHouseScale));
    auto& house = o.addComponent<House>();

    auto& model = o.createChild("Model");
    const pf::Color roof = kRoofs[k % 6];
    auto& complete = model.createChild("House_Complete");
    Mesh(complete, "Walls", pf::MeshKind::Box, {0, kWallHeight * 0.5f, 0}, {0.9f, kWallHeight, 0.75f}, kWall);
    // A square bar turned on its edge makes the gable. Its diagonal is 0.68 x 1.414, about 0.96,
    // so at wall height it reaches 0.48 to either side, just past the walls' 0.45, and the ridge
    // stands near 1.03. The lower half is hidden inside the walls.
    auto& ridge = Mesh(complete, "Roof", pf::MeshKind::Box, {0, kWallHeight, 0}, {0.68f, 0.68f, 0.72f}, roof);
    ridge.transform().setLocalEulerAngles({0, 0, 45});
    // Doors and windows are on the south side, facing the cameras. The front wall ends at z =
    // -0.375 and the door reaches -0.395, so it stands 0.02 proud instead of sharing the wall's
    // surface and flickering.
    Mesh(complete, "Door", pf::MeshKind::Box, {0, 0.17f, -0.38f}, {0.18f, 0.34f, 0.03f}, kTimber);
    Mesh(complete, "Window_L", pf::MeshKind::Box, {-0.28f, 0.33f, -0.38f}, {0.14f, 0.14f, 0.03f}, kGlass);
    Mesh(complete, "Window_R", pf::MeshKind::Box, {0.28f, 0.33f, -0.38f}, {0.14f, 0.14f, 0.03f}, kGlass);
    Mesh(complete, "Chimney", pf::MeshKind::Box, {0.25f, 0.95f, 0.15f}, {0.1f, 0.25f, 0.1f}, kTimber);
    house.House_Complete = complete.ref();

    auto& incomplete = model.createChild("House_Incomplete");
    // A little narrower than the finished walls, which leaves the corner posts standing outside
    // them: the walls end at x = 0.43 and the posts begin at 0.44.
    Mesh(incomplete, "Walls", pf::MeshKind::Box, {0, kWallHeight * 0.5f, 0}, {0.86f, kWallHeight, 0.71f},
         kScaffold);
    for (int c = 0; c < 4; ++c) {
        // The two low bits of c pick the corner: bit 0 the side in x, bit 1 the side in z. So c =
        // 1 gives (0.47, -0.4) and c = 2 gives (-0.47, 0.4).
        const float x = (c & 1) ? 0.47f : -0.47f, z = (c & 2) ? 0.4f : -0.4f;
        Mesh(incomplete, "Post_" + std::to_string(c), pf::MeshKind::Box, {x, kWallHeight * 0.5f, z},
             {0.06f, kWallHeight, 0.06f}, kTimber);
    }
    house.House_Incomplete = incomplete.ref();

    // Shown exactly while the house is being built: the outline of what it becomes and its share.
    auto& site = o.createChild("Canvas_Gameobject");
    // The outline is 0.02 larger than the finished walls, and its roof 0.01 larger, so its
    // see-through faces enclose the house rather than coincide with it.
    Mesh(site, "Outline_Walls", pf::MeshKind::Box, {0, kWallHeight * 0.5f, 0}, {0.92f, kWallHeight, 0.77f},
         kGhost);
    auto& outlineRoof =
        Mesh(site, "Outline_Roof", pf::MeshKind::Box, {0, kWallHeight, 0}, {0.69f, 0.69f, 0.74f}, kGhost);
    outlineRoof.transform().setLocalEulerAngles({0, 0, 45});
    // Island_Labels picks its labels by object name, and this is one of the two names it accepts;
    // a rename would leave the percentage out of the spreading. The local position set here is the
    // home that it puts the label back to every frame, so moving the label elsewhere at run time
    // does not last.
    auto& label = site.createChild("Text_Percentage");
    label.transform().setLocalPosition({0, 1.5f, 0});
    auto& text = label.addComponent<pf::WorldText>();
    text.text = "0%";
    text.fontSize = 26;
    text.bold = true;
    text.color = pf::colors::white;
    house.Canvas_Gameobject = site.ref();
    house.Text_Percentage = &text;

    auto& visual = o.createChild("Visual");
    visual.transform().setLocalPosition({0, 0.8f, 0});
    house.Visual = visual.ref();

    // The pop sits on Model, whose own scale is 1, not on the house root that holds the 1.3
    // factor. The outline and the percentage are outside Model and stay still while it plays.
    auto& pop = model.addComponent<pf::TweenAnimation>();
    pop.build = [](pf::Tweens& tw, pf::Object& m) {
        return tw.scale(m, glm::vec3(1.08f, 1.12f, 1.08f), 0.06f);
    };
    // Two yoyo loops are one swell and one return, 0.12 s in all, ending at the starting scale. An
    // odd number would leave the house swollen.
    pop.loops = 2;
    pop.loopType = pf::LoopType::Yoyo;
    pop.autoPlay = false;
    house.Visual_PopTween = &pop;

    auto& burst = o.createChild("Confetti").addComponent<pf::ParticleBurst>();
    burst.gameObject().transform().setLocalPosition({0, 1.0f, 0});
    // Houses are switched on during set-up, so a burst that played on enable would go off for a
    // house that had merely been shown.
    burst.playOnEnable = false;
    burst.color = {1, 0.85f, 0.25f, 1};
    burst.count = 30;
    burst.speed = 2.0f;
    burst.size = 0.08f;
    house.Confetti = &burst;

    // Hidden until the island's set-up shows it (it wakes, collecting its looks, when shown).
    o.setActive(false);
    return o;
}

// The trunk's foot is at the palm's origin (centre 0.45, height 0.9), so the lean, in degrees
// about z, tips the tree without lifting it off the ground. A positive lean goes toward -x; the
// west palm gets 12 and the east one -10, so they lean apart.
void Build_Palm(pf::Object& island, const std::string& name, glm::vec3 at, float lean) {
    auto& palm = island.createChild(name);
    palm.transform().setLocalPosition(at);
    palm.transform().setLocalEulerAngles({0, 0, lean});
    Mesh(palm, "Trunk", pf::MeshKind::Cylinder, {0, 0.45f, 0}, {0.1f, 0.9f, 0.1f}, kTimber);
    Mesh(palm, "Leaves", pf::MeshKind::Sphere, {0, 0.95f, 0}, {0.7f, 0.22f, 0.7f}, {0.25f, 0.6f, 0.3f, 1});
}

pf::Object& Build_Island(pf::Object& row, const Island_Entry& entry, int n) {
    auto& o = row.createChild("Island_" + std::to_string(n));
    o.transform().setLocalPosition({kGap * float(n), 0, 0});
    // Cylinders are sized by diameter, hence the radius doubled. The sand spans y from -0.4 to
    // 0.1: its foot is under the sea's surface at -0.2, and its top is the 0.1 that the palms and
    // the panda's path use as their height.
    Mesh(o, "Sand", pf::MeshKind::Cylinder, {0, -0.15f, 0}, {kSandRadius * 2, 0.5f, kSandRadius * 2}, kSand);
    Mesh(o, "Grass", pf::MeshKind::Cylinder, {0, 0.12f, 0}, {kGrassRadius * 2, 0.12f, kGrassRadius * 2},
         kGrass);
    Build_Palm(o, "Palm_West", {-2.45f, 0.1f, 0.9f}, 12);
    Build_Palm(o, "Palm_East", {2.4f, 0.1f, 1.4f}, -10);
    auto& island = o.addComponent<Island>();
    island.Island_Name = entry.Island_Name;
    // One house per price in the entry, up to the six places in kHouseSpots: four prices make
    // House_0 to House_3.
    for (int k = 0; k < int(entry.Houses_Price.size()) && k < 6; ++k) Build_House(o, k);
    // The idle bob, paused while there are balls to build with.
    auto& idle = o.addComponent<pf::TweenAnimation>();
    // The island rises by 0.06 and comes back, 3.2 s for the round trip, without end. At the top
    // its foot is at -0.34, still under the water at -0.2, so no gap opens below it; a much larger
    // rise would show one.
    idle.build = [](pf::Tweens& tw, pf::Object& i) {
        return tw.moveLocalY(i, 0.06f, 1.6f).ease(pf::Ease::InOutSine);
    };
    idle.loops = -1;
    idle.loopType = pf::LoopType::Yoyo;
    return o;
}

pf::Object& Build_Background(pf::World& world, const Island_Entry& entry, int n) {
    auto& bg = world.createObject("Island_BG_" + std::to_string(n));
    // Every background stands at this same place, which is why they start hidden; two shown
    // together would overlap. They are not children of the island row, so they stay put while it
    // slides.
    bg.transform().setPosition({0, 0, 60});
    Mesh(bg, "Sky", pf::MeshKind::Quad, {0, 30, 0}, {400, 80, 1}, entry.Sky);
    // Five hills 20 apart and 26 wide overlap into an unbroken ridge from x = -53 to 53. Heights
    // alternate between 9 and 12, and with centres at y = -2 the tops come to 2.5 and 4.
    for (int h = 0; h < 5; ++h)
        Mesh(bg, "Hill_" + std::to_string(h), pf::MeshKind::Sphere, {-40.0f + 20.0f * float(h), -2, -4},
             {26, 9 + 3 * float(h % 2), 10}, entry.Hills);
    bg.setActive(false);
    return bg;
}

pf::Camera& Build_Camera(pf::World& world, const std::string& name, glm::vec3 at, float pitch) {
    auto& o = world.createObject(name);
    // Both cameras carry this tag, so code that wants a particular one must hold its object, as
    // Panel_Manager does.
    o.tag = "MainCamera";
    o.transform().setPosition(at);
    o.transform().setEulerAngles({pitch, 0, 0});
    auto& cam = o.addComponent<pf::Camera>();
    cam.backgroundColor = kSea;
    cam.fieldOfView = 50;
    return cam;
}

// A panda walking round the beach of the island in front, pausing at two shells.
PandaMoving& Build_Panda(pf::World& world) {
    // Points are in world space round x = 0, not under an island, so the panda keeps its place
    // while the row slides and ends up walking round whichever island is in front.
    std::vector<glm::vec3> path;
    for (int i = 0; i < 24; ++i) {
        // Steps of 15 degrees starting at the point nearest the cameras: i = 0 gives z = -2.95 and
        // i = 6 gives x = 2.95. The start is not repeated at the end, because setPath is told to
        // close the loop.
        const float a = glm::two_pi<float>() * float(i) / 24.0f;
        path.push_back({kPandaPath * std::sin(a), 0.1f, -kPandaPath * std::cos(a)});
    }
    for (int s = 0; s < 2; ++s) {
        auto& stop = world.createObject("Panda_Stop_" + std::to_string(s));
        stop.tag = PandaMoving::Stop_Tag;
        // Point 3 is at 45 degrees, about (2.09, -2.09) in x and z, on the near side; point 14 is
        // at 210 degrees, about (-1.48, 2.55), on the far side. Using path points puts the stops
        // exactly on the walk.
        stop.transform().setPosition(path[s == 0 ? 3 : 14]);
        auto& zone = stop.addComponent<pf::SphereCollider>();
        // A trigger reports the overlap without blocking the panda. With radii of 0.15 here and
        // 0.12 on the panda, they touch when their centres are 0.27 apart.
        zone.isTrigger = true;
        zone.radius = 0.15f;
        Mesh(stop, "Shell", pf::MeshKind::Sphere, {0, 0, 0}, {0.14f, 0.06f, 0.14f}, {1, 0.75f, 0.7f, 1});
    }
    auto& o = world.createObject("Panda");
    o.transform().setPosition(path[0]);
    auto& follower = o.addComponent<pf::PathFollower>();
    follower.setPath(path, true);
    follower.speed = 0.6f;
    o.addComponent<pf::SphereCollider>().radius = 0.12f;
    const pf::Color white{0.97f, 0.97f, 0.97f, 1}, black{0.12f, 0.12f, 0.14f, 1};
    Mesh(o, "Body", pf::MeshKind::Sphere, {0, 0.2f, 0}, {0.3f, 0.34f, 0.28f}, white);
    Mesh(o, "Belt", pf::MeshKind::Sphere, {0, 0.22f, 0}, {0.31f, 0.12f, 0.29f}, black);
    Mesh(o, "Head", pf::MeshKind::Sphere, {0, 0.45f, 0.02f}, {0.24f, 0.22f, 0.22f}, white);
    Mesh(o, "Ear_L", pf::MeshKind::Sphere, {-0.1f, 0.56f, 0.02f}, glm::vec3(0.08f), black);
    Mesh(o, "Ear_R", pf::MeshKind::Sphere, {0.1f, 0.56f, 0.02f}, glm::vec3(0.08f), black);
    // One bar makes both eyes. The head's front is at z = 0.13 in the middle but only about 0.11
    // at the bar's ends, so the bar, which reaches 0.12, shows at either end and is buried
    // between.
    Mesh(o, "Eyes", pf::MeshKind::Box, {0, 0.46f, 0.11f}, {0.14f, 0.04f, 0.02f}, black);
    auto& animator = o.addComponent<pf::Animator>();
    animator.defaultState = "Walk";
    auto& panda = o.addComponent<PandaMoving>();
    panda.pathFollower = &follower;
    panda.animator = &animator;
    return panda;
}

// A gull circling above the island in front.
ObjectRotator& Build_Gull(pf::World& world) {
    auto& pivot = world.createObject("Gull_Pivot");
    pivot.transform().setPosition({0, 3.3f, 0.4f});
    auto& axis = world.createObject("Gull_Axis");
    axis.transform().setEulerAngles({-90, 0, 0});  // forward points up: a level circle
    auto& gull = world.createObject("Gull");
    // Same height and depth as the pivot and 2.3 to the side, so the offset is at right angles to
    // the upward axis and the circle is level with radius 2.3. A different height here would put
    // the circle above or below the pivot.
    gull.transform().setPosition({2.3f, 3.3f, 0.4f});
    const pf::Color white{1, 1, 1, 1};
    Mesh(gull, "Body", pf::MeshKind::Sphere, {0, 0, 0}, {0.14f, 0.12f, 0.3f}, white);
    // Opposite tilts raise both wing tips into a shallow V: the left wing extends toward -x, so it
    // needs the negative angle.
    auto& wingL = Mesh(gull, "Wing_L", pf::MeshKind::Box, {-0.22f, 0.03f, 0}, {0.4f, 0.02f, 0.13f}, white);
    wingL.transform().setLocalEulerAngles({0, 0, -15});
    auto& wingR = Mesh(gull, "Wing_R", pf::MeshKind::Box, {0.22f, 0.03f, 0}, {0.4f, 0.02f, 0.13f}, white);
    wingR.transform().setLocalEulerAngles({0, 0, 15});
    Mesh(gull, "Beak", pf::MeshKind::Box, {0, 0, -0.17f}, {0.04f, 0.04f, 0.08f}, theme::Orange);
    auto& rotator = gull.addComponent<ObjectRotator>();
    rotator.pivotPoint = pivot.ref();
    rotator.targetObject = axis.ref();
    rotator.rotationSpeed = 30;
    return rotator;
}

// ---- interface pieces ----

void Click_Sound() {
    // Without a sound manager the press is silent and the rest of the listener still runs.
    if (auto s = Sound_Manager::instance) s->PlayButtonClickSound();
}

// Hides its object once everything built with it has woken: the settings screen wakes with the
// scene (so the stored music and sound settings reach this scene's sources) yet starts hidden.
void Build_Settings(pf::World& world, pf::Object& canvas, Island_Scene_Objects& out) {
    const Settings_Screen built = Build_Settings_Screen(world, canvas);
    out.settings = built.panel;
    pf::Object& screen = *built.screen;
    // The listener below captures this Ref, not the pointer, so a press after the screen has been
    // destroyed does nothing instead of touching a dead object.
    pf::Ref<pf::Object> ref = screen.ref();
    out.settingsScreen = &screen;

    // On the canvas rather than a face: the settings are there on the build face too.
    auto& gear =
        kit::Button(
            canvas, "Button_Settings",
            {.anchor = theme::layout::Top_Right, .size = {100, 100}, .pos = {-70, theme::layout::Top_Row_Y}},
            {.color = theme::Blue, .icon = "gear"})
            .button;
    gear.addListener(gear.gameObject().life(), [ref] {
        Click_Sound();
        if (ref) ref->setActive(true);
    });
    out.settingsButton = &gear.gameObject();
}

}  // namespace

Island_Scene_Objects buildIslandScene(pf::World& world, std::shared_ptr<const Island_Content> content) {
    // Declared first so that it closes last, after the pieces have been built and wired to each
    // other. Keep new objects and field assignments inside this function, before the return.
    pf::World::BuildScope scope(world);
    Island_Scene_Objects out;
    // A reference into content, which must not be null. The parameter keeps the data alive for the
    // length of this call; nothing below that outlives the call may hold on to this reference,
    // which is why the listeners capture Refs and the house data gets its own shared copy.
    const Island_Content& islands = *content;

    // A run that starts here (no splash before it) still gets its ads, analytics and exit dialog.
    out.services = buildServiceManagers(world, {.startUpFlows = false});
    // A run that came through another scene may already have the dialog, and the test keeps a
    // second one from being built.
    if (!ExitGame::instance) buildExitDialog(world);

    // The build camera comes closer to the houses; the home camera shows more sky and sea.
    auto& build = Build_Camera(world, "Camera_Build", {0, 5.6f, -13.0f}, 18);
    auto& home = Build_Camera(world, "Camera_HomeScreen", {0, 6.4f, -15.5f}, 16);
    out.hold = nullptr;

    auto& light = world.createObject("Directional Light");
    light.transform().setEulerAngles({50, -30, 0});

    out.sound = &Build_Sound_Manager(world);

    auto& water = world.createObject("Water");
    // The surface is at y = -0.2. In z the slab runs from -50 to 90, from behind the cameras to
    // beyond the backgrounds at 60, so neither edge comes into view.
    Mesh(water, "Sea", pf::MeshKind::Box, {0, -0.3f, 20}, {400, 0.2f, 140}, kSea);

    std::vector<pf::Object*> backgrounds;
    for (size_t n = 0; n < islands.Islands.size(); ++n)
        backgrounds.push_back(&Build_Background(world, islands.Islands[n], int(n)));

    // Parent of the islands, and later the object that Island_Manager is added to. Islands are
    // placed by local x, so moving this one object slides the whole row.
    auto& row = world.createObject("Island_Manager");
    for (size_t n = 0; n < islands.Islands.size(); ++n)
        out.islands.push_back(&Build_Island(row, islands.Islands[n], int(n)));

    auto& poolObject = world.createObject("Bullet_Pooler");
    out.pool = &poolObject.addComponent<Bullet_Pooler>();
    out.pool->bulletTemplate = Cube_Template();

    out.panda = &Build_Panda(world);
    out.rotator = &Build_Gull(world);

    // ---- interface ----
    auto& canvasObject = world.createObject("Islands_Canvas");
    canvasObject.addComponent<pf::Canvas>();

    // Island_Labels looks this plate up by the name Island_Banner to keep world labels off it, so
    // the name must match its list.
    auto& plate = kit::Panel(canvasObject, "Island_Banner",
                             {.anchor = theme::layout::Top, .size = {760, 150}, .pos = kBannerAt});
    kit::Face(plate, "panel", theme::Card, false);
    auto& emblem = kit::Picture(plate, "Island_Banner_Image",
                                {.anchor = {0, 0.5f}, .size = {120, 120}, .pos = {90, 0}}, "tree");
    auto& name =
        kit::Label(plate, "Text_IslandName", {.size = {520, 120}, .pos = {50, 0}}, "", theme::type::Question);

    auto& back = kit::Button(canvasObject, "Button_Backward",
                             {.anchor = {0, 0.5f}, .size = {120, 120}, .pos = {80, -40}},
                             {.color = theme::Orange, .icon = "arrow"})
                     .button;
    back.gameObject().transform().setLocalEulerAngles({0, 0, 180});  // the arrow picture points forward
    auto& forward = kit::Button(canvasObject, "Button_Forward",
                                {.anchor = {1, 0.5f}, .size = {120, 120}, .pos = {-80, -40}},
                                {.color = theme::Orange, .icon = "arrow"})
                        .button;
    // Over a locked island: a padlock and what opens it.
    auto& locked = kit::Panel(canvasObject, "Panel_Locked", {.size = {900, 460}, .pos = {0, -20}});
    kit::Picture(locked, "Padlock", {.size = {240, 240}, .pos = {0, -90}}, "lock");
    auto& lockNote = kit::Card(locked, "Locked_Note", {.size = {900, 100}, .pos = {0, 110}}, theme::Caption_Back);
    // The note is there to be read: with the raycast target off, its face does not swallow presses
    // meant for what lies beneath.
    if (auto* face = lockNote.getComponent<pf::Image>()) face->raycastTarget = false;
    auto& lockText = kit::Filling_Label(lockNote, "Text_Locked", "", theme::type::Small, pf::colors::white);
    locked.setActive(false);
    // The moment an island is finished: a banner with stars over the island, which stays in view.
    auto& complete = kit::Card(canvasObject, "Panel_Island_Complete", {.size = {900, 180}, .pos = {0, -330}},
                               theme::Gold);
    if (auto* face = complete.getComponent<pf::Image>()) face->raycastTarget = false;
    kit::Picture(complete, "Star_Left", {.anchor = {0, 0.5f}, .size = {130, 130}, .pos = {10, -10}}, "star");
    kit::Picture(complete, "Star_Right", {.anchor = {1, 0.5f}, .size = {130, 130}, .pos = {-10, -10}}, "star");
    kit::Label(complete, "Text_Island_Complete", {.size = {660, 140}}, "Island complete!", theme::type::Subtitle,
               pf::colors::white);
    // Unlike the houses' pop, autoPlay is left at its default and the loop has no end, so the
    // banner keeps pulsing between its normal size and 1.08, 0.7 s for each full beat.
    auto& pop = complete.addComponent<pf::TweenAnimation>();
    pop.build = [](pf::Tweens& tw, pf::Object& o) { return tw.scale(o, glm::vec3(1.08f), 0.35f); };
    pop.loops = -1;
    pop.loopType = pf::LoopType::Yoyo;
    complete.setActive(false);

    // Build face: the ball bar and the hold-to-build button.
    auto& filler = kit::Stretched(canvasObject, "Panel_Filler");
    auto& bar = kit::Panel(filler, "Ball_Bar", {.anchor = {0.5f, 1}, .size = {680, 76}, .pos = {0, -480}});
    kit::Face(bar, "pill", theme::Bar_Back, false);
    auto& fillObject = kit::Stretched(bar, "Image_To_Fill");
    auto& fill = kit::Face(fillObject, "pill", theme::Gold, false);
    // The manager is given this image to show how many balls are left, filling it sideways rather
    // than resizing it. It is created before the icon and the count, which therefore draw over it.
    fill.type = pf::Image::Type::Filled;
    fill.fillMethod = pf::Image::FillMethod::Horizontal;
    kit::Picture(bar, "Ball_Icon", {.anchor = {0, 0.5f}, .size = {110, 110}, .pos = {-10, 0}}, "ball");
    auto& balls = kit::Filling_Label(bar, "Text_remainingBalls", "", theme::type::Counter, pf::colors::white);
    auto& holdButton =
        kit::Button(
            filler, "ButtonHold", {.anchor = {0.5f, 1}, .size = kFootButton, .pos = {0, kFootButtonY}},
            {.color = theme::Green, .caption = "Hold to build", .icon = "house", .captionSize = kFootCaption})
            .button;
    out.hold = &holdButton.gameObject().addComponent<ButtonHold>();

    // Home face: the play button and the settings.
    auto& homePanel = kit::Stretched(canvasObject, "Panel_HomeScreen");
    // The caption is one more than the stored level, so a stored 4 reads Level 5; the saturating
    // sum stays at the largest value instead of wrapping round. It is read once, while the scene
    // is built.
    auto& play = kit::Button(homePanel, "Button_PlayLevel",
                             {.anchor = {0.5f, 1}, .size = kFootButton, .pos = {0, kFootButtonY}},
                             {.color = theme::Green,
                              .caption = "Level " + std::to_string(Saturating_Add(PP::CurrentLevel(), 1)),
                              .captionSize = theme::type::Title})
                     .button;
    out.play = &play;
    out.playLoad = &play.gameObject().addComponent<SceneLoad>();
    out.playLoad->SceneNumber = Scene_Index::Board;
    pf::Ref<SceneLoad> load(out.playLoad);
    // The banners are taken down before the load is asked for, while this scene and its loader are
    // still there. If the loader is gone, the press just clicks.
    play.addListener(play.gameObject().life(), [load] {
        Click_Sound();
        if (!load) return;
        load->DestroyBanners();
        load->LoadScene();
    });
    Build_Settings(world, canvasObject, out);

    auto& panelsObject = world.createObject("Panel_Manager");
    out.panels = &panelsObject.addComponent<Panel_Manager>();
    out.panels->Panel_Filler = filler.ref();
    out.panels->Panel_HomeScreen = homePanel.ref();
    out.panels->Camera_Build = build.gameObject().ref();
    out.panels->Camera_HomeScreen = home.gameObject().ref();

    auto data = std::make_shared<const Islands_House_Data>(islands.House_Data());
    out.manager = &row.addComponent<Island_Manager>();
    auto& m = *out.manager;
    m.Islands_House_Data = data;
    // Backgrounds, banner names and sprites are filled in the content's island order, the same
    // order as the islands in the row, so one index means the same island in each list. Keep them
    // in step when adding or skipping an entry.
    for (auto* bg : backgrounds) m.Islands_BGs.emplace_back(bg);
    m.Island_Banner_Image = &emblem;
    for (const auto& i : islands.Islands) m.Islands_Banner_Names.push_back(i.Banner);
    m.Jump_Power = 1.6f;
    m.Jump_Duration = 0.55f;
    m.Island_Move_Time = 1.2f;
    // Must be the spacing that Build_Island used. With a step of 8 against a spacing of 9, the
    // third island would stop 2 units away from x = 0, where the cameras, panda and gull are
    // centred.
    m.Island_Move_Gap = kGap;
    m.Button_Forward = forward.gameObject().ref();
    m.Button_Backward = back.gameObject().ref();
    pf::Ref<Island_Manager> manager(m);
    forward.addListener(forward.gameObject().life(), [manager] {
        Click_Sound();
        if (manager) manager->MoveIsland_Forward();
    });
    back.addListener(back.gameObject().life(), [manager] {
        Click_Sound();
        if (manager) manager->MoveIsland_Backward();
    });
    m.Image_To_Fill = &fill;
    m.Text_remainingBalls = &balls;
    m.Text_IslandName = &name;
    m.Panel_Locked = locked.ref();
    m.Panel_Island_Complete = complete.ref();
    m.Text_Locked = &lockText;
    m.Confetti = Confetti_Template();
    for (const auto& i : islands.Islands) m.Island_Sprites.push_back(i.Banner);
    // Has to follow the manager and panel set-up above, since it receives both, along with the
    // home panel and the finished list of islands.
    const Island_Trees_Objects trees = Build_Island_Trees(world, m, *out.panels, canvasObject, homePanel, out.islands);
    // Searches for labels, buttons and houses afresh each frame, so pieces that are added or shown
    // later need no registering, provided they sit below the row or the canvas given here.
    auto& labels = canvasObject.addComponent<Island_Labels>();
    labels.islands = row.ref();
    labels.canvas = canvasObject.ref();
    out.labels = &labels;
    out.harvestButton = trees.harvestButton;
    out.tutorial = trees.tutorial;
    // The settings open over everything on the screen, the coin panel and the tutorial included,
    // dimming it all alike.
    if (out.settingsScreen) out.settingsScreen->setSiblingIndex(int(canvasObject.children().size()) - 1);
    return out;
}

}  // namespace game
