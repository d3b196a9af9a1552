#include "bots/Bot_Expert.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {

namespace {

constexpr double kPassed = 1e9;
constexpr double kLost = -1e9;

bool Wanted(const Bot_Board& b, int colour) {
    for (const auto& j : b.jars)
        if (j.current < j.total && j.entries[size_t(colour)] > 0) return true;
    return false;
}

}  // namespace

double Expert_Value(const Bot_Board& b) {
    if (b.passed) return kPassed;
    double progress = 0;
    for (const auto& j : b.jars) progress += std::min(j.current, j.total);
    const int open = b.Open_Count();
    if (open == 0) return kLost + progress;

    double v = 40.0 * progress + 4.0 * b.chipsCompleted;
    // Room to play: each open tile counts, and the last few count far more.
    v += 25.0 * open - 300.0 / open;
    for (int i = 0; i < int(b.tiles.size()); ++i) {
        const auto& t = b.tiles[size_t(i)];
        if (t.chips.empty()) continue;
        int layers = 1;
        for (size_t k = 1; k < t.chips.size(); ++k) layers += t.chips[k] != t.chips[k - 1];
        v -= 10.0 * (layers - 1) + 0.6 * double(t.chips.size());
        // A long run on top is nearly a completion, worth more when the jars take it.
        const double run = std::min(t.topRun, b.runToComplete - 1);
        v += (Wanted(b, t.topColour) ? 0.6 : 0.3) * run * run;
        // A pile that nothing can reach any more is dead weight.
        bool reachable = false;
        for (int k = 0; k < t.neighbourCount && !reachable; ++k) reachable = b.Is_Open(t.neighbours[size_t(k)]);
        if (!reachable) v -= 5.0;
        // Different colours on top side by side block each other (each pair is counted from
        // both sides).
        for (int k = 0; k < t.neighbourCount; ++k) {
            const auto& nb = b.tiles[size_t(t.neighbours[size_t(k)])];
            if (!nb.chips.empty() && nb.topColour != t.topColour) v -= 4.0;
        }
    }
    return v;
}

namespace {

struct Plan {
    Bot_Board board;
    Bot_Move first;
    unsigned used = 0;  // offer slots placed
    double value = 0;
};

// The plans of each depth live here between decisions, so the boards' storage is reused.
struct Plans {
    std::vector<Plan> pool;
    size_t size = 0;
    Plan& next() {
        if (size == pool.size()) pool.emplace_back();
        return pool[size++];
    }
};

}  // namespace

namespace {

struct Best {
    Bot_Move move;
    double value = -1e300;
};

// The beam search over the stacks on offer from `root`; no move when no stack can go anywhere.
Best Plan_Offer(const Bot_Board& root, const Bot_View& view, std::mt19937_64& rng, const Expert_Tuning& tuning) {
    thread_local Plans layers[2];
    thread_local std::vector<size_t> order;
    std::uniform_real_distribution<double> jitter(0, 1e-3);

    std::vector<const std::vector<int>*> offer(view.offer.size(), nullptr);
    int stacks = 0;
    for (size_t s = 0; s < view.offer.size(); ++s)
        if (!view.offer[s].empty()) offer[s] = &view.offer[s], ++stacks;
    Best best;
    if (stacks == 0) return best;

    Plans* now = &layers[0];
    Plans* next = &layers[1];
    now->size = 0;
    {
        Plan& p = now->next();
        p.board = root;
        p.used = 0;
        p.value = 0;
    }
    for (int depth = 0; depth < stacks; ++depth) {
        next->size = 0;
        for (size_t pi = 0; pi < now->size; ++pi) {
            const Plan& parent = now->pool[pi];
            for (size_t s = 0; s < offer.size(); ++s) {
                if (!offer[s] || (parent.used & (1u << s))) continue;
                for (int t = 0; t < int(parent.board.tiles.size()); ++t) {
                    if (!parent.board.Is_Open(t)) continue;
                    Plan& child = next->next();
                    child.board = parent.board;
                    child.board.Place(t, *offer[s]);
                    child.first = depth == 0 ? Bot_Move{int(s), t} : parent.first;
                    child.used = parent.used | (1u << s);
                    child.value = Expert_Value(child.board) + jitter(rng);
                }
            }
        }
        if (next->size == 0) break;  // every plan of this depth is lost or done
        order.resize(next->size);
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        const size_t keep = std::min(order.size(), size_t(std::max(1, tuning.beam)));
        std::partial_sort(order.begin(), order.begin() + long(keep), order.end(),
                          [&](size_t a, size_t b) { return next->pool[a].value > next->pool[b].value; });
        // The deepest plans decide; a pass found on the way wins at once.
        const Plan& top = next->pool[order[0]];
        best.move = top.first;
        best.value = top.value;
        if (best.value >= kPassed) break;
        // The best plans go on to the next depth (swapped over, so no board is copied).
        now->size = 0;
        for (size_t k = 0; k < keep; ++k) std::swap(now->next(), next->pool[order[k]]);
    }
    return best;
}

}  // namespace

std::optional<Bot_Move> Expert_Move(const Bot_View& view, std::mt19937_64& rng, const Expert_Tuning& tuning) {
    const Bot_Board root = Bot_Board::From_View(view);
    const Best drop = Plan_Offer(root, view, rng, tuning);
    // Power-ups only when every plan of drops loses: the hammer on the pile whose clearing
    // gives the best plan, else a new offer.
    if (drop.value > kLost / 2) return drop.value > -1e300 ? std::optional(drop.move) : std::nullopt;
    if (view.hammers > 0) {
        Best hammer;
        Bot_Board cleared;
        for (int t = 0; t < int(root.tiles.size()); ++t) {
            if (root.tiles[size_t(t)].chips.empty() || root.tiles[size_t(t)].busy) continue;
            cleared = root;
            cleared.Clear(t);
            const Best after = Plan_Offer(cleared, view, rng, tuning);
            if (after.value > hammer.value) hammer = {{-1, t, Bot_Move::Power::Hammer}, after.value};
        }
        if (hammer.value > drop.value) return hammer.move;
    }
    if (view.renews > 0) return Bot_Move{-1, -1, Bot_Move::Power::Renew};
    return drop.value > -1e300 ? std::optional(drop.move) : std::nullopt;
}

}  // namespace game
