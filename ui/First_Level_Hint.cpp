/*
 * Walks the player through one prepared move on the first level. start() switches the component
 * off unless Wanted() holds; otherwise update() waits for the intro card to go, lets Set_Up_Move
 * put matching chips beside the middle tile, and then moves the hand between the two screen points
 * on each call. The first placed stack leads to Placed(), which stores that the hint was played,
 * hides the guide and, if the move had been set up, waits for a completed run to show the praise.
 */
#include "ui/First_Level_Hint.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "board/Chip.h"
#include "board/Chip_Stack.h"
#include "board/Grid_Controller.h"
#include "board/Grid_Tile.h"
#include "core/Game_Controller.h"
#include "core/PP.h"
#include "input/Chip_Stack_Generator.h"
#include "platform/object/World.h"
#include "platform/ui/RectTransform.h"

namespace game {

namespace {

void Set_Active(const pf::Ref<pf::Object>& o, bool on) {
    // Acts only on a change, because update() asks for the same state again and again.
    if (o && o->activeSelf() != on) o->setActive(on);
}

std::vector<Grid_Tile*> Tiles() {
    auto grid = Grid_Controller::instance;
    return grid ? grid->get_Grid_Tiles() : std::vector<Grid_Tile*>{};
}

int Index_Of(const std::vector<Grid_Tile*>& tiles, const Grid_Tile* t) {
    const auto it = std::find(tiles.begin(), tiles.end(), t);
    return it == tiles.end() ? -1 : int(it - tiles.begin());
}

}  // namespace

bool First_Level_Hint::Wanted() {
    return PP::CurrentLevel() == 0 && PP::FirstStackHintPlayed() == 0;
}

bool First_Level_Hint::Showing() const {
    return Hand && Hand->activeInHierarchy();
}

int First_Level_Hint::Target_Tile() const {
    const size_t n = Tiles().size();
    // With 7 tiles this is index 3, the fourth in the grid's own order.
    return n == 0 ? -1 : int(n / 2);
}

void First_Level_Hint::Show_Caption(const char* text) {
    if (!Caption) return;
    if (text) Caption->text = text;
    // The card, when there is one, is switched instead of the caption's own object; Caption_Says
    // looks at the same one.
    pf::Ref<pf::Object> shown = Caption_Card ? Caption_Card : Caption->gameObject().ref();
    Set_Active(shown, text != nullptr);
}

// True only while exactly this text is on show. Show_Guide(false) depends on it to take down the
// guide's caption without hiding the praise.
bool First_Level_Hint::Caption_Says(const char* text) const {
    if (!Caption || Caption->text != text) return false;
    return Caption_Card ? Caption_Card->activeSelf() : Caption->gameObject().activeSelf();
}

void First_Level_Hint::start() {
    Show_Guide(false);
    Show_Caption(nullptr);
    if (!Wanted()) {
        setEnabled(false);
        return;
    }
    started_ = world().clock().time();
    if (auto hub = Game_Controller::instance)
        hub->OnChipsPlaced_On_GridCell.subscribe(life(), [this](Chip_Stack*, Grid_Tile*) { Placed(); });
}

void First_Level_Hint::Placed() {
    if (placed_) return;
    placed_ = true;
    if (PP::FirstStackHintPlayed() == 0) PP::FirstStackHintPlayed(1);
    Show_Guide(false);
    // Without a prepared move there is nothing to praise, so the hint ends here.
    if (!setUp_) {
        setEnabled(false);
        return;
    }
    // Says what the move did as its run reaches the jar; gone a moment later.
    if (auto hub = Game_Controller::instance)
        hub->OnChipStackComplete.subscribe(life(), [this](Chip_Color, int32_t, Grid_Tile*) {
            // The subscription stays after the first run, so this flag keeps later runs from
            // bringing the praise back.
            if (praised_) return;
            praised_ = true;
            Show_Caption(Praise_Text);
            invoke(
                Praise_Time, [this] { Show_Caption(nullptr); }, pf::TimeKind::Real);
        });
    // What remains is driven by the hub's event and a timer, so update() is no longer needed.
    setEnabled(false);
}

// Prepares the board so that the guided stack completes a run on the middle tile. It returns false
// while the board, the offered stack or an open neighbour is lacking, and update() then tries
// again on its next call.
bool First_Level_Hint::Set_Up_Move() {
    const auto tiles = Tiles();
    const int target = Target_Tile();
    auto gen = Chip_Stack_Generator::Instance;
    Chip_Stack* stack = gen ? gen->Offered(Guided_Slot) : nullptr;
    if (target < 0 || !stack || stack->chip_stack.empty()) return false;
    Grid_Tile* middle = tiles[size_t(target)];
    if (!middle || !middle->Is_Open()) return false;
    // The partner: an open neighbour of the middle tile, the farthest from the player first, so
    // the flow between them shows above the hand.
    Grid_Tile* partner = nullptr;
    for (const auto& n : middle->Neighboring_Cells) {
        if (!n || !n->Is_Open()) continue;
        if (!partner || n->transform().position().z > partner->transform().position().z) partner = n.get();
    }
    if (!partner) return false;
    // The stack's top run and the partner's chips make one full run together.
    const Chip_Color colour = stack->chip_stack.back()->Chip_Color;
    int top = 0;
    for (auto it = stack->chip_stack.rbegin(); it != stack->chip_stack.rend() && (*it)->Chip_Color == colour; ++it)
        ++top;
    // If scoring takes 10 chips and the stack's top run has 4, the partner gets 6. It gets at
    // least one even when the top run is long enough alone, so there is a colour to point at.
    const int wanted = std::max(1, middle->get_MinChipsAmount_ForScoring() - top);
    if (!partner->Give_Starting_Chips(std::vector<Chip_Color>(size_t(wanted), colour))) return false;
    partner_ = Index_Of(tiles, partner);
    return true;
}

void First_Level_Hint::Show_Guide(bool on) {
    Set_Active(Hand, on);
    Set_Active(Ring, on);
    if (on)
        Show_Caption(Guide_Text);
    else if (Caption_Says(Guide_Text))
        Show_Caption(nullptr);
}

void First_Level_Hint::update() {
    // Nothing is set up or shown while the intro card covers the board.
    if (placed_ || (Popup && Popup->activeInHierarchy())) return;
    if (!setUp_) {
        if (!Set_Up_Move()) return;
        setUp_ = true;
        // Restarts the clock so that the first glide begins at the slot and not partway along.
        started_ = world().clock().time();
    }
    if (!Hand) return;
    auto* rect = Hand->getComponent<pf::RectTransform>();
    auto* area = Hand->parent() ? Hand->parent()->getComponent<pf::RectTransform>() : nullptr;
    const auto from = From ? From() : std::nullopt;
    const auto to = To ? To() : std::nullopt;
    std::optional<glm::vec2> a, b;
    if (area && from && to) {
        a = area->screenPointToLocalPoint(*from);
        b = area->screenPointToLocalPoint(*to);
    }
    // Either point may be missing for a while; the guide hides and returns once both are known.
    if (!rect || !a || !b) {
        Show_Guide(false);
        return;
    }
    Show_Guide(true);
    const double elapsed = world().clock().time() - started_;
    const double cycle = double(Glide_Time + Rest_Time);
    // With a glide of 1.2 s and a rest of 0.5 s the cycle is 1.7 s. At 2.3 s, t is 0.6 and k is
    // 0.5, halfway; from t = 1.2 on, k stays 1 and the hand rests on the tile. The zero tests
    // avoid dividing by zero.
    const double t = cycle > 0 ? std::fmod(elapsed, cycle) : 0.0;
    float k = Glide_Time > 0 ? float(std::min(t / double(Glide_Time), 1.0)) : 1.0f;
    k = k * k * (3 - 2 * k);  // eases in and out, as a finger would
    // The picture's pivot is its fingertip.
    rect->setAnchoredPosition(*a + (*b - *a) * k + Tip_Offset);
    if (Ring)
        if (auto* ring = Ring->getComponent<pf::RectTransform>()) {
            ring->setAnchoredPosition(*b);
            // Swings between 0.92 and 1.08 of normal size, about once every 1.26 seconds.
            const float pulse = 1.0f + 0.08f * float(std::sin(elapsed * 5.0));
            Ring->transform().setLocalScale(glm::vec3(pulse, pulse, 1));
        }
}

}  // namespace game
