#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <optional>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Ref.h"

namespace game {

// The first level teaches itself: a hand glides from an offered stack to the board, again and
// again, until the player sets a stack down on a tile. Shown on the first level only, and once a
// stack has been placed there never again (the store remembers it).
//
//   auto& hint = gameplay.addComponent<First_Level_Hint>();
//   hint.Hand = handPicture.ref();                       // a picture under a stretched panel
//   hint.From = [&world] { return Slot_Screen_Point(world, 0); };
//   hint.To = [&world] { return Tile_Screen_Point(world, 0); };
class First_Level_Hint : public pf::Component {
public:
    pf::Ref<pf::Object> Hand;
    // Where the glide starts and ends, in screen pixels; an empty answer hides the hand.
    std::function<std::optional<glm::vec2>()> From, To;
    float Glide_Time = 1.2f;  // seconds from the slot to the tile
    float Rest_Time = 0.5f;   // seconds held on the tile before the next glide

    // Whether the hint belongs on this level for this player.
    static bool Wanted();
    bool Showing() const;

    void start() override;
    void update() override;

private:
    void Done();
    double started_ = 0;
};

}  // namespace game
