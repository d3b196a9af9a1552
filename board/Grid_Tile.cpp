/*
 * Runs one board tile: it holds a pile of chips, shows its locks, merges runs of equal colour with
 * its neighbours and clears a run that is long enough. A placed stack is adopted, counted and
 * compared with the neighbours' tops; a match becomes a chain of transfers, each started by the
 * landing of the one before. The end of a chain checks its tiles again and tests the last receiver
 * for a complete run, whose removal triggers another check. Tiles read each other's cached counts,
 * so Calculate_Total_Top_Chips has to follow a change to Chips. Chips_Are_Being_Vanished marks a
 * tile as busy while chips land or vanish, and checks near it wait.
 */
#include "board/Grid_Tile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <span>
#include <string>

#include "board/Chip.h"
#include "board/Chip_Labels.h"
#include "board/Chip_Stack.h"
#include "board/Chips_Data.h"
#include "board/Chips_Prefabs.h"
#include "board/Grid_Controller.h"
#include "board/rules/Merge.h"
#include "board/rules/Timing.h"
#include "core/Game_Controller.h"
#include "core/Level_Manager.h"
#include "core/Sound_Manager.h"
#include "platform/object/Object.h"
#include "platform/object/World.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "core/Saturating.h"

namespace game {

namespace {

constexpr float kJumpHeight = 0.1f;

// Counter-clockwise angle of `offset` on the board, measured from +x towards +z, in [0, 2pi).
// Measured from north-east (30 degrees) so that NE comes first.
float Direction_Order(const glm::vec3& offset) {
    constexpr float kTwoPi = 6.28318530718f;
    constexpr float kStart = kTwoPi / 12.0f;  // 30 degrees
    // An offset due east has atan2 0, becomes about -0.524 here and wraps to about 5.76, so east
    // sorts near the end, while 30 degrees gives roughly 0 and comes first.
    float a = std::atan2(offset.z, offset.x) - kStart;
    // Absorb rounding so that a neighbour exactly at NE does not wrap to the end.
    a += 1e-4f;
    while (a < 0) a += kTwoPi;
    while (a >= kTwoPi) a -= kTwoPi;
    return a;
}

// A one-shot of the scene's sound manager at volume 1, skipped without one.
void Play(pf::ClipPtr Sound_Manager::*clip) {
    if (auto s = Sound_Manager::instance) s->PlayOneShot((*s).*clip, 1);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Set-up

void Grid_Tile::awake() {
    // Neighbours handed over through Set_Neighbours before this point spare the tile the physics
    // query.
    if (!neighboursGiven_) UpdateNeighboringCells();
}

// Keeps the list in the order given, without sorting or removing duplicates. As that order reaches
// the merge rules, the caller should supply the same direction order that UpdateNeighboringCells
// produces.
void Grid_Tile::Set_Neighbours(std::vector<pf::Ref<Grid_Tile>> cells) {
    Neighboring_Cells = std::move(cells);
    neighboursGiven_ = true;
}

// Finds neighbours as the tiles with a collider inside a sphere of `radius` around this one, then
// sorts them by direction. Every run starts from an empty list, so it also replaces neighbours
// that were set by hand.
void Grid_Tile::UpdateNeighboringCells() {
    Neighboring_Cells.clear();
    auto& physics = world().service<pf::Physics>();
    const glm::vec3 centre = transform().position();
    for (pf::Collider* c : physics.overlapSphere(centre, radius)) {
        auto* tile = c->gameObject().getComponent<Grid_Tile>();
        if (!tile || tile == this) continue;
        if (std::find(Neighboring_Cells.begin(), Neighboring_Cells.end(), pf::Ref<Grid_Tile>(tile)) !=
            Neighboring_Cells.end())
            continue;  // a tile with two colliders is still one neighbour
        Neighboring_Cells.emplace_back(tile);
    }
    // The query reports in collider order; the merge tie-breaks want a fixed order by direction
    // on the board, whatever order the content created the tiles in.
    const pf::Object* board = gameObject().parent();
    // Positions are compared in the board's own space, so a board that has been turned still
    // yields the same order. A tile without a parent falls back to world positions.
    auto local = [&](const Grid_Tile& t) {
        const glm::vec3 p = t.transform().position();
        return board ? board->transform().inverseTransformPoint(p) : p;
    };
    const glm::vec3 self = local(*this);
    std::stable_sort(Neighboring_Cells.begin(), Neighboring_Cells.end(),
                     [&](const pf::Ref<Grid_Tile>& a, const pf::Ref<Grid_Tile>& b) {
                         return Direction_Order(local(*a) - self) < Direction_Order(local(*b) - self);
                     });
}

void Grid_Tile::start() {
    if (auto hub = Game_Controller::instance) {
        hub->OnChipsPlaced_On_GridCell.subscribe(
            life(), [this](Chip_Stack* s, Grid_Tile* t) { OnChipsPlaced_On_GridCell(s, t); });
        hub->OnHammerUsed.subscribe(life(), [this](Grid_Tile* t) { OnHammerUsed(t); });
        hub->OnGridRotated.subscribe(life(), [this] { OnGridRotated(); });
        hub->OnMissionPass.subscribe(life(), [this] { OnMissionPass(); });
        hub->OnChipStackComplete.subscribe(
            life(), [this](game::Chip_Color c, int32_t n, Grid_Tile* t) { OnChipStackComplete(c, n, t); });
    }
    // Initialise has to come before the spawning, which uses Chips_Gap to set the height of each
    // chip.
    Initialise();
    Check_ForVisual();
    SpawnStartingChips();
}

// Copies the tuning into the tile's own fields, so a later change to the shared data shows only
// after another call. It also sets controller_, which OnGridRotated uses to find the board.
void Grid_Tile::Initialise() {
    controller_ = gameObject().getComponentInParent<Grid_Controller>();
    const game::Chips_Data* data = controller_ ? controller_->Chips_Data.get() : nullptr;
    if (!data) {
        world().log().error("Grid_Tile " + gameObject().name +
                            " lies under no Grid_Controller with Chips_Data; it uses the default tuning.");
        static const game::Chips_Data defaults{};
        data = &defaults;
    }
    Chips_Gap = data->Chips_Gap;
    MinChipsAmount_ForScoring = data->MinNumberOfChipStack_ForCompleteStack;
    Vanishing_Time = data->Vanishing_Time;
    Vanishing_Time_Delay = data->Vanishing_Time_Delay;
    Jump_Duration = data->Chips_Jump_Time;
    Jump_Gap = data->Multiple_Chips_Jump_Time_Gap;
}

void Grid_Tile::SpawnStartingChips() {
    Chips.clear();
    auto manager = Level_Manager::instance;
    Chips_Prefabs = manager ? manager->Chips_Prefabs : nullptr;
    if (!manager && !Starting_Chips.empty())
        world().log().error("Grid_Tile " + gameObject().name +
                            ": no Level_Manager; its starting chips are not created");
    // A colour without a template is skipped, and since heights follow Chips.size() rather than i,
    // the next chip closes the gap. With the default Chips_Gap of 0.033 the first chip sits at
    // 0.033 and the second at 0.0495.
    for (size_t i = 0; i < Starting_Chips.size(); ++i) {
        const game::Chip_Color c = Starting_Chips[i];
        const pf::Template* t = Chips_Prefabs ? Chips_Prefabs->Template_For(c) : nullptr;
        if (!t) {
            // Without a manager the error above has already been logged once for the whole tile,
            // so it is not repeated for each chip.
            if (manager)
                world().log().error("Grid_Tile " + gameObject().name +
                                    ": no chip template for starting chip " + std::to_string(i) +
                                    " (colour " + std::to_string(toInt(c)) + ")");
            continue;
        }
        pf::Object& o = world().instantiate(*t, &gameObject());
        auto& tr = o.transform();
        tr.setLocalScale(tr.localScale() * 0.5f);
        tr.setLocalPosition({0, Chips_Gap * 0.5f * float(Chips.size() + 2), 0});
        tr.setRotation(transform().rotation());
        if (auto* chip = o.getComponent<Chip>()) Chips.push_back(chip);
    }
    // Set before the recount, which turns it back to false when no chip could be created.
    ChipsPlaced = true;
    Calculate_Total_Top_Chips();
}

// Fills a tile after set-up. It refuses an empty list and a tile that holds chips or is not open,
// and returns true only if at least one chip was really created.
bool Grid_Tile::Give_Starting_Chips(const std::vector<game::Chip_Color>& chips) {
    if (!Chips.empty() || !Is_Open() || chips.empty()) return false;
    Starting_Chips = chips;
    SpawnStartingChips();
    return !Chips.empty();
}

// ---------------------------------------------------------------------------------------------
// Looks and locks

void Grid_Tile::Check_ForVisual() {
    auto show = [](const pf::Ref<pf::Object>& o, bool on) {
        if (o) o->setActive(on);
    };
    // One look at a time: the locks stand in the tile's place, and two of them there would
    // show through each other. The advertisement lock goes first; the score lock shows once it
    // has been opened.
    for (;;) {
        // The loop takes at most two passes: reaching the score clears IsScoreBased, and the
        // second pass then hides the score lock and returns. With ScoreToUnlock 30, a score of 20
        // keeps the lock and 30 opens it for good.
        show(Visual, !IsAdBased);
        show(Visual_AdBased, IsAdBased);
        if (!IsScoreBased) {
            show(Visual_ScoreBased, false);
            return;
        }
        if (Label_ScoreToUnlock) Label_ScoreToUnlock->text = std::to_string(ScoreToUnlock);
        // Without a Level_Manager the score counts as 0, so a positive ScoreToUnlock keeps the
        // tile locked.
        const int score = Level_Manager::instance ? Level_Manager::instance->Current_Level_Score : 0;
        if (score < ScoreToUnlock) {
            show(Visual, false);
            show(Visual_ScoreBased, !IsAdBased);
            return;
        }
        IsScoreBased = false;
        Play(&Sound_Manager::GridCellUnlocked);
    }
}

// ---------------------------------------------------------------------------------------------
// Bookkeeping

void Grid_Tile::Calculate_Total_Top_Chips() {
    if (Chips.empty()) {
        // Only the empty case touches ChipsPlaced; code that adds chips has to set it to true
        // itself.
        ChipsPlaced = false;
        Total_Top_Chips = 0;
        Top_Chip_Color = game::Chip_Color::None;
        Total_Chips = 0;
        return;
    }
    const rules::Pile_Facts pile = Facts();
    Top_Chip_Color = game::Chip_Color(pile.top);
    Top_Chips.assign(Chips.rbegin(), Chips.rbegin() + pile.topRun);
    Total_Chips = pile.size;
    Total_Top_Chips = pile.topRun;
    Show_Count_On_Labels(Chips.back()->gameObject(), Total_Top_Chips);
}

// Goes by ChipsPlaced rather than by the list, and passes over neighbours that no longer exist.
bool Grid_Tile::Check_for_EmptyNeighbors() const {
    for (const auto& n : Neighboring_Cells)
        if (n && !n->ChipsPlaced) return true;
    return false;
}

void Grid_Tile::OnGridRotated() {
    try {
        if (Total_Chips <= 0) return;
        // The count can run ahead of the list while a vanishing shortens it; there is no top chip
        // to turn yet, and nothing is wrong.
        if (size_t(Total_Chips - 1) >= Chips.size()) return;
        Chip* top = Chips[size_t(Total_Chips - 1)];
        if (!top || top->destroyed()) {
            world().log().warning("Last chip is null.");
            return;
        }
        auto labels = top->gameObject().getComponentsInChildren<pf::TextLabel>(true);
        if (labels.empty()) {
            world().log().warning("No Text components found in children of the last chip.");
            return;
        }
        Grid_Controller* gc = controller_ ? controller_.get() : Grid_Controller::instance.get();
        if (!gc || !gc->Grid_Tiles_Parent) return;
        const glm::quat q = gc->Grid_Tiles_Parent->transform().rotation();
        // The labels lie flat on the chip: the board's turn about its up axis is their turn
        // about their own normal.
        const glm::quat turned(q.w, q.x, 0.0f, q.y);
        for (pf::TextLabel* label : labels) {
            if (!label) {
                world().log().warning("A Text component is null.");
                continue;
            }
            // Dropping a part can leave a length near zero, for instance when q has nothing but z;
            // such a value is no rotation and must not reach the label.
            const float len = glm::length(turned);
            if (!std::isfinite(len) || len < 1e-6f) {
                world().log().error("Error rotating the text object: rotation has no direction");
                continue;
            }
            label->transform().setLocalRotation(turned);
        }
    } catch (...) {
        // Label alignment is cosmetic; the tile keeps its state.
    }
}

// ---------------------------------------------------------------------------------------------
// Handlers

void Grid_Tile::OnChipsPlaced_On_GridCell(Chip_Stack* chip_Stack, Grid_Tile* grid_Cell) {
    // Placements on other tiles get this far too, so each one realigns the labels of every
    // subscribed tile.
    OnGridRotated();
    if (grid_Cell != this || !chip_Stack) return;
    const Chip_List& placed = chip_Stack->chip_stack;
    for (size_t k = 0; k < placed.size(); ++k) {
        pf::Object& o = placed[k]->gameObject();
        o.setParent(&gameObject(), true);
        o.transform().setLocalPosition({0, Chips_Gap * 0.5f * float(k + 2), 0});
        o.transform().setRotation(transform().rotation());
    }
    // The placed list replaces Chips outright. List, flag and recount must be in place before the
    // neighbour check, which compares the cached top colour.
    Chips = placed;
    ChipsPlaced = true;
    Calculate_Total_Top_Chips();
    Check_Neighboring_Cells();
    // The check may already have sent chips to a neighbour, so this turns the labels of whichever
    // chip is on top now, if there is one.
    OnGridRotated();
}

void Grid_Tile::OnHammerUsed(Grid_Tile* grid_Tile) {
    if (grid_Tile != this) return;
    invoke(
        rules::Hammer_Delay_Seconds,
        [this] {
            auto& tw = world().service<pf::Tweens>();
            const size_t m = Chips.size();
            for (size_t k = 0; k < m; ++k) {
                // Chips shrink from the top down, each Vanishing_Time_Delay after the last: with
                // 0.1, three chips start at 0, 0.1 and 0.2 seconds. Height is kept, so they narrow
                // to nothing instead of flattening.
                pf::Object& o = Chips[m - 1 - k]->gameObject();
                const glm::vec3 s = o.transform().localScale();
                tw.scale(o, {0, s.y, 0}, Vanishing_Time)
                    .delay(Vanishing_Time_Delay * float(k))
                    .onComplete([] { Play(&Sound_Manager::Chip_Vanishing); });
            }
            // The list empties as soon as the tweens are set up, so the tile counts as free while
            // its chips are still shrinking.
            Chips.clear();
            Calculate_Total_Top_Chips();
        },
        pf::TimeKind::Real);
}

void Grid_Tile::OnMissionPass() {
    setEnabled(false);
}

// A completion on any tile can have raised the level score, so every tile looks at its own score
// lock again and the arguments are not needed.
void Grid_Tile::OnChipStackComplete(game::Chip_Color, int32_t, Grid_Tile*) {
    Check_ForVisual();
}

// ---------------------------------------------------------------------------------------------
// Merging

bool Grid_Tile::AreaBusy() const {
    if (Chips_Are_Being_Vanished) return true;
    for (const auto& n : Neighboring_Cells)
        if (n && n->Chips_Are_Being_Vanished) return true;
    return false;
}

// Starts a merge with the neighbours that show the same top colour. While the area is busy it does
// nothing but call itself again after a real-time delay, so the check is postponed, not lost.
void Grid_Tile::Check_Neighboring_Cells() {
    if (AreaBusy()) {
        invoke(
            rules::Retry_Seconds, [this] { Check_Neighboring_Cells(); }, pf::TimeKind::Real);
        return;
    }
    // The comparison below reads the cached Top_Chip_Color, so the neighbours are recounted first.
    for (auto& n : Neighboring_Cells)
        if (n) n->Calculate_Total_Top_Chips();
    std::vector<int> matches;
    for (size_t i = 0; i < Neighboring_Cells.size(); ++i)
        if (Neighboring_Cells[i] && Neighboring_Cells[i]->Top_Chip_Color == Top_Chip_Color)
            matches.push_back(int(i));
    // One to three matches lead to Merge; any other number leaves the piles as they are.
    switch (matches.size()) {
        case 1:
            HandleSingleMatch(matches[0]);
            break;
        case 2:
            HandleDoubleMatch(matches);
            break;
        case 3:
            HandleTripleMatch(matches);
            break;
        default:
            break;
    }
}

rules::Pile_Facts Grid_Tile::Facts() const {
    return Pile_Facts_Of(Chips);
}

bool Grid_Tile::Check_If_Neighbor_Has_Second_Chip() const {
    std::array<rules::Colour, 6> tops{};
    size_t n = 0;
    // Neighbours that are gone leave no hole: the colours are packed from index 0, and the span
    // covers only the n filled entries.
    for (const auto& c : Neighboring_Cells)
        if (c && n < tops.size()) tops[n++] = rules::Colour(toInt(c->Top_Chip_Color));
    return rules::Second_Match(Facts(), std::span(tops.data(), n));
}

// Asks the rules for a plan and turns it into tiles. The numbers index Neighboring_Cells and must
// refer to live tiles, which Check_Neighboring_Cells ensures when it collects them.
void Grid_Tile::Merge(const std::vector<int>& neighborNumbers) {
    std::array<rules::Pile_Facts, 3> facts;
    std::array<Grid_Tile*, 3> matched{};
    const size_t m = std::min(neighborNumbers.size(), facts.size());
    for (size_t k = 0; k < m; ++k) {
        matched[k] = Neighboring_Cells[size_t(neighborNumbers[k])].get();
        facts[k] = matched[k]->Facts();
    }
    const rules::Transfers plan =
        rules::Merge_Transfers(Facts(), Check_If_Neighbor_Has_Second_Chip(), std::span(facts.data(), m));
    // Transfers are flattened into source and receiver pairs, with room for three. A plan of match
    // 0 to Self, then Self to match 1, would become matched[0], this, this, matched[1].
    std::array<Grid_Tile*, 6> chain{};
    size_t n = 0;
    for (const rules::Transfer& t : plan) {
        chain[n++] = t.from == rules::Self ? this : matched[size_t(t.from)];
        chain[n++] = t.to == rules::Self ? this : matched[size_t(t.to)];
    }
    switch (plan.count) {
        case 1:
            forCount_1(chain[0], chain[1]);
            break;
        case 2:
            forCount_2(chain[0], chain[1], chain[2], chain[3]);
            break;
        case 3:
            forCount_3(chain[0], chain[1], chain[2], chain[3], chain[4], chain[5]);
            break;
        default:
            break;
    }
}

void Grid_Tile::HandleSingleMatch(int neighborIndex) {
    Merge({neighborIndex});
}

void Grid_Tile::HandleDoubleMatch(const std::vector<int>& neighborNumbers) {
    Merge(neighborNumbers);
}

void Grid_Tile::HandleTripleMatch(const std::vector<int>& neighborNumbers) {
    Merge(neighborNumbers);
}

namespace {

using Chain = std::shared_ptr<const std::vector<pf::Ref<Grid_Tile>>>;

// Runs transfer `step` of the chain (source at 2*step, receiver at 2*step + 1); each transfer
// starts when the previous receiver's last chip has landed.
void Run_Chain(const Chain& chain, size_t step) {
    const auto& tiles = *chain;
    // Past the last pair the chain is done: four entries mean steps 0 and 1 move chips and step 2
    // lands here. A check in this loop can start a new merge, in which case the threshold test
    // finds the area busy and retries.
    if (step * 2 >= tiles.size()) {
        for (const auto& t : tiles)
            if (t) t->Check_Neighboring_Cells();
        if (const auto& last = tiles.back()) last->Check_If_MinimumChip_ThresholdReached();
        return;
    }
    Grid_Tile* from = tiles[step * 2].get();
    Grid_Tile* to = tiles[step * 2 + 1].get();
    if (!from || !to) return;  // a tile of the chain is gone (the scene is closing)
    // The chips are taken when the step starts, not when the chain is planned, so a tile that has
    // just received a run passes it on together with its own chips of that colour.
    Chip_List chips = from->PlaceYourChipsHere();
    to->Add_New_Chips(std::move(chips), [chain, step] { Run_Chain(chain, step + 1); });
}

// Holds Refs because the chain outlives the call by several jumps; Run_Chain tests them before
// each transfer. The list is shared by the callbacks of all steps.
Chain Make_Chain(std::initializer_list<Grid_Tile*> tiles) {
    auto v = std::make_shared<std::vector<pf::Ref<Grid_Tile>>>();
    for (Grid_Tile* t : tiles) v->emplace_back(t);
    return v;
}

}  // namespace

// Arguments alternate between source and receiver, in the order the transfers run; the two longer
// forms follow the same pattern.
void Grid_Tile::forCount_1(Grid_Tile* neighbor1, Grid_Tile* neighbor2) {
    Run_Chain(Make_Chain({neighbor1, neighbor2}), 0);
}

void Grid_Tile::forCount_2(Grid_Tile* neighbor1, Grid_Tile* neighbor2, Grid_Tile* neighbor3,
                           Grid_Tile* neighbor4) {
    Run_Chain(Make_Chain({neighbor1, neighbor2, neighbor3, neighbor4}), 0);
}

void Grid_Tile::forCount_3(Grid_Tile* neighbor1, Grid_Tile* neighbor2, Grid_Tile* neighbor3,
                           Grid_Tile* neighbor4, Grid_Tile* neighbor5, Grid_Tile* neighbor6) {
    Run_Chain(Make_Chain({neighbor1, neighbor2, neighbor3, neighbor4, neighbor5, neighbor6}), 0);
}

Chip_List Grid_Tile::PlaceYourChipsHere() {
    const size_t m = Chips.size();
    // The cached run can be ahead of the list, so it is held between 0 and the list's size;
    // otherwise m - t could wrap around.
    const size_t t = std::min(m, size_t(std::max(Total_Top_Chips, 0)));
    Chip_List taken;
    taken.reserve(t);
    // Takes the run from the top down: of five chips with a run of two, entries 4 and 3 leave in
    // that order, so the old top chip is the first to land.
    for (size_t i = 0; i < t; ++i) taken.push_back(Chips[m - 1 - i]);
    Chips.resize(m - t);
    Calculate_Total_Top_Chips();
    return taken;
}

// Adds the chips to the pile at once and lets their objects jump over afterwards; counts and label
// therefore show the result before anything lands. An empty list changes nothing and does not run
// `action`.
void Grid_Tile::Add_New_Chips(Chip_List chips, std::function<void()> action) {
    if (chips.empty()) return;
    // The old size is kept because landing heights build on it: with three chips present and a gap
    // of 0.033, the first newcomer lands at 0.0165 * 5 = 0.0825.
    const size_t p = Chips.size();
    Chips.insert(Chips.end(), chips.begin(), chips.end());
    // A tile that had been emptied meanwhile holds chips again: it must not look free.
    ChipsPlaced = true;
    Calculate_Total_Top_Chips();

    auto& tw = world().service<pf::Tweens>();
    const size_t n = chips.size();
    for (size_t k = 0; k < n; ++k) {
        pf::Object& o = chips[k]->gameObject();
        o.setParent(&gameObject(), true);
        o.transform().setRotation(glm::quat(1, 0, 0, 0));
        const glm::vec3 target{0, Chips_Gap * 0.5f * float(p + k + 2), 0};
        auto seq = tw.sequence();
        // Start times are staggered, so the last chip lands after n gaps plus one jump: three
        // chips at 0.1 and 0.75 take 1.05 seconds.
        seq.owner(life()).appendInterval(Jump_Gap * float(k + 1));
        seq.append(tw.jumpLocal(o, target, kJumpHeight, 1, Jump_Duration));
        seq.join(tw.rotateLocal(o, {180, 0, 0}, Jump_Duration, pf::RotateMode::Fast).onStart([] {
            Play(&Sound_Manager::Chip_Jumping);
        }));
        if (k == 0) Chips_Are_Being_Vanished = true;
        if (k + 1 == n) {
            seq.appendCallback([this, action = std::move(action)] {
                // Cleared before `action`, which may run neighbour checks that would find this
                // tile busy, or start a transfer that sets the flag again.
                Chips_Are_Being_Vanished = false;
                if (action) action();
                OnGridRotated();
            });
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Completion

void Grid_Tile::Check_If_MinimumChip_ThresholdReached() {
    if (AreaBusy()) {
        invoke(
            rules::Retry_Seconds, [this] { Check_If_MinimumChip_ThresholdReached(); }, pf::TimeKind::Real);
        return;
    }
    if (Total_Top_Chips < MinChipsAmount_ForScoring) return;
    // The cached run is stale on an empty tile; an empty run would leave the tile busy for good.
    if (Chips.empty() || Top_Chips.empty()) return;

    // Colour and size are read now because the run has left Chips by the time Completion_Step
    // reports them.
    const game::Chip_Color color = Chips.back()->Chip_Color;
    const int32_t size = int32_t(Top_Chips.size());
    Chips_Are_Being_Vanished = true;
    // The score rises before the chips vanish, so score locks checked after the completion is
    // reported see the new value.
    if (auto manager = Level_Manager::instance)
        manager->Current_Level_Score = Saturating_Add(manager->Current_Level_Score, Total_Top_Chips);

    auto& tw = world().service<pf::Tweens>();
    const Chip_List run = Top_Chips;
    for (size_t j = 0; j < run.size(); ++j) {
        pf::Object& o = run[j]->gameObject();
        const glm::vec3 s = o.transform().localScale();
        auto seq = tw.sequence();
        // Ten chips with the default 0.1 delay and 0.1 shrink take 1.0 second: the last starts at
        // 0.9. All shrink equally long, so the callback marked `last` does come last.
        seq.owner(life()).appendInterval(Vanishing_Time_Delay * float(j));
        seq.append(
            tw.scale(o, {0, s.y, 0}, Vanishing_Time).onStart([] { Play(&Sound_Manager::Chip_Vanishing); }));
        pf::Ref<pf::Object> chipObject(&o);
        const bool last = j + 1 == run.size();
        seq.appendCallback([this, chipObject, last, color, size] {
            if (chipObject) world().destroy(chipObject.get());
            if (last) Completion_Step(color, size);
        });
    }
    // The run leaves the list at once, while the cached counts and ChipsPlaced wait for a recount.
    // In a pile of twelve with a run of ten, the lower two chips stay.
    for (Chip* c : run) {
        auto it = std::find(Chips.begin(), Chips.end(), c);
        if (it != Chips.end()) Chips.erase(it);
    }
}

void Grid_Tile::Completion_Step(game::Chip_Color color, int32_t size) {
    // The flag must fall first, or the neighbour check would only postpone itself. The recount
    // then exposes the chips below the cleared run, which may match a neighbour in turn.
    Chips_Are_Being_Vanished = false;
    Calculate_Total_Top_Chips();
    Check_Neighboring_Cells();
    if (auto hub = Game_Controller::instance) hub->ChipStackComplete(color, size, this);
}

}  // namespace game
