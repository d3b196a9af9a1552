#pragma once
#include "input/Input_Manager.h"

namespace pf {
class Object;
}

namespace game {

class Chip_Stack;

// The board scene's Input_Manager: the touch input with the hammer and hand modes, the tap on
// an advertisement-locked tile and the swipe that turns the board.
//
// Hammer: the first tap on an occupied tile uses one hammer on it; other taps do nothing.
// Hand: a press lifts an occupied tile's whole stack, the release swaps it with the stack of
// the tile under the finger (or moves it onto an empty one); a release anywhere else puts it
// back and keeps the mode.
// Swipe: a press away from every stack that then travels swipeThreshold pixels sideways turns
// the board by rotationAngle about its vertical axis (right: negative), once per press.
class Board_Input_Manager : public Input_Manager {
public:
    void Take_HammerFeatureInput() override;
    void Take_HandFeatureInput() override;
    void Check_For_AdBasedTile() override;
    void CheckForGridRotation() override;

private:
    // A new carrier stack holding `tile`'s chips bottom first; the tile is left empty. Null when
    // no carrier can be built (no stack template).
    pf::Object* Lift_Chips(Grid_Tile* tile);
    void Hold_Hand();
    void Release_Hand();
};

}  // namespace game
