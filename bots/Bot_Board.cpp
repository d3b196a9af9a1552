#include "bots/Bot_Board.h"

#include <algorithm>
#include <span>

#include "board/rules/Merge.h"
#include "board/rules/Timing.h"
#include "bots/Bot.h"

namespace game {

namespace {

// A cascade that has not settled after this much game time is cut short (a guard only: the
// rules always settle, since every transfer or vanishing moves chips for good).
constexpr double kMaxSettleSeconds = 600;
// A lone jar's count-up.
constexpr double kCountUpSeconds = 1.8;

bool Earlier(const auto& a, const auto& b) {
    // std heap keeps the largest on top: "larger" here means later.
    return a.time != b.time ? a.time > b.time : a.order > b.order;
}

}  // namespace

Bot_Board Bot_Board::From_View(const Bot_View& v) {
    Bot_Board b;
    b.tiles.resize(v.tiles.size());
    for (size_t i = 0; i < v.tiles.size(); ++i) {
        const auto& src = v.tiles[i];
        Tile& t = b.tiles[i];
        for (int c : src.chips) t.chips.push_back(uint8_t(c));
        for (int n : src.neighbours)
            if (t.neighbourCount < Max_Neighbours && n >= 0 && size_t(n) < v.tiles.size())
                t.neighbours[size_t(t.neighbourCount++)] = int16_t(n);
        t.adLocked = src.adLocked;
        t.scoreLocked = src.scoreLocked;
        t.scoreToUnlock = src.scoreToUnlock;
    }
    for (int i = 0; i < int(b.tiles.size()); ++i) b.Recount(i);
    b.runToComplete = v.runToComplete;
    b.score = v.score;
    b.jumpTime = v.jumpTime;
    b.jumpGap = v.jumpGap;
    b.vanishTime = v.vanishTime;
    b.vanishDelay = v.vanishDelay;
    for (size_t j = 0; j < b.jars.size() && j < v.jars.size(); ++j) {
        b.jars[j].current = v.jars[j].current;
        b.jars[j].total = v.jars[j].total;
        for (int c = 1; c <= 10; ++c) {
            if (v.useAllChips)
                b.jars[j].entries[size_t(c)] = uint8_t(std::max<size_t>(1, v.jars[j].colours.size()));
            else
                b.jars[j].entries[size_t(c)] =
                    uint8_t(std::count(v.jars[j].colours.begin(), v.jars[j].colours.end(), c));
        }
    }
    // A lone jar that takes every colour counts each run once, whatever it lists.
    if (v.useAllChips && v.jars.size() == 1) b.jars[0].entries.fill(1);
    b.jarCount = int(v.jars.size());
    // While a lone jar counts up the level score reads 0; it becomes the jar's count.
    if (b.jarCount == 1) b.score = std::max(b.score, std::min(b.jars[0].current, b.jars[0].total));
    return b;
}

int Bot_Board::Open_Count() const {
    int n = 0;
    for (int i = 0; i < int(tiles.size()); ++i) n += Is_Open(i);
    return n;
}

void Bot_Board::Recount(int i) {
    Tile& t = tiles[size_t(i)];
    const rules::Pile_Facts f = rules::Read_Pile(t.chips);
    t.topColour = f.top;
    t.topRun = f.topRun;
}

bool Bot_Board::Area_Busy(int i) const {
    const Tile& t = tiles[size_t(i)];
    if (t.busy) return true;
    for (int k = 0; k < t.neighbourCount; ++k)
        if (tiles[size_t(t.neighbours[size_t(k)])].busy) return true;
    return false;
}

void Bot_Board::Schedule(double delay, Kind kind, int tile, int step, uint8_t colour, int size) {
    events_.push_back({now_ + delay, order_++, kind, int16_t(tile), int16_t(step), colour, int16_t(size)});
    std::push_heap(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return Earlier(a, b); });
}

void Bot_Board::Place(int tile, const std::vector<int>& stack) {
    uint8_t chips[64];
    const int n = int(std::min<size_t>(stack.size(), sizeof chips));
    for (int i = 0; i < n; ++i) chips[i] = uint8_t(stack[size_t(i)]);
    Place(tile, chips, n);
}

void Bot_Board::Place(int tile, const uint8_t* stack, int count) {
    events_.clear();
    chains_.clear();
    now_ = 0;
    order_ = 0;
    Tile& t = tiles[size_t(tile)];
    t.chips.assign(stack, stack + count);
    Recount(tile);
    Check(tile);
    Run_Events();
    settleSeconds = now_;
    // The next drop comes after a lone jar's count-up has ended.
    if (scorePending >= 0) score = scorePending, scorePending = -1;
}

void Bot_Board::Clear(int tile) {
    tiles[size_t(tile)].chips.clear();
    Recount(tile);
}

void Bot_Board::Run_Events() {
    auto later = [](const Event& a, const Event& b) { return Earlier(a, b); };
    while (!events_.empty()) {
        std::pop_heap(events_.begin(), events_.end(), later);
        const Event e = events_.back();
        events_.pop_back();
        now_ = e.time;
        if (scorePending >= 0 && scorePendingAt <= now_) score = scorePending, scorePending = -1;
        if (now_ > kMaxSettleSeconds) {
            events_.clear();
            break;
        }
        switch (e.kind) {
            case Kind::Check:
                Check(e.tile);
                break;
            case Kind::Complete:
                Complete_Test(e.tile);
                break;
            case Kind::Transfer_Done: {
                const Chain& c = chains_[size_t(e.tile)];
                tiles[size_t(c.tiles[size_t(e.step * 2 + 1)])].busy = false;
                Run_Chain(e.tile, e.step + 1);
                break;
            }
            case Kind::Vanish_Done:
                Vanish_Done(e.tile, e.colour, e.size);
                break;
        }
    }
}

