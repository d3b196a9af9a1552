#include "scenes/Board_Scene.h"
#include "scenes/Scene_Parts.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/Layout_Loader.h"
#include "core/Game_Controller.h"
#include "core/Level_Manager.h"
#include "core/Managers_Controller.h"
#include "core/PP.h"
#include "core/Sound_Manager.h"
#include "input/Chip_Stack_Generator.h"
#include "input/Input_Manager.h"
#include "kit/Kit.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/Board_Content.h"
#include "scenes/Board_Points.h"
#include "scenes/Service_Overlays.h"
#include "services/Service_Managers.h"
#include "shell/ExitGame.h"
#include "shell/Splash_Scene.h"
#include "ui/All_Jars_References.h"
#include "ui/First_Level_Hint.h"
#include "ui/UI_Manager.h"

namespace game {

namespace {

constexpr float kPitch = 44.0f;        // degrees below the horizon: low enough that a stack shows its layers
constexpr float kSlotSpacing = 0.36f;  // between the offered stacks' centres
constexpr pf::Color kTray{0.90f, 0.82f, 0.66f, 1};
constexpr float kOfferingGap = 0.26f;  // from the board's southern edge to the stacks
constexpr float kTileHalf = 0.12f;     // a tile's reach from its centre
// The first level's caption: under the power-up row, at the board's top edge.
constexpr float kHintCaptionY = theme::layout::Power_Row_Y + 165;

using namespace theme::layout;

struct Extent {
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
};

// Where the level's tiles lie on the board, from the layout the Level_Manager will create.
Extent Board_Extent(const Board_Content& content) {
    Extent e;
    const int k = Level_Manager::Layout_Index(PP::CurrentLevel(), int(content.Layouts.size()));
    if (k < 0) return e;
    bool first = true;
    for (const auto& t : content.Layouts[size_t(k)].tiles) {
        const glm::vec3 p = Layout_Loader::Tile_Position(t.q, t.r);
        if (first) e = {p.x, p.x, p.z, p.z};
        first = false;
        e.minX = std::min(e.minX, p.x);
        e.maxX = std::max(e.maxX, p.x);
        e.minZ = std::min(e.minZ, p.z);
        e.maxZ = std::max(e.maxZ, p.z);
    }
    e.minX -= kTileHalf;
    e.maxX += kTileHalf;
    e.minZ -= kTileHalf;
    e.maxZ += kTileHalf;
    return e;
}

// Looks down on the board and the offering from the player's side: the nearest distance at
// which the board and the three stacks fit the screen's width and the part of its height below
// the jars, with the picture centred in that part.
void Place_Camera(pf::Camera& cam, const Extent& e, float offeringZ) {
    auto& t = cam.transform();
    t.setEulerAngles({kPitch, 0, 0});
    const glm::vec2 screen = cam.pixelSize();
    const float margin = 0.06f * screen.x;
    const float top = Board_Top * screen.y + margin, bottom = screen.y - margin;
    const float slotsHalf = kSlotSpacing + kTileHalf;
    const std::vector<glm::vec3> points = {
        {e.minX, 0.02f, e.minZ},
        {e.maxX, 0.02f, e.minZ},
        {e.minX, 0.02f, e.maxZ},
        {e.maxX, 0.02f, e.maxZ},
        {-slotsHalf, 0.0f, offeringZ - kTileHalf},
        {slotsHalf, 0.0f, offeringZ - kTileHalf},
        {-slotsHalf, 0.12f, offeringZ + kTileHalf},
        {slotsHalf, 0.12f, offeringZ + kTileHalf},
    };
    const float halfV = glm::radians(cam.fieldOfView * 0.5f);
    for (float distance = 1.0f; distance < 20.0f; distance *= 1.03f) {
        float targetZ = (e.maxZ + offeringZ) * 0.5f;
        bool fits = false;
        for (int pass = 0; pass < 4; ++pass) {
            t.setPosition(glm::vec3(0, 0, targetZ) - t.forward() * distance);
            float minX = screen.x, maxX = 0, minY = screen.y, maxY = 0;
            for (const auto& p : points) {
                const glm::vec3 s = cam.worldToScreenPoint(p);
                minX = std::min(minX, s.x);
                maxX = std::max(maxX, s.x);
                minY = std::min(minY, s.y);
                maxY = std::max(maxY, s.y);
            }
            fits = minX >= margin && maxX <= screen.x - margin && minY >= top && maxY <= bottom;
            // Pixels below the wanted centre -> aim further south, which lifts the picture.
            const float error = (minY + maxY) * 0.5f - (top + bottom) * 0.5f;
            const float worldPerPixel =
                2.0f * distance * std::tan(halfV) / screen.y / std::sin(glm::radians(kPitch));
            targetZ -= error * worldPerPixel;
        }
        if (fits) return;
    }
}

// One jar: its art, the fill that rises inside it, "current / total" and a row of fruit
// pictures for the colours it takes (hidden until the level says which).
Jar_Data Build_Jar(pf::Object& holder, int index, float x) {
    Jar_Data d;
    auto& jar = kit::Panel(holder, "Jar_" + std::to_string(index + 1), {.size = {240, 300}, .pos = {x, 0}});
    jar.setActive(false);
    d.Jar = jar.ref();
    kit::Picture(jar, "Jar_Back", {.size = {200, 220}, .pos = {0, -20}}, "jar");
    // The fill rises inside the glass body of the jar picture (its lid and rim left clear).
    auto& fill = kit::Picture(jar, "Image_To_Fill", {.size = {100, 124}, .pos = {0, -3}}, "rounded", theme::Gold);
    fill.type = pf::Image::Type::Filled;
    fill.fillMethod = pf::Image::FillMethod::Vertical;
    auto material = pf::makeMaterial("Jar_Fill", theme::Gold);
    material->setFloat("_FillAmount", 0);
    fill.setSharedMaterial(material);
    d.Image_To_Fill = &fill;
    // "current / total" reads as one group around the slash whatever the digits.
    constexpr float score = theme::type::Small;
    d.Text_Jar_Current_Score =
        &kit::Label(jar, "Text_Jar_Current_Score", {.size = {110, 60}, .pos = {-70, 110}}, "", score);
    d.Text_Jar_Current_Score->alignment = pf::TextAlignment::MiddleRight;
    kit::Label(jar, "Slash", {.size = {30, 60}, .pos = {0, 110}}, "/", score);
    d.Text_Jar_Total_Score = &kit::Label(jar, "Text_Jar_Total_Score", {.size = {110, 60}, .pos = {70, 110}}, "", score);
    d.Text_Jar_Total_Score->alignment = pf::TextAlignment::MiddleLeft;
    for (int k = 0; k < 5; ++k) {
        // Placed and sized by the jars once the level says how many colours the jar takes.
        auto& fruit = kit::Picture(jar, "Fruit_" + std::to_string(k), {.size = {64, 64}, .pos = {0, -30}}, "");
        kit::Picture(fruit.gameObject(), "Symbol", {.anchor = {1, 1}, .size = {34, 34}, .pos = {-4, -4}}, "");
        fruit.gameObject().setActive(false);
        d.Fruit_Images.emplace_back(&fruit);
    }
    return d;
}

void Build_Jars(pf::Object& canvasObject, Board_Scene_Objects& out, const Board_Content& content) {
    // The jars, the caption and the level-start pop-up share one layer, which the runner hides
    // while it shows without touching what the jars show or hide themselves.
    auto& canvas = kit::Stretched(canvasObject, "Board_Overlays");
    const kit::Place jarsBand{.anchor = Top, .size = Jars_Size, .pos = Jars_At};
    auto& root = kit::Panel(canvas, "All_Jars_References", jarsBand);
    auto& jars = root.addComponent<All_Jars_References>();
    jars.Chip_Level_Data = content.Chip_Level_Data;
    jars.Fruits_Images = content.Fruits_Images;

    // Slim enough to sit above the jars' lids, and narrow enough to fit between the coin panel
    // and the runner button on a 9:19.5 screen too (the canvas is narrower there).
    auto& bg = kit::Card(canvas, "BG_Container", {.anchor = Top, .size = {330, 64}, .pos = Caption_At},
                         theme::Caption_Back);
    jars.BG_Container = bg.ref();
    jars.Text_LevelNumber_ForLevel = &kit::Label(bg, "Text_LevelNumber_ForLevel", {.size = {310, 64}}, "",
                                                 theme::type::Small, pf::colors::white);

    // Built before the holders so that the jars draw over it while they sit in it.
    auto& popup = kit::Panel(canvas, "Image_Popup", {.size = {980, 840}, .pos = {0, -80}});
    // A short intro: taps still reach the buttons beneath.
    kit::Face(popup, "panel", theme::Card, false);
    jars.Image_Popup = popup.ref();
    jars.Text_LevelNumber =
        &kit::Label(popup, "Text_LevelNumber", {.size = {600, 100}, .pos = {0, -325}}, "", theme::type::Headline);
    // The goal in words, under the jars.
    jars.Text_Goal = &kit::Label(popup, "Text_Goal", {.size = {900, 150}, .pos = {0, 320}}, "", theme::type::Body);
    if (content.Chips_Data) jars.Run_Length = content.Chips_Data->MinNumberOfChipStack_ForCompleteStack;

    pf::Ref<pf::Object>* holders[] = {&jars.Jar_1_Parent, &jars.Jar_2_Parent, &jars.Jar_3_Parent};
    std::vector<Jar_Data>* layouts[] = {&jars.Jar_1, &jars.Jar_2, &jars.Jar_3};
    for (int n = 1; n <= 3; ++n) {
        auto& holder = kit::Panel(canvas, "Jar_" + std::to_string(n) + "_Parent", jarsBand);
        *holders[n - 1] = holder.ref();
        for (int i = 0; i < n; ++i)
            layouts[n - 1]->push_back(Build_Jar(holder, i, 300.0f * (float(i) - float(n - 1) * 0.5f)));
    }
    out.jars = &jars;
}

}  // namespace

// The first level's guided move: a ring on the middle tile, a hand gliding to it from the middle
// offered stack, and the caption above the board; they live on the gameplay panel, so they hide
// with it.
static void Build_First_Level_Hint(pf::World& world, pf::Object& canvasObject) {
    pf::Object* gameplay = canvasObject.find("Panel_Gameplay");
    if (!gameplay) return;
    auto& area = kit::Stretched(*gameplay, "First_Level_Hint");
    auto& ring = kit::Picture(area, "Hint_Ring", {.size = {230, 150}}, "mark_ring", theme::Gold);
    auto& caption = kit::Card(area, "Hint_Caption", {.anchor = Top, .size = {1000, 100}, .pos = {0, kHintCaptionY}},
                              theme::Caption_Back);
    auto& text = kit::Filling_Label(caption, "Text_Hint", "", theme::type::Small, pf::colors::white);
    // A note, not a wall: presses go through to the board.
    if (auto* face = caption.getComponent<pf::Image>()) face->raycastTarget = false;
    auto& hand = kit::Picture(area, "Hint_Hand", {.size = {170, 170}}, "hand");
    // The fingertip, not the palm, is the picture's pivot.
    if (auto* rect = hand.gameObject().getComponent<pf::RectTransform>()) rect->pivot = {0.4f, 0.12f};
    auto& hint = area.addComponent<First_Level_Hint>();
    hint.Hand = hand.gameObject().ref();
    hint.Ring = ring.gameObject().ref();
    hint.Caption = &text;
    hint.Caption_Card = caption.ref();
    if (pf::Object* popup = canvasObject.find("Image_Popup")) hint.Popup = popup->ref();
    pf::World* w = &world;
    pf::Ref<First_Level_Hint> self(hint);
    hint.From = [w] { return Slot_Screen_Point(*w, First_Level_Hint::Guided_Slot); };
    hint.To = [w, self]() -> std::optional<glm::vec2> {
        if (!self) return std::nullopt;
        return Tile_Screen_Point(*w, self->Target_Tile());
    };
}

Board_Scene_Objects buildBoardScene(pf::World& world, std::shared_ptr<const Board_Content> content) {
    pf::World::BuildScope scope(world);
    Board_Scene_Objects out;
    const Board_Content& c = *content;
    const int layoutIndex = Level_Manager::Layout_Index(PP::CurrentLevel(), int(c.Layouts.size()));
    const auto gridData = layoutIndex >= 0 ? c.Layouts[size_t(layoutIndex)].Grid_Data : c.Grid_Data;
    const Extent extent = Board_Extent(c);
    const float offeringZ = extent.minZ - kOfferingGap;

    // A run that starts on the board (no splash before it) still gets its ads, analytics and
    // exit dialog; when the splash made them they are live and nothing is made again. The
    // consent form and the remote tuning stay with the splash.
    out.services = buildServiceManagers(world, {.startUpFlows = false});
    if (!ExitGame::instance) buildExitDialog(world);

    auto& camObject = world.createObject("Main Camera");
    camObject.tag = "MainCamera";
    out.camera = &camObject.addComponent<pf::Camera>();
    out.camera->backgroundColor = theme::Board_Sky;
    Place_Camera(*out.camera, extent, offeringZ);

    // The renderer lights the scene from this direction.
    out.light = &world.createObject("Directional Light");
    out.light->transform().setEulerAngles({50, -30, 0});

    auto& hubObject = world.createObject("Game_Controller");
    out.hub = &hubObject.addComponent<Game_Controller>();

    out.sound = &Build_Sound_Manager(world);

    // The swipe turns Grid_Tiles; the level's layout is created under Levels_Spawn_Position
    // inside it, so the whole board turns.
    out.board = &world.createObject("Grid_Tiles");
    auto& spawnAt = out.board->createChild("Levels_Spawn_Position");
    auto& lmObject = world.createObject("Level_Manager");
    out.levels = &lmObject.addComponent<Level_Manager>();
    out.levels->Chip_Level_Data = c.Chip_Level_Data;
    out.levels->Chips_Prefabs = c.Chips_Prefabs;
    out.levels->Levels = c.Levels;
    out.levels->Levels_Spawn_Position = spawnAt.ref();

    auto& offering = world.createObject("Offering");
    offering.transform().setPosition({0, 0, offeringZ});
    auto& parentStacks = offering.createChild("Parent_ChipStacks");
    auto& genObject = world.createObject("Chip_Stack_Generator");
    out.generator = &genObject.addComponent<Chip_Stack_Generator>();
    out.generator->Parent_ChipStacks = parentStacks.ref();
    out.generator->Chips_Data = c.Chips_Data;
    out.generator->Chips_Prefabs = c.Chips_Prefabs;
    for (int i = 0; i < 3; ++i) {
        auto& anchor = parentStacks.createChild("Spawn_Position_" + std::to_string(i));
        anchor.transform().setLocalPosition({kSlotSpacing * float(i - 1), 0, 0});
        // A tray of the tiles' sand under each slot: the offered chips stand on it, not on the
        // sky, so the light colours (cyan above all) keep their edge.
        const float across = Layout_Loader::Tile_Spacing * 2.0f / std::sqrt(3.0f) * 0.94f;
        Mesh(parentStacks, "Tray_" + std::to_string(i), pf::MeshKind::HexPrism,
             {kSlotSpacing * float(i - 1), -0.012f, 0}, {across, 0.02f, across}, kTray);
        // Offered chips show at the size they have on the tiles.
        anchor.transform().setLocalScale(glm::vec3(0.5f));
        out.generator->Spawn_Positions[size_t(i)] = anchor.ref();
        out.spawnPositions[size_t(i)] = &anchor;
    }
    // The spawn-chips panel belongs to the board screen's manager, when the scene has one.
    out.generator->TurnSpawnChip_Panel = [](bool on) {
        if (auto ui = UI_Manager::instance) ui->TurnSpawnChip_Panel(on);
    };

    auto& inputObject = world.createObject("Input_Manager");
    out.input = &inputObject.addComponent<Input_Manager>();
    out.input->stackLayerMask = pf::layerBit(Board_Content::Stack_Layer);
    out.input->gridLayerMask = pf::layerBit(Layout_Loader::Tile_Layer);
    out.input->Grid_Data = gridData;
    out.input->Chips_Data = c.Chips_Data;
    out.input->Grid_Tiles = out.board->ref();

    auto& managersObject = world.createObject("Managers_Controller");
    out.managers = &managersObject.addComponent<Managers_Controller>();
    out.managers->input_Manager = out.input;
    out.managers->chip_stack_generator = out.generator;

    auto& canvasObject = world.createObject("Board_Canvas");
    out.canvas = &canvasObject.addComponent<pf::Canvas>();
    Build_Jars(canvasObject, out, c);
    out.screens = buildBoardScreens(world, canvasObject, c, out.generator);
    // The level-start pop-up and its jars cover the gameplay panel while they show: put the
    // panel beneath them in drawing order (the pass and fail screens stay on top of both).
    if (pf::Object* overlays = canvasObject.find("Board_Overlays"))
        for (const char* under : {"Panel_Gameplay", "Panel_CoinArea"})
            if (pf::Object* o = canvasObject.find(under)) o->setSiblingIndex(overlays->siblingIndex());
    Build_First_Level_Hint(world, canvasObject);
    out.runner = buildRunnerWorld(world, c, out.camera, out.generator);
    out.managers->Runner_Object = out.runner.root->ref();
    out.runner.hideBoardOverlays({canvasObject.find("Board_Overlays"), canvasObject.find("Panel_CoinArea")});
    out.harvest = buildRunnerHarvest(world, c, out.runner, out.screens.ui, &canvasObject);
    return out;
}

}  // namespace game
