#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Ref.h"

namespace game {

// A rectangle on the screen, pixels, y down.
struct Screen_Rect {
    glm::vec2 min{0}, max{0};
    glm::vec2 size() const { return max - min; }
    glm::vec2 centre() const { return (min + max) * 0.5f; }
    bool Overlaps(const Screen_Rect& o, float gap = 0) const;
};

// Where each label goes: at its wanted place when that is clear of every label placed before it
// and of every blocked rectangle, else the nearest clear place straight above it (then below
// it, then beside it), one label's height and `gap` at a time, inside `room`. A label with no
// clear place anywhere stays where it wanted to be. Labels are placed in the given order.
std::vector<Screen_Rect> Spread_Labels(const std::vector<Screen_Rect>& wanted, const std::vector<Screen_Rect>& blocked,
                                       const Screen_Rect& room, float gap);

// Keeps the island screen's world labels (the fruit trees' countdowns, the share of the house
// being built) apart from each other, from the screen's buttons and cards, and from the houses:
// every frame each label is put back above its tree or house and then moved, on the screen's
// plane, to where Spread_Labels finds room.
class Island_Labels : public pf::Component {
public:
    pf::Ref<pf::Object> islands;  // the row of islands (the labels and houses below it)
    pf::Ref<pf::Object> canvas;   // the screen's interface

    // Pixels kept between a label and anything else.
    static constexpr float Gap = 6;

    // The last layout, for tests: the labels' rectangles and what they kept clear of.
    const std::vector<Screen_Rect>& Labels() const { return labels_; }
    const std::vector<Screen_Rect>& Blocked() const { return blocked_; }

    void lateUpdate() override;

private:
    struct Home {
        pf::Ref<pf::Object> label;
        glm::vec3 local;
    };
    std::vector<Home> homes_;
    std::vector<Screen_Rect> labels_, blocked_;
};

}  // namespace game
