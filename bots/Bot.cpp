#include "bots/Bot.h"

#include <algorithm>
#include <cmath>

#include "bots/Bot_Expert.h"
#include "bots/Bot_Hands.h"
#include "bots/Runner_Bot.h"
#include "board/Chip.h"
#include "board/Chip_Stack.h"
#include "board/Chips_Data.h"
#include "board/Grid_Controller.h"
#include "board/Grid_Tile.h"
#include "core/Chip_Level_Data.h"
#include "core/Game_Controller.h"
#include "core/Level_Manager.h"
#include "core/PP.h"
#include "input/Chip_Stack_Generator.h"
#include "input/Input_Manager.h"
#include "core/Saturating.h"
#include "ui/All_Jars_References.h"

namespace game {

const char* toString(Bot_Kind kind) {
    switch (kind) {
        case Bot_Kind::Greedy:
            return "greedy";
        case Bot_Kind::Random:
            return "random";
        case Bot_Kind::Expert:
            return "expert";
    }
    return "?";
}

std::optional<Bot_Kind> Bot_Kind_From(const std::string& name) {
    for (Bot_Kind k : {Bot_Kind::Greedy, Bot_Kind::Random, Bot_Kind::Expert})
        if (name == toString(k)) return k;
    return std::nullopt;
}

namespace {

int Top(const std::vector<int>& chips) {
    return chips.empty() ? 0 : chips.back();
}

int Top_Run(const std::vector<int>& chips) {
    int n = 0;
    for (auto it = chips.rbegin(); it != chips.rend() && *it == chips.back(); ++it) ++n;
    return n;
}

// The colour under the top run (0 when the stack is one colour).
int Second(const std::vector<int>& chips) {
    const int run = Top_Run(chips);
    return int(chips.size()) > run ? chips[chips.size() - size_t(run) - 1] : 0;
}

}  // namespace

double Greedy_Score(const Bot_View& v, int slot, int tile) {
    const auto& stack = v.offer[size_t(slot)];
    const auto& t = v.tiles[size_t(tile)];
    const int top = Top(stack), run = Top_Run(stack), second = Second(stack);
    auto wanted = [&](int c) {
        return v.wanted.empty() || std::find(v.wanted.begin(), v.wanted.end(), c) != v.wanted.end();
    };
    double score = 0;
    int merges = 0, openAround = 0;
    for (int n : t.neighbours) {
        const auto& nb = v.tiles[size_t(n)];
        if (nb.open) ++openAround;
        if (nb.chips.empty() || nb.locked) continue;
        const int nTop = Top(nb.chips);
        if (nTop == top) {
            ++merges;
            const int together = run + Top_Run(nb.chips);
            score += 10 + together;
            if (together >= v.runToComplete)
                score += wanted(top) ? 60 : 35;
            else if (wanted(top))
                score += 4;
            // A tile left one colour keeps taking that colour later.
            if (Top_Run(nb.chips) == int(nb.chips.size())) score += 2;
        } else {
            score -= 2;
            if (second != 0 && nTop == second) score += 3;
        }
    }
    // With nothing to merge, go to the edge of things and leave the open clusters for later.
    if (merges == 0)
        score -= 1.5 * openAround +
                 2.0 * double(std::count_if(stack.begin(), stack.end(), [&](int c) { return c != top; }) > 0);
    return score;
}

std::optional<Bot_Move> Choose_Move(Bot_Kind kind, const Bot_View& v, std::mt19937_64& rng) {
    std::vector<Bot_Move> moves;
    for (int s = 0; s < int(v.offer.size()); ++s) {
        if (v.offer[size_t(s)].empty()) continue;
        for (int t = 0; t < int(v.tiles.size()); ++t)
            if (v.tiles[size_t(t)].open) moves.push_back({s, t});
    }
    if (moves.empty()) return std::nullopt;
    if (kind == Bot_Kind::Expert) return Expert_Move(v, rng);
    if (kind == Bot_Kind::Random)
        return moves[std::uniform_int_distribution<size_t>(0, moves.size() - 1)(rng)];
    std::uniform_real_distribution<double> jitter(0, 0.01);
    Bot_Move best;
    double bestScore = -1e18;
    for (const auto& m : moves) {
        const double s = Greedy_Score(v, m.slot, m.tile) + jitter(rng);
        if (s > bestScore) bestScore = s, best = m;
    }
    return best;
}

Bot_View Read_Board(pf::World& world) {
    Bot_View v;
    v.offer.resize(3);
    auto grid = Grid_Controller::instance;
    if (grid) {
        const auto tiles = grid->get_Grid_Tiles();
        for (const Grid_Tile* t : tiles) {
            Bot_View::Tile bt;
            for (const Chip* c : t->Chips)
                if (c) bt.chips.push_back(toInt(c->Chip_Color));
            bt.open = t->Is_Open();
            bt.locked = t->IsAdBased || t->IsScoreBased;
            bt.adLocked = t->IsAdBased;
            bt.scoreLocked = t->IsScoreBased;
            bt.scoreToUnlock = t->ScoreToUnlock;
            bt.busy = t->Chips_Are_Being_Vanished;
            for (const auto& n : t->Neighboring_Cells) {
                auto it = std::find(tiles.begin(), tiles.end(), n.get());
                if (n && it != tiles.end()) bt.neighbours.push_back(int(it - tiles.begin()));
            }
            v.tiles.push_back(std::move(bt));
        }
        if (const auto& d = grid->Chips_Data) {
            v.runToComplete = d->MinNumberOfChipStack_ForCompleteStack;
            v.jumpTime = d->Chips_Jump_Time;
            v.jumpGap = d->Multiple_Chips_Jump_Time_Gap;
            v.vanishTime = d->Vanishing_Time;
            v.vanishDelay = d->Vanishing_Time_Delay;
        }
    }
    if (auto gen = Chip_Stack_Generator::Instance)
        for (int s = 0; s < 3; ++s)
            if (Chip_Stack* st = gen->Offered(s))
                for (const Chip* c : st->chip_stack)
                    if (c) v.offer[size_t(s)].push_back(toInt(c->Chip_Color));
    auto lm = Level_Manager::instance;
    if (lm && lm->Chip_Level_Data) {
        const auto& level = lm->Chip_Level_Data->Level(PP::CurrentLevel());
        if (!level.Use_All_Chips)
            for (const auto& jar : level.Jar)
                for (auto c : jar.Chip_Color) v.wanted.push_back(toInt(c));
        v.useAllChips = level.Use_All_Chips;
        All_Jars_References* jars = All_Jars_References::instance.get();
        if (!jars) jars = world.findObjectOfType<All_Jars_References>(true);
        for (size_t j = 0; j < level.Jar.size() && j < 3; ++j) {
            Bot_View::Jar jar;
            for (auto c : level.Jar[j].Chip_Color) jar.colours.push_back(toInt(c));
            jar.total = j < level.Chip_Score.size() ? level.Chip_Score[j] : 0;
            if (jars) jar.current = std::min(jars->current_Score[j], jar.total);
            v.jars.push_back(std::move(jar));
        }
        v.score = lm->Current_Level_Score;
    }
    v.hammers = PP::PlayerHammerPowerUp();
    v.renews = PP::PlayerRenewStackPowerUp();
    return v;
}

namespace {

// Frames the board must stay calm before a move: a tile that met a busy neighbour retries its
// check every 0.5 s, so a board calm for longer than that has no merge left to start.
constexpr int kCalmFrames = 33;

// A move can be made: the offer has slid in, nothing is moving on the board, no drag is on.
bool Ready() {
    auto gen = Chip_Stack_Generator::Instance;
    auto grid = Grid_Controller::instance;
    if (!gen || !grid) return false;
    if (gen->Parent_ChipStacks && std::abs(gen->Parent_ChipStacks->transform().localPosition().x) > 1e-3f)
        return false;
    if (auto in = Input_Manager::instance; in && (in->isDragging || in->selectedStackObject)) return false;
    for (const Grid_Tile* t : grid->get_Grid_Tiles())
        if (t->Chips_Are_Being_Vanished) return false;
    return true;
}

// Nothing is vanishing and no jar is counting up: the level score stands.
bool Board_Settled() {
    if (auto jars = All_Jars_References::instance; jars && jars->Counting_Up()) return false;
    if (auto grid = Grid_Controller::instance)
        for (const Grid_Tile* t : grid->get_Grid_Tiles())
            if (t->Chips_Are_Being_Vanished) return false;
    return true;
}

}  // namespace

Bot_Result Play_Level(Bot_Hands& hands, Bot_Kind kind, uint64_t seed, const Bot_Limits& limits) {
    Bot_Result r;
    std::mt19937_64 rng(seed ^ 0x9e3779b97f4a7c15ull);
    hands.start();
    pf::World& world = hands.world();
    const double startTime = world.clock().time();
    const double deadline = startTime + limits.maxSeconds;
    auto life = std::make_shared<pf::LifeToken>();
    pf::Ref<Game_Controller> watched;
    int failures = 0;
    int calm = 0;
    bool noPowers = false;
    while (world.clock().time() < deadline && r.moves < limits.maxMoves && !world.quitRequested()) {
        auto hub = Game_Controller::instance;
        if (hub && hub.get() != watched.get()) {
            watched = hub;
            r.level = Saturating_Add(PP::CurrentLevel(), 1);
            hub->OnMissionPass.subscribe(life, [&r] { r.passed = true; });
        }
        if (hub && hub->MissionEnded) {
            r.ended = true;
            // Let the jars finish counting up, so the score read below is the final one. Each
            // run that vanishes resets the level score until its count-up ends, and a run may
            // still vanish after the level has ended (the last moves were still merging).
            hands.frames(int64_t(2.0 / hands.frameSeconds()));
            for (int settled = 0, waited = 0; settled < kCalmFrames && waited < int(10 / hands.frameSeconds());
                 ++waited) {
                hands.frame();
                settled = Board_Settled() ? settled + 1 : 0;
            }
            break;
        }
        // While the runner shows, the bot plays it (steering, play and continue) instead.
        if (Runner_Bot_Step(hands)) {
            calm = 0;
            continue;
        }
        calm = Ready() ? calm + 1 : 0;
        if (calm < kCalmFrames) {
            hands.frame();
            continue;
        }
        Bot_View view = Read_Board(world);
        if (noPowers) view.hammers = view.renews = 0;
        auto move = Choose_Move(kind, view, rng);
        if (!move) {
            hands.frame();
            continue;
        }
        std::string error;
        if (move->power != Bot_Move::Power::None) {
            // A power-up goes through its button, as a player's would; the hammer then takes a
            // tap on the tile and clears it 1.2 s later.
            const bool hammer = move->power == Bot_Move::Power::Hammer;
            const int held = hammer ? PP::PlayerHammerPowerUp() : PP::PlayerRenewStackPowerUp();
            bool used = hands.click(hammer ? "Button_HammerFeature" : "Button_RenewStackFeature", error);
            if (used && hammer) hands.frames(2), used = hands.tapTile(move->tile, error);
            hands.frames(hammer ? 100 : 10);
            used = used && (hammer ? PP::PlayerHammerPowerUp() : PP::PlayerRenewStackPowerUp()) < held;
            if (used) {
                ++r.powerUps;
            } else {
                noPowers = true;  // the buttons are not there (a pop-up, another screen): drops only
                if (auto in = Input_Manager::instance; in && in->InputState != InputStates::Normal)
                    hands.click("Button_HammerFeature_Cross", error);
            }
            calm = 0;
            continue;
        }
        const pf::Ref<pf::Object> before = Chip_Stack_Generator::Instance->ChipStacks[size_t(move->slot)];
        if (!hands.dragOffer(move->slot, move->tile, error)) {
            hands.frame();
            continue;
        }
        auto gen = Chip_Stack_Generator::Instance;
        if (gen && before && gen->ChipStacks[size_t(move->slot)].get() == before.get()) {
            // Not taken (a pop-up over the board, a stack still settling): try again shortly.
            if (++failures > 200) break;
            hands.frames(10);
        } else {
            ++r.moves;
            calm = 0;
        }
    }
    r.seconds = world.clock().time() - startTime;
    if (auto lm = Level_Manager::instance) {
        r.score = lm->Current_Level_Score;
        r.target = lm->Current_Level_Score_Target;
    }
    return r;
}

}  // namespace game
