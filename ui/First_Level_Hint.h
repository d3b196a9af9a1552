#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Ref.h"
#include "platform/ui/Text.h"

namespace game {

class Grid_Tile;

// The first level teaches itself. Once the level's intro card has gone, a run of the guided
// stack's top colour waits on a tile beside the middle one, a ring marks the middle tile and a
// hand glides from the guided stack to it, again and again, under a caption saying what to do.
// Set down there, the stack's top run flows together with its neighbour into a full run, which
// vanishes into the jar. Shown on the first level only; once a stack has been placed there it
// never comes back (the store remembers it).
//
//   auto& hint = gameplay.addComponent<First_Level_Hint>();
//   hint.Hand = handPicture.ref();                       // a picture under a stretched panel
//   hint.From = [&world] { return Slot_Screen_Point(world, First_Level_Hint::Guided_Slot); };
//   hint.To = [&world, &hint] { return Tile_Screen_Point(world, hint.Target_Tile()); };
class First_Level_Hint : public pf::Component {
public:
    pf::Ref<pf::Object> Hand;
    pf::Ref<pf::Object> Ring;      // drawn on the tile the move goes to
    pf::Ref<pf::Text> Caption;     // what to do, then what happened
    pf::Ref<pf::Object> Caption_Card;  // shown while the caption is (its own object without one)
    pf::Ref<pf::Object> Popup;     // the level's intro card: the guide waits until it has gone
    // Where the glide starts and ends, in screen pixels; an empty answer hides the hand.
    std::function<std::optional<glm::vec2>()> From, To;
    float Glide_Time = 1.2f;  // seconds from the slot to the tile
    float Rest_Time = 0.5f;   // seconds held on the tile before the next glide
    // The fingertip rests this far (canvas units) right of and below the point, so that the
    // hand lies beside the stack or the tile it shows and never over its middle, nor over the
    // stack as it glides up from it.
    glm::vec2 Tip_Offset{85, 40};
    float Praise_Time = 2.5f;  // seconds the caption shows what the move did

    static constexpr int Guided_Slot = 1;
    static constexpr const char* Guide_Text = "Drag it next to the same colour";
    static constexpr const char* Praise_Text = "10 of a colour fill the jar!";

    // Whether the hint belongs on this level for this player.
    static bool Wanted();
    bool Showing() const;
    // The tile the guided move goes to (the middle one of the layout), -1 before the board is up.
    int Target_Tile() const;
    // The tile that was given the guided colour, -1 until then.
    int Partner_Tile() const { return partner_; }

    void start() override;
    void update() override;

private:
    bool Set_Up_Move();
    void Placed();
    void Show_Guide(bool on);
    void Show_Caption(const char* text);  // null hides it
    bool Caption_Says(const char* text) const;
    bool setUp_ = false;
    bool placed_ = false;
    bool praised_ = false;
    int partner_ = -1;
    double started_ = 0;
};

}  // namespace game
