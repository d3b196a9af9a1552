/*
 * Carries out the hammer and hand modes, the tap on an ad-locked tile and the swipe that turns the
 * board. Hammer and hand both start from a board press on an occupied tile, pass the outcome to
 * Game_Controller, lower the stored count and put InputState back to Normal. The hand spans
 * several frames: its press sets ChipStack, originalGridTile and isDragging_HandInput, the hold
 * reads them and the release clears them. The swipe relies on isDragging and startPosition having
 * been set beforehand.
 */
#include "input/Input_Manager.h"

#include <cmath>

#include "board/Chip.h"
#include "board/Chip_Stack.h"
#include "board/Chips_Data.h"
#include "board/Grid_Data.h"
#include "board/Grid_Tile.h"
#include "core/Game_Controller.h"
#include "core/PP.h"
#include "core/Sound_Manager.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/object/World.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"

namespace game {

void Input_Manager::Play(pf::ClipPtr Sound_Manager::*clip) {
    if (auto s = Sound_Manager::instance) s->PlayOneShot((*s).*clip, 1);
}

// ---------------------------------------------------------------------------------------------
// Hammer

void Input_Manager::Take_HammerFeatureInput() {
    if (!Board_Press()) return;
    Grid_Tile* tile = Pick_Tile();
    if (!tile || !tile->ChipsPlaced) return;
    auto hub = Game_Controller::instance;
    // Tested before anything is spent: without a hub the mode, the count and the tile stay as they
    // were.
    if (!hub) {
        world().log().error("Input_Manager: no Game_Controller to strike the tile; the hammer is kept");
        return;
    }
    // Mode and count are settled before the hub is told, so whatever HammerUsed sets off already
    // finds Normal mode and the lowered count.
    InputState = InputStates::Normal;
    PP::PlayerHammerPowerUp(PP::PlayerHammerPowerUp() - 1);
    Play(&Sound_Manager::PowerUsed);
    hub->HammerUsed(tile);
}

// ---------------------------------------------------------------------------------------------
// Hand

pf::Object* Input_Manager::Lift_Chips(Grid_Tile* tile) {
    if (!Chips_Data || !Chips_Data->Chip_Stack) {
        world().log().error(
            "Input_Manager: Chips_Data has no Chip_Stack template; the hand cannot lift a stack");
        return nullptr;
    }
    pf::Object& carrier = world().instantiate(Chips_Data->Chip_Stack);
    const float gap = Chips_Data->Chips_Gap;
    // An empty tile gives a carrier without chips, which Release_Hand relies on when a stack moves
    // onto a free tile.
    for (size_t k = 0; k < tile->Chips.size(); ++k) {
        pf::Object& chip = tile->Chips[k]->gameObject();
        chip.setParent(&carrier, true);
        // Chip k sits k gaps above the carrier's origin: with a gap of 0.2 the first three are at
        // 0, 0.2 and 0.4.
        chip.transform().setLocalPosition({0, gap * float(k), 0});
    }
    if (auto* stack = carrier.getComponent<Chip_Stack>()) stack->Get_ChipsReferences();
    tile->Chips.clear();
    tile->Calculate_Total_Top_Chips();
    return &carrier;
}

void Input_Manager::Take_HandFeatureInput() {
    auto& input = world().service<pf::Input>();
    if (Board_Press()) {
        Grid_Tile* tile = Pick_Tile();
        if (tile && tile->ChipsPlaced) {
            if (pf::Object* carrier = Lift_Chips(tile)) {
                ChipStack = carrier->ref();
                originalGridTile = tile;
                isDragging_HandInput = true;
                Play(&Sound_Manager::StackPicked);
            }
        }
    }
    if (input.pointerHeld() && isDragging_HandInput) Hold_Hand();
    if (input.pointerUp() && isDragging_HandInput) Release_Hand();
}

void Input_Manager::Hold_Hand() {
    // The carrier moves only while the pointer's ray hits something on some layer; otherwise it
    // waits at its last position.
    if (ChipStack && Pick(pf::kAllLayers)) {
        if (pf::Camera* cam = pf::Camera::main(world())) {
            if (auto p = cam->screenPointOnPlane(world().service<pf::Input>().pointerPosition(), 0.0f)) {
                const float height = Grid_Data ? Grid_Data->stackHeight : game::Grid_Data{}.stackHeight;
                const float offset = Grid_Data ? Grid_Data->offsetInZ : game::Grid_Data{}.offsetInZ;
                // The finger's point on the plane gives x and z, the tuning gives the height: a
                // point at x 1.5, z -2 with an offset of 0.5 puts the carrier at x 1.5, z -1.5.
                ChipStack->transform().setPosition({p->x, height, p->z + offset});
            }
        }
    }
    Hover(Pick(gridLayerMask));
}

void Input_Manager::Release_Hand() {
    Grid_Tile* target = Pick_Tile();
    Grid_Tile* origin = originalGridTile.get();
    auto hub = Game_Controller::instance;
    pf::Object* lifted = ChipStack.get();
    Chip_Stack* liftedStack = lifted ? lifted->getComponent<Chip_Stack>() : nullptr;
    const bool valid = target && target != origin && !target->IsAdBased && !target->IsScoreBased;

    if (valid && hub && liftedStack) {
        // The target's chips are lifted too, so both tiles are empty before either receives the
        // other's stack. Only this branch spends a hand and leaves the mode.
        pf::Object* other = Lift_Chips(target);
        Chip_Stack* otherStack = other ? other->getComponent<Chip_Stack>() : nullptr;
        if (otherStack) {
            hub->ChipsPlaced_On_GridCell(otherStack, origin);
            hub->ChipsPlaced_On_GridCell(liftedStack, target);
            hub->HandUsed();
            Play(&Sound_Manager::StackDropped);
            Play(&Sound_Manager::PowerUsed);
            PP::PlayerHandPowerUp(PP::PlayerHandPowerUp() - 1);
            InputState = InputStates::Normal;
            world().destroy(lifted);
            world().destroy(other);
        }
    } else if (hub && liftedStack && origin) {
        Play(&Sound_Manager::StackDropped);
        hub->ChipsPlaced_On_GridCell(liftedStack, origin);
        world().destroy(lifted);
    }
    isDragging_HandInput = false;
    originalGridTile.reset();
    ChipStack.reset();
    // Both tiles: the one left in the frame of the release is still lit.
    UnHighlight_Both();
    previousCell.reset();
    currentCell.reset();
}

// ---------------------------------------------------------------------------------------------
// Advertisement-locked tiles and the board swipe

void Input_Manager::Check_For_AdBasedTile() {
    if (!Board_Press()) return;
    Grid_Tile* tile = Pick_Tile();
    if (!tile || !tile->IsAdBased) return;
    Unlock_With_Ad(tile);
}

void Input_Manager::CheckForGridRotation() {
    auto& input = world().service<pf::Input>();
    if (isDragging && !selectedStackObject) {
        const float dx = input.pointerPosition().x - startPosition.x;
        // Travel counts from the press: with a threshold of 20, going from x 300 to 325 is a right
        // swipe and to 275 a left one, while 315 waits for more.
        if (std::abs(dx) >= swipeThreshold) {
            if (Grid_Tiles) {
                const float s = dx >= 0 ? 1.0f : -1.0f;
                // A turn still running is taken over by one heading a step further.
                if (!turn_.isActive()) turnTarget_ = Grid_Tiles->transform().eulerAngles();
                turn_.kill();
                // A right swipe during a turn heading for -30 aims at -60, even if the board has
                // only reached -12.
                turnTarget_.y -= s * rotationAngle;
                turn_ = world()
                            .service<pf::Tweens>()
                            .rotate(*Grid_Tiles, turnTarget_, rotationDuration, pf::RotateMode::Fast)
                            .ease(pf::Ease::Linear)
                            .owner(life())
                            .onComplete([] {
                                if (auto hub = Game_Controller::instance) hub->GridRotated();
                            });
            }
            isDragging = false;
        }
    }
    // Comes after the travel check, so a swipe that reaches the threshold in the frame of its
    // release still counts.
    if (input.pointerUp()) isDragging = false;
}

}  // namespace game