void Bot_Board::Check(int s) {
    if (Area_Busy(s)) {
        Schedule(rules::Retry_Seconds, Kind::Check, s);
        return;
    }
    const Tile& S = tiles[size_t(s)];
    // The tile compares its own last count with its neighbours' fresh ones.
    for (int k = 0; k < S.neighbourCount; ++k) Recount(S.neighbours[size_t(k)]);
    int match[Max_Neighbours];
    rules::Pile_Facts facts[Max_Neighbours];
    rules::Colour tops[Max_Neighbours];
    int m = 0;
    for (int k = 0; k < S.neighbourCount; ++k) {
        const int n = S.neighbours[size_t(k)];
        tops[k] = tiles[size_t(n)].topColour;
        if (tiles[size_t(n)].topColour == S.topColour) {
            facts[m] = rules::Read_Pile(tiles[size_t(n)].chips);
            match[m++] = n;
        }
    }
    if (m < 1 || m > 3) return;
    const rules::Pile_Facts self = rules::Read_Pile(S.chips);
    const rules::Transfers plan = rules::Merge_Transfers(
        self, rules::Second_Match(self, std::span(tops, size_t(S.neighbourCount))), std::span(facts, size_t(m)));
    Chain c;
    for (const rules::Transfer& t : plan) {
        c.tiles[size_t(c.count++)] = int16_t(t.from == rules::Self ? s : match[t.from]);
        c.tiles[size_t(c.count++)] = int16_t(t.to == rules::Self ? s : match[t.to]);
    }
    chains_.push_back(c);
    Run_Chain(int(chains_.size()) - 1, 0);
}

void Bot_Board::Run_Chain(int chain, int step) {
    const Chain c = chains_[size_t(chain)];
    if (step * 2 >= c.count) {
        for (int k = 0; k < c.count; ++k) Check(c.tiles[size_t(k)]);
        Complete_Test(c.tiles[size_t(c.count - 1)]);
        return;
    }
    const int from = c.tiles[size_t(step * 2)], to = c.tiles[size_t(step * 2 + 1)];
    // Take: the source's top run as last counted, top chip first.
    Tile& X = tiles[size_t(from)];
    const size_t m = X.chips.size();
    const size_t t = std::min(m, size_t(std::max(X.topRun, 0)));
    moving_.clear();
    for (size_t i = 0; i < t; ++i) moving_.push_back(X.chips[m - 1 - i]);
    X.chips.resize(m - t);
    Recount(from);
    if (moving_.empty()) return;  // nothing to give: the chain ends here
    // Give: the chips are listed on the receiver at once; they land after their jumps.
    Tile& Y = tiles[size_t(to)];
    Y.chips.insert(Y.chips.end(), moving_.begin(), moving_.end());
    Recount(to);
    Y.busy = true;
    Schedule(rules::Transfer_Seconds(int(moving_.size()), jumpGap, jumpTime), Kind::Transfer_Done, chain, step);
}

void Bot_Board::Complete_Test(int i) {
    if (Area_Busy(i)) {
        Schedule(rules::Retry_Seconds, Kind::Complete, i);
        return;
    }
    Tile& T = tiles[size_t(i)];
    if (T.topRun < runToComplete || T.chips.empty()) return;
    const uint8_t colour = T.chips.back();
    const int size = std::min(T.topRun, int(T.chips.size()));
    T.busy = true;
    score += T.topRun;
    T.chips.resize(T.chips.size() - size_t(size));
    Schedule(rules::Vanish_Seconds(size, vanishDelay, vanishTime), Kind::Vanish_Done, i, 0, colour, size);
}

void Bot_Board::Vanish_Done(int i, uint8_t colour, int size) {
    tiles[size_t(i)].busy = false;
    Recount(i);
    Check(i);
    ++completions;
    chipsCompleted += size;
    // The completion's listeners: every score lock re-tests the score (which the vanishing
    // has just raised), then the jars count the run and set the level score to their progress.
    Open_Score_Locks();
    Count_Jars(colour, size);
}

void Bot_Board::Count_Jars(uint8_t colour, int amount) {
    const size_t c = colour < 11 ? colour : 0;
    if (jarCount == 1) {
        // One jar counts up over 1.8 s; the level score reads 0 until the count-up ends.
        Jar& j = jars[0];
        score = 0;
        if (j.entries[c] == 0) return;
        j.current = std::min(j.current + amount * j.entries[c], std::max(j.total, 0));
        scorePending = j.current;
        scorePendingAt = now_ + kCountUpSeconds;
        if (j.current >= j.total) passed = true;
        return;
    }
    int sum = 0;
    bool all = true;
    for (Jar& j : jars) {
        for (int e = 0; e < j.entries[c]; ++e) j.current = std::min(j.current + amount, j.total);
        sum += j.current;
        all = all && j.current >= j.total;
    }
    score = sum;
    if (all) passed = true;
}

void Bot_Board::Open_Score_Locks() {
    for (Tile& t : tiles)
        if (t.scoreLocked && score >= t.scoreToUnlock) t.scoreLocked = false;
}

}  // namespace game
