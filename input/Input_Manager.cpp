/*
 * Turns the pointer state of each frame into play on the board. update stops at a finished mission
 * or a modal screen, then runs the handler of the current mode and the checks for locked tiles and
 * board rotation. In normal mode a press picks up a stack, holding moves it and lights the tile
 * under the pointer, and the release hands it to the hub or sends it back. selectedStackObject
 * carries the drag between frames, so each way out of a release has to reset it.
 */
#include "input/Input_Manager.h"

#include <limits>

#include "board/Chip_Stack.h"
#include "board/Grid_Data.h"
#include "board/Grid_Tile.h"
#include "core/Game_Controller.h"
#include "core/PP.h"
#include "core/Sound_Manager.h"
#include "platform/camera/Camera.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/material/Renderer.h"
#include "platform/object/World.h"
#include "platform/physics/Physics.h"
#include "services/MediationManager.h"

namespace game {

pf::Ref<Input_Manager> Input_Manager::instance;

void Input_Manager::awake() {
    instance = this;
    world().service<pf::Input>();  // reads pointer events from the next frame on
}

// Drops a swipe in progress, so enabling the component again does not resume it from an old
// startPosition.
void Input_Manager::onDisable() { isDragging = false; }

bool Input_Manager::Board_Press() const {
    const auto& input = world().service<pf::Input>();
    return input.pointerDown() && !input.isPointerOverUi();
}

void Input_Manager::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void Input_Manager::start() {
    if (auto hub = Game_Controller::instance) {
        hub->OnMissionPass.subscribe(life(), [this] { IsMissionPassed = true; });
        hub->OnMissionFail.subscribe(life(), [this] { IsMissionFailed = true; });
    }
}

void Input_Manager::update() {
    if (IsMissionPassed || IsMissionFailed) return;
    // A full-screen advertisement or consent form takes the screen: nothing under it moves.
    if (world().service<pf::Input>().isModalShown()) return;
    switch (InputState) {
        case InputStates::HandFeature:
            Take_HandFeatureInput();
            break;
        case InputStates::HammerFeature:
            Take_HammerFeatureInput();
            break;
        case InputStates::Normal:
            Take_NormalInput();
            break;
    }
    Check_For_AdBasedTile();
    CheckForGridRotation();
}

const game::Grid_Data& Input_Manager::Drag_Tuning() const {
    // Static because a reference is returned; a local object would be gone by the time the caller
    // reads it.
    static const game::Grid_Data defaults{};
    return Grid_Data ? *Grid_Data : defaults;
}

std::optional<pf::Ray> Input_Manager::Pointer_Ray() const {
    pf::Camera* cam = pf::Camera::main(world());
    if (!cam) return std::nullopt;
    return cam->screenPointToRay(world().service<pf::Input>().pointerPosition());
}

pf::Object* Input_Manager::Pick(pf::LayerMask mask) const {
    auto ray = Pointer_Ray();
    if (!ray) return nullptr;
    auto hit = world().service<pf::Physics>().raycast(*ray, std::numeric_limits<float>::infinity(), mask);
    return hit ? hit->object : nullptr;
}

Grid_Tile* Input_Manager::Pick_Tile() const {
    pf::Object* o = Pick(gridLayerMask);
    return o ? o->getComponent<Grid_Tile>() : nullptr;
}

void Input_Manager::Highlight(Grid_Tile* tile) const {
    if (!tile || !tile->Visual) return;
    if (auto* r = tile->Visual->getComponentInChildren<pf::Renderer>())
        r->material().color = Drag_Tuning().Tile_Color_Selected;
}

void Input_Manager::UnHighlight(Grid_Tile* tile) const {
    if (!tile || !tile->Visual) return;
    if (auto* r = tile->Visual->getComponentInChildren<pf::Renderer>())
        r->material().color = Drag_Tuning().Tile_Color_Unselected;
}

void Input_Manager::UnHighlight_Both() {
    if (currentCell) UnHighlight(currentCell.get());
    if (previousCell) UnHighlight(previousCell.get());
}

bool Input_Manager::Vibration_On() const {
    return PP::Is_On(PP::PlayerVibrationState());
}

void Input_Manager::Pulse() const {
    if (Vibration_On()) world().service<pf::Haptics>().mediumImpact();
}

void Input_Manager::Unlock_With_Ad(Grid_Tile* tile) {
    auto ads = MediationManager::instance;
    if (!ads || !tile) return;
    // The tile can be destroyed while the advertisement runs, so the callback holds a Ref and
    // checks it; a raw pointer could dangle.
    pf::Ref<Grid_Tile> target(tile);
    ads->ShowRewardedAd([target] {
        if (!target) return;
        target->IsAdBased = false;
        target->Check_ForVisual();
    });
}

void Input_Manager::Take_NormalInput() {
    auto& input = world().service<pf::Input>();
    if (Board_Press()) {
        if (pf::Object* stack = Pick(stackLayerMask)) {
            selectedStackObject = stack->ref();
            Pulse();
            Play(&Sound_Manager::StackPicked);
            originalStackObjectPosition = stack->transform().position();
        } else {
            // Reached only when the press misses the stacks, so picking up a stack does not begin
            // a swipe.
            isDragging = true;
            startPosition = glm::vec3(input.pointerPosition(), 0);
        }
    }
    if (input.pointerHeld() && selectedStackObject) Hold_Selected();
    if (input.pointerUp() && selectedStackObject) Release_Selected();
}

void Input_Manager::Hold_Selected() {
    const auto& tuning = Drag_Tuning();
    if (pf::Camera* cam = pf::Camera::main(world())) {
        // A pointer over the plane at x 2, z 3 with stackHeight 1 and offsetInZ 0.5 puts the stack
        // at (2, 1, 3.5). No point on the plane leaves it where it was.
        if (auto p = cam->screenPointOnPlane(world().service<pf::Input>().pointerPosition(), 0.0f))
            selectedStackObject->transform().setPosition({p->x, tuning.stackHeight, p->z + tuning.offsetInZ});
    }
    // Aims by the pointer, not by the stack, which floats offset from it; Release_Selected picks
    // the same way, so lighting and dropping agree on the tile.
    Hover(Pick(gridLayerMask));
}

void Input_Manager::Hover(pf::Object* hit) {
    if (hit) {
        Grid_Tile* tile = hit->getComponent<Grid_Tile>();
        if (!tile) return;
        if (!tile->ChipsPlaced) Highlight(tile);
        // Moving from tile A to B makes A the previous tile and may leave it lit; the next frame
        // on B takes the else branch and unlights it.
        if (currentCell.get() != tile) {
            if (previousCell) UnHighlight(previousCell.get());
            previousCell = currentCell;
            currentCell = tile;
        } else if (previousCell) {
            UnHighlight(previousCell.get());
        }
        return;
    }
    // Off the tiles both lights go out. currentCell is kept, so coming back to the same tile only
    // lights it again.
    if (currentCell) UnHighlight(currentCell.get());
    if (previousCell) UnHighlight(previousCell.get());
    previousCell.reset();
}

void Input_Manager::Send_Back() {
    if (!selectedStackObject) return;
    selectedStackObject->transform().setPosition(originalStackObjectPosition);
    // An offered stack hangs under its slot anchor, so local zero brings it to the anchor even if
    // the holder has slid on since the pickup.
    selectedStackObject->transform().setLocalPosition({0, 0, 0});
}

void Input_Manager::Release_Selected() {
    Grid_Tile* tile = Pick_Tile();
    // Locked tiles are tested before the free-tile test, since one with no chips would otherwise
    // accept the stack.
    if (tile && tile->IsAdBased) {
        UnHighlight_Both();
        Send_Back();
        selectedStackObject.reset();
        Unlock_With_Ad(tile);
        return;
    }
    if (tile && tile->IsScoreBased) {
        UnHighlight_Both();
        Send_Back();
        selectedStackObject.reset();
        return;
    }
    auto hub = Game_Controller::instance;
    if (tile && !tile->ChipsPlaced && hub) {
        pf::Object* stack = selectedStackObject.get();
        Play(&Sound_Manager::StackDropped);
        // The stack must still exist here: the hub's listeners receive it, and
        // Chip_Stack_Generator finds the slot to clear by comparing its object.
        hub->ChipsPlaced_On_GridCell(stack->getComponent<Chip_Stack>(), tile);
        world().destroy(stack);
    } else {
        if (tile && !tile->ChipsPlaced)
            world().log().error(
                "Input_Manager: no Game_Controller to hand the stack to; it goes back to its slot");
        Send_Back();
    }
    UnHighlight_Both();
    selectedStackObject.reset();
    Pulse();
}

}  // namespace game
