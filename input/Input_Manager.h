#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <optional>

#include "input/InputStates.h"
#include "platform/audio/AudioClip.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"

namespace pf {
struct Ray;
}

namespace game {

class Chip_Stack;
class Grid_Tile;
class Sound_Manager;
struct Chips_Data;
struct Grid_Data;

// Turns the player's one pointer into play on the board. Each frame runs the step of the
// current mode, then the two checks every mode has:
//
// Normal: a press picks an offered stack, drags it over the board with the tile under the
// finger tinted, and drops it on a free tile (or springs it back to its slot).
// Hammer: the first tap on an occupied tile uses one hammer on it; other taps do nothing.
// Hand: a press lifts an occupied tile's whole stack, the release swaps it with the stack of
// the tile under the finger (or moves it onto an empty one); a release anywhere else puts it
// back and keeps the mode.
// Ad-locked tile: a tap on one offers the rewarded advertisement that opens it.
// Swipe: a press away from every stack that then travels swipeThreshold pixels sideways turns
// the board by rotationAngle about its vertical axis (right: negative), once per press. A swipe
// during a running turn adds its step to where that turn was heading, so the board always comes
// to rest a whole number of steps from where it started.
//
// A press that lands on an interface element (a button, a card, a dialog's dimmed backdrop)
// belongs to the interface: it picks, strikes, lifts and arms nothing on the board. Switching
// this component off disarms a swipe, since the release of its press may never be seen.
//
// The mode steps live in Input_Manager_Modes.cpp.
// Rays go from the main camera (tagged "MainCamera") through the pointer.
class Input_Manager : public pf::Component {
public:
    static pf::Ref<Input_Manager> instance;

    InputStates InputState = InputStates::Normal;
    pf::LayerMask stackLayerMask = 0;
    pf::LayerMask gridLayerMask = 0;
    std::shared_ptr<const game::Grid_Data> Grid_Data;
    std::shared_ptr<const game::Chips_Data> Chips_Data;
    pf::Ref<pf::Object> Grid_Tiles;
    float swipeThreshold = 20;
    float rotationAngle = 30;
    float rotationDuration = 1;
    bool isDragging = false;
    bool isDragging_HandInput = false;
    glm::vec3 startPosition{0};
    pf::Ref<pf::Object> selectedStackObject;
    glm::vec3 originalStackObjectPosition{0};
    pf::Ref<Grid_Tile> previousCell;
    pf::Ref<Grid_Tile> currentCell;
    bool IsMissionPassed = false;
    bool IsMissionFailed = false;
    pf::Ref<pf::Object> ChipStack;
    pf::Ref<Grid_Tile> originalGridTile;

    void Take_NormalInput();
    void Take_HammerFeatureInput();
    void Take_HandFeatureInput();
    void Check_For_AdBasedTile();
    void CheckForGridRotation();

    void awake() override;
    void start() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

private:
    // The pointer went down this frame on the board's side of the screen, not on the interface.
    bool Board_Press() const;
    // The ray from the main camera through the pointer; empty without a main camera.
    std::optional<pf::Ray> Pointer_Ray() const;
    // The object owning the nearest pick volume under the pointer on `mask`.
    pf::Object* Pick(pf::LayerMask mask) const;
    // The tile owning the nearest pick volume on the grid layers (null for a miss or an object
    // that is not a tile).
    Grid_Tile* Pick_Tile() const;
    void Highlight(Grid_Tile* tile) const;
    void UnHighlight(Grid_Tile* tile) const;
    // The tinting under a dragged stack (offered or carried by the hand) for this frame's
    // `hit`: the tile under the finger lit, the one it left cleared.
    void Hover(pf::Object* hit);
    // Shows a rewarded advertisement whose reward opens this ad-locked tile.
    void Unlock_With_Ad(Grid_Tile* tile);
    // Plays one of the sound manager's clips at full volume (nothing without a sound manager).
    static void Play(pf::ClipPtr Sound_Manager::*clip);
    bool Vibration_On() const;
    void Pulse() const;

private:
    // A new carrier stack holding `tile`'s chips bottom first; the tile is left empty. Null when
    // no carrier can be built (no stack template).
    pf::Object* Lift_Chips(Grid_Tile* tile);
    void Hold_Hand();
    void Release_Hand();
    void Hold_Selected();
    void Release_Selected();
    void Send_Back();
    void UnHighlight_Both();
    const game::Grid_Data& Drag_Tuning() const;

    // The board's running turn and the angles it is heading for.
    pf::TweenHandle turn_;
    glm::vec3 turnTarget_{0};
};

}  // namespace game
