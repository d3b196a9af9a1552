/*
 * Plays a range of levels with three bots, several runs each, and turns the outcomes into
 * report.json and report.svg. Run_Report drives it: it loads the content and the target curve, has
 * Play_Levels share the plays out among forked workers, and gets back one Level_Stats per level
 * and bot. Those figures then feed the JSON lists, the charts and the economy pace. Each play has
 * its own session and memory store, and a seed derived from its level and run, not from the worker
 * that plays it. The curve is what the expert's pass rates are measured against.
 */
#include "app/Report.h"

#include <fmt/format.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include "app/Economy_Pace.h"
#include "app/Options.h"
#include "app/Script_Runner.h"
#include "app/Session.h"
#include "core/Chip_Color.h"
#include "core/PP.h"
#include "input/PowerUpManager.h"
#include "platform/content/Content.h"
#include "scenes/Board_Content.h"
#include "scenes/Island_Trees.h"
#include "ui/UI_Manager.h"

namespace game {

namespace {
// The pass-rate chart's height; the islands' pace is drawn beneath it.
constexpr double Report_Svg_Height = 800;
}  // namespace

namespace fs = std::filesystem;

// The products wrap modulo 2^64, which unsigned arithmetic defines. The bot is not an input, so
// the three bots get the same seed for the same level and run and are compared on equal terms.
uint64_t Report_Seed(uint64_t seed, int level, int run) {
    // splitmix64 of the three: neighbouring levels and runs get unrelated draws.
    uint64_t z = seed * 0x9e3779b97f4a7c15ull + uint64_t(level) * 0xbf58476d1ce4e5b9ull +
                 uint64_t(run) * 0x94d049bb133111ebull;
    // Each xor-shift folds high bits into low ones and each multiplication carries low bits
    // upward, so inputs that differ in one bit end far apart.
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Runs one play from a blank save: a new memory store given nothing but the level number, a
// Session over it that starts at the board, and a Script_Runner through which Play_Level acts.
// Session and bot take the same seed.
Bot_Result Play_Fresh(std::shared_ptr<const Board_Content> content, int level, Bot_Kind bot, uint64_t seed) {
    Session::Setup setup;
    setup.store = std::make_shared<pf::MemoryStore>();
    setup.content = std::move(content);
    setup.services.analyticsPath.clear();  // memory only: thousands of plays write no file
    setup.seed = seed;
    setup.startScene = Scene_Index::Board;
    // CurrentLevel counts from 0 while the report counts from 1: level 12 is stored as 11. It is
    // written before the Session takes over the setup, so the session finds it in place from the
    // start.
    setup.store->setInt(PP::CurrentLevel.key, level - 1);
    Session session(std::move(setup));
    Script_Runner runner(session);
    Bot_Result r = Play_Level(session, runner, bot, seed);
    r.level = level;
    return r;
}

namespace {

// Sorts its own copy, so the caller's list keeps its order. An odd count gives the middle value,
// an even one the mean of the middle two: 3, 5, 8, 10 gives 6.5. An empty list gives -1, which
// Summarise either lifts to 0 or keeps as a marker.
double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) * 0.5;
}

}  // namespace

Level_Stats Summarise(int level, Bot_Kind bot, const std::vector<Bot_Result>& runs) {
    Level_Stats s;
    s.level = level;
    s.bot = bot;
    s.runs = int(runs.size());
    std::vector<double> moves, passMoves, seconds;
    for (const auto& r : runs) {
        s.passes += r.passed ? 1 : 0;
        // A run that did not end is counted here and still adds its moves and seconds to the
        // medians.
        s.unfinished += r.ended ? 0 : 1;
        moves.push_back(r.moves);
        seconds.push_back(r.seconds);
        if (r.passed) passMoves.push_back(r.moves);
    }
    // With no runs Median gives -1, lifted to 0 here. medianMovesToPass keeps its -1 as the sign
    // that no run passed, and Report_Json writes that as null.
    s.medianMoves = std::max(0.0, Median(moves));
    s.medianMovesToPass = Median(passMoves);
    s.medianSeconds = std::max(0.0, Median(seconds));
    return s;
}

namespace {

// Zero runs count as a rate of 0, where the division would give NaN.
double Rate(const Level_Stats& s) {
    return s.runs ? double(s.passes) / s.runs : 0;
}

// The pointer aims into v and holds only while the vector is left unchanged. Null means the bot
// has no figures for the level.
const Level_Stats* Find(const std::vector<Level_Stats>& v, int level, Bot_Kind bot) {
    for (const auto& s : v)
        if (s.level == level && s.bot == bot) return &s;
    return nullptr;
}

// Gives each level once, in ascending order. Flat_Stretches relies on that to find consecutive
// levels side by side, and the charts use the position in this list as the column.
std::vector<int> Levels_Of(const std::vector<Level_Stats>& v) {
    std::vector<int> out;
    for (const auto& s : v)
        if (std::find(out.begin(), out.end(), s.level) == out.end()) out.push_back(s.level);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// Gives the pass rates wanted at a level. Up to easyTo the band runs from easyLow to 1. Later
// levels follow a straight trend between two rates, shifted by an offset for the level's place in
// its block, and the band spans halfWidth on either side of that target.
Difficulty_Curve::Band Difficulty_Curve::band(int level) const {
    Band b;
    if (level <= easyTo) {
        b.low = easyLow;
        // The middle of the open band: an easyLow of 0.9 gives a target of 0.95.
        b.target = (easyLow + 1.0) / 2;
        b.high = 1;
        return b;
    }
    // The trend starts at the first level past easyTo and ends at lastLevel. With easyTo 10 and
    // lastLevel 50 the span is 39: level 11 gives 0, level 50 gives 1, and later levels stay at 1.
    // The floor of 1 avoids a division by zero when lastLevel is easyTo + 1.
    const double span = std::max(1, lastLevel - easyTo - 1);
    const double along = std::clamp(double(level - easyTo - 1) / span, 0.0, 1.0);
    const double trend = from + (to - from) * along;
    // Place in the block: 0 opens it (relief), block - 1 closes it (hard).
    const int p = (level - 1) % block;
    // Blocks are counted from level 1, not from the end of the easy levels. In a block of 10,
    // level 21 has p 0 and takes relief, level 30 has p 9 and takes hard, and p 1 to 8 move evenly
    // from rampStart to rampEnd. A block of 3 has one middle place, where the ramp would divide by
    // zero, so its offset is 0. In a block of 1 each level takes relief.
    double offset;
    if (p == 0)
        offset = relief;
    else if (p == block - 1)
        offset = hard;
    else
        offset = block > 3 ? rampStart + (rampEnd - rampStart) * double(p - 1) / double(block - 3) : 0;
    b.target = std::clamp(trend + offset, 0.0, 1.0);
    // The edges are measured from the clamped target, and clamping them again can narrow the band:
    // a target of 0.95 with a halfWidth of 0.1 gives 0.85 to 1.
    b.low = std::clamp(b.target - halfWidth, 0.0, 1.0);
    b.high = std::clamp(b.target + halfWidth, 0.0, 1.0);
    return b;
}

// Interpolates the target length from secondsFrom at level 1 to secondsTo at lastLevel, then holds
// it. With 40, 120 and a lastLevel of 41, level 21 is halfway and gives 80. Unlike band() it knows
// no easy stretch and no blocks.
double Difficulty_Curve::seconds(int level) const {
    const double along = std::clamp(double(level - 1) / std::max(1, lastLevel - 1), 0.0, 1.0);
    return secondsFrom + (secondsTo - secondsFrom) * along;
}

Difficulty_Curve Difficulty_Curve::Parse(const nlohmann::json& j, const std::string& where) {
    namespace c = pf::content;
    c::requireObject(j, where);
    c::rejectUnknownFields(j,
                           {"easyTo", "easyLow", "lastLevel", "block", "from", "to", "relief", "rampStart",
                            "rampEnd", "hard", "halfWidth", "secondsFrom", "secondsTo"},
                           where);
    Difficulty_Curve d;
    // An absent field keeps the curve's default; a present one must be a number.
    auto number = [&](const char* key, double& out) {
        if (!j.contains(key)) return;
        if (!j[key].is_number()) throw pf::ContentError(where + ": " + key + " must be a number");
        out = j[key].get<double>();
    };
    auto rate = [&](const char* key, double& out, double lo) {
        number(key, out);
        // The test is negated so that NaN fails it as well. It runs on a default left in place by
        // number() too.
        if (!(out >= lo && out <= 1)) throw pf::ContentError(fmt::format("{}: {} must lie in {}..1", where, key, lo));
    };
    c::read(j, "easyTo", d.easyTo, where);
    c::read(j, "lastLevel", d.lastLevel, where);
    c::read(j, "block", d.block, where);
    if (d.easyTo < 0) throw pf::ContentError(where + ": easyTo must not be negative");
    // band() takes a remainder by block, so a 0 has to be stopped here.
    if (d.block < 1) throw pf::ContentError(where + ": block must be at least 1");
    if (d.lastLevel <= d.easyTo) throw pf::ContentError(where + ": lastLevel must come after easyTo");
    rate("easyLow", d.easyLow, 0);
    rate("from", d.from, 0);
    rate("to", d.to, 0);
    // The four offsets are added to the trend and may lower it, hence their floor of -1; the rates
    // and halfWidth start at 0.
    rate("relief", d.relief, -1);
    rate("rampStart", d.rampStart, -1);
    rate("rampEnd", d.rampEnd, -1);
    rate("hard", d.hard, -1);
    rate("halfWidth", d.halfWidth, 0);
    number("secondsFrom", d.secondsFrom);
    number("secondsTo", d.secondsTo);
    if (!(d.secondsFrom >= 0 && d.secondsTo >= 0))
        throw pf::ContentError(where + ": secondsFrom and secondsTo must not be negative");
    return d;
}

namespace {

// Stretches of four or more levels in a row that a bot finds no harder: its pass rate within 5
// points and its median moves within 10% of the stretch's first level.
nlohmann::ordered_json Flat_Stretches(const std::vector<Level_Stats>& stats, const std::vector<int>& levels,
                                      Bot_Kind bot) {
    nlohmann::ordered_json flat = nlohmann::ordered_json::array();
    // Each stretch is measured against its first level, not the level before, so a slow drift also
    // ends it. After a first level at 50% and 20 moves, one at 53% and 21 moves stays in and one
    // at 57% does not. The level that ends a stretch opens the next, so stretches do not overlap.
    for (size_t a = 0; a < levels.size();) {
        const Level_Stats* first = Find(stats, levels[a], bot);
        size_t b = a + 1;
        // A gap in the level numbers ends the stretch, as does a level without figures for this
        // bot.
        while (first && b < levels.size() && levels[b] == levels[b - 1] + 1) {
            const Level_Stats* s = Find(stats, levels[b], bot);
            if (!s || std::abs(Rate(*s) - Rate(*first)) > 0.05 ||
                std::abs(s->medianMoves - first->medianMoves) > 0.1 * std::max(1.0, first->medianMoves))
                break;
            ++b;
        }
        if (b - a >= 4) flat.push_back({levels[a], levels[b - 1]});
        a = b;
    }
    return flat;
}

// Rounds to the nearest multiple of unit: 0.8437 with 0.001 gives 0.844, and 37.26 with 0.1 gives
// 37.3.
double Rounded(double v, double unit) {
    return std::round(v / unit) * unit;
}

}  // namespace

// Builds one row per level and, beside the rows, lists of the levels that stand out. ordered_json
// keeps keys in insertion order, so the order of the assignments is the order in the file.
nlohmann::ordered_json Report_Json(const std::vector<Level_Stats>& stats, const Options& o,
                                   const Difficulty_Curve& curve) {
    using json = nlohmann::ordered_json;
    json j;
    j["levels"] = fmt::format("{}-{}", o.reportFrom, o.reportTo);
    j["runs"] = o.reportRuns;
    j["seed"] = o.reportSeed;
    json rows = json::array();
    json unwinnableExpert = json::array(), unwinnableGreedy = json::array();
    json outside = json::array(), greedyAbove = json::array(), randomAbove = json::array();
    const auto levels = Levels_Of(stats);
    for (int level : levels) {
        json row;
        row["level"] = level;
        // The band as written in the report is the one checked.
        auto band = curve.band(level);
        band.low = Rounded(band.low, 0.001);
        band.high = Rounded(band.high, 0.001);
        row["band"] = {band.low, band.high};
        row["targetSeconds"] = Rounded(curve.seconds(level), 0.1);
        for (Bot_Kind b : {Bot_Kind::Expert, Bot_Kind::Greedy, Bot_Kind::Random}) {
            const Level_Stats* s = Find(stats, level, b);
            // A bot without figures gets no entry, rather than one full of zeros.
            if (!s) continue;
            row[toString(b)] = {
                {"passRate", Rounded(Rate(*s), 0.001)},
                {"passes", s->passes},
                {"unfinished", s->unfinished},
                {"medianMoves", s->medianMoves},
                {"medianMovesToPass", s->medianMovesToPass < 0 ? json(nullptr) : json(s->medianMovesToPass)},
                {"medianSeconds", Rounded(s->medianSeconds, 0.1)}};
        }
        rows.push_back(row);
        // A small tolerance: rates are whole passes over the runs.
        constexpr double eps = 1e-9;
        // Unwinnable means no pass in the runs played, not a proof that none is possible. A rate
        // on the edge counts as inside: 17 passes of 20 against an upper edge of 0.85 is not
        // listed, even if the two differ in the last bit.
        if (auto* e = Find(stats, level, Bot_Kind::Expert)) {
            if (e->passes == 0) unwinnableExpert.push_back(level);
            if (Rate(*e) < band.low - eps || Rate(*e) > band.high + eps) outside.push_back(level);
        }
        // Greedy and Random are held against the upper edge alone, and not on the easy levels; a
        // rate below the band is no finding for them.
        if (auto* g = Find(stats, level, Bot_Kind::Greedy)) {
            if (g->passes == 0) unwinnableGreedy.push_back(level);
            if (level > curve.easyTo && Rate(*g) > band.high + eps) greedyAbove.push_back(level);
        }
        if (auto* r = Find(stats, level, Bot_Kind::Random); r && level > curve.easyTo && Rate(*r) > band.high + eps)
            randomAbove.push_back(level);
    }
    j["results"] = rows;
    j["unwinnableForExpert"] = unwinnableExpert;
    j["flatForExpert"] = Flat_Stretches(stats, levels, Bot_Kind::Expert);
    j["outsideBand"] = outside;
    j["aboveBandForGreedy"] = greedyAbove;
    j["aboveBandForRandom"] = randomAbove;
    j["unwinnableForGreedy"] = unwinnableGreedy;
    j["flatForGreedy"] = Flat_Stretches(stats, levels, Bot_Kind::Greedy);
    return j;
}

namespace {

const char* Colour_Of(Bot_Kind b) {
    switch (b) {
        case Bot_Kind::Expert:
            return "#c0392b";
        case Bot_Kind::Greedy:
            return "#2e8b3a";
        case Bot_Kind::Random:
            return "#999999";
    }
    // Reached only by a value outside the three kinds.
    return "#000000";
}

const char* Dash_Of(Bot_Kind b) {
    return b == Bot_Kind::Random ? "6 4" : "none";
}

}  // namespace

// Draws both charts into one SVG string. Columns go by position in the level list, not by level
// number, so missing levels leave no hole in the chart. SVG paints in document order, so the band
// is written first and the grid and the bots' lines lie over it.
std::string Report_Svg(const std::vector<Level_Stats>& stats, const Difficulty_Curve& curve) {
    const auto levels = Levels_Of(stats);
    const double W = 1000, H = Report_Svg_Height, left = 60, right = 30;
    // Two charts one above the other: pass rates against the band, then level length.
    const double top1 = 60, h1 = 330, top2 = 500, h2 = 220;
    const double pw = W - left - right;
    double maxSeconds = 30;
    for (const auto& s : stats) maxSeconds = std::max(maxSeconds, s.medianSeconds);
    for (int level : levels) maxSeconds = std::max(maxSeconds, curve.seconds(level));
    // A longest time of 130 becomes 160, with grid lines at 0, 40, 80, 120 and 160. The starting
    // value of 30 makes the axis at least 40, so ySeconds has no zero to divide by.
    maxSeconds = std::ceil(maxSeconds / 40) * 40;  // four grid steps of whole tens
    // An empty list still counts as one column, which keeps slot finite. Fifty levels across the
    // 910 units of plot give slots of 18.2, and the first column centres on 69.1.
    const size_t n = std::max<size_t>(levels.size(), 1);
    const double slot = pw / double(n);
    auto x = [&](size_t i) { return left + slot * (double(i) + 0.5); };
    // In SVG y grows downward, hence 1 - r: a rate of 1 lands at 60 and a rate of 0 at 390.
    auto yRate = [&](double r) { return top1 + h1 * (1 - r); };
    auto ySeconds = [&](double sec) { return top2 + h2 * (1 - sec / maxSeconds); };
    const Bot_Kind bots[] = {Bot_Kind::Expert, Bot_Kind::Greedy, Bot_Kind::Random};

    std::ostringstream o;
    o << Svg_Open(W, H, 22, "Stack Isles: pass rate per level against the target band");
    // The band, shaded, and its target line.
    if (!levels.empty()) {
        std::string upper, lower, target;
        for (size_t i = 0; i < levels.size(); ++i) {
            const auto b = curve.band(levels[i]);
            upper += fmt::format("{:.1f},{:.1f} ", x(i), yRate(b.high));
            target += fmt::format("{:.1f},{:.1f} ", x(i), yRate(b.target));
        }
        // The lower edge runs from right to left, so that it goes on where the upper edge ended
        // and the two close into one outline; in the other direction the polygon would cross
        // itself. The decrement sits in the condition because a size_t cannot go below 0.
        for (size_t i = levels.size(); i-- > 0;)
            lower += fmt::format("{:.1f},{:.1f} ", x(i), yRate(curve.band(levels[i]).low));
        o << fmt::format(R"~(<polygon points="{}{}" fill="#f3d9d5" stroke="none"/>)~", upper, lower) << "\n";
        o << fmt::format(
                 R"~(<polyline points="{}" fill="none" stroke="#e6a89e" stroke-width="1" stroke-dasharray="3 3"/>)~",
                 target)
          << "\n";
    }
    for (int k = 0; k <= 4; ++k) {
        const double r = k / 4.0;
        o << fmt::format(R"~(<line x1="{}" x2="{}" y1="{:.1f}" y2="{:.1f}" stroke="#dddddd"/>)~", left,
                         W - right, yRate(r), yRate(r))
          << "\n";
        o << fmt::format(R"~(<text x="{}" y="{:.1f}" text-anchor="end">{}%</text>)~", left - 6, yRate(r) + 4,
                         int(r * 100))
          << "\n";
    }
    for (Bot_Kind b : bots) {
        std::string pts;
        for (size_t i = 0; i < levels.size(); ++i)
            if (auto* s = Find(stats, levels[i], b)) pts += fmt::format("{:.1f},{:.1f} ", x(i), yRate(Rate(*s)));
        // A bot without figures draws nothing here, though the legend still names it. A level it
        // lacks is skipped, and the line joins the neighbours directly.
        if (pts.empty()) continue;
        o << fmt::format(
                 R"~(<polyline points="{}" fill="none" stroke="{}" stroke-width="2" stroke-dasharray="{}"/>)~",
                 pts, Colour_Of(b), Dash_Of(b))
          << "\n";
        for (size_t i = 0; i < levels.size(); ++i)
            if (auto* s = Find(stats, levels[i], b))
                o << fmt::format(
                         R"~(<circle cx="{:.1f}" cy="{:.1f}" r="2.5" fill="{}"><title>level {} {}: {:.0f}% passed</title></circle>)~",
                         x(i), yRate(Rate(*s)), Colour_Of(b), levels[i], toString(b), Rate(*s) * 100)
                  << "\n";
    }
    o << fmt::format(
             R"~(<text x="18" y="{}" transform="rotate(-90 18 {})" text-anchor="middle">pass rate</text>)~",
             top1 + h1 / 2, top1 + h1 / 2)
      << "\n";
    // Legend.
    double lx = left;
    const double ly = top1 - 16;
    // The entries start at 60, 170 and 280, which leaves lx at 390 for the band's swatch.
    for (Bot_Kind b : bots) {
        o << fmt::format(
                 R"~(<line x1="{}" x2="{}" y1="{}" y2="{}" stroke="{}" stroke-width="2.5" stroke-dasharray="{}"/><text x="{}" y="{}">{}</text>)~",
                 lx, lx + 24, ly, ly, Colour_Of(b), Dash_Of(b), lx + 30, ly + 4, toString(b))
          << "\n";
        lx += 110;
    }
    o << fmt::format(
             R"~(<rect x="{}" y="{}" width="16" height="10" fill="#f3d9d5"/><text x="{}" y="{}">target band for the expert</text>)~",
             lx, ly - 5, lx + 22, ly + 4)
      << "\n";

    // Level length.
    o << fmt::format(
             R"~(<text x="{}" y="{}" font-size="16" text-anchor="middle">Level length: median game seconds per play</text>)~",
             W / 2, top2 - 34)
      << "\n";
    for (int k = 0; k <= 4; ++k) {
        const double sec = maxSeconds * k / 4.0;
        o << fmt::format(R"~(<line x1="{}" x2="{}" y1="{:.1f}" y2="{:.1f}" stroke="#dddddd"/>)~", left,
                         W - right, ySeconds(sec), ySeconds(sec))
          << "\n";
        o << fmt::format(R"~(<text x="{}" y="{:.1f}" text-anchor="end">{:.0f} s</text>)~", left - 6,
                         ySeconds(sec) + 4, sec)
          << "\n";
    }
    // The bars show the expert alone and fill 70% of the slot, centred on the column. A rect is
    // placed by its top left corner, so its height is the distance from y down to the chart's
    // floor at 720.
    for (size_t i = 0; i < levels.size(); ++i)
        if (auto* s = Find(stats, levels[i], Bot_Kind::Expert)) {
            const double y = ySeconds(s->medianSeconds);
            o << fmt::format(
                     R"~(<rect x="{:.1f}" y="{:.1f}" width="{:.1f}" height="{:.1f}" fill="#e8b5ad"><title>level {}: the expert's median {:.0f} s</title></rect>)~",
                     x(i) - slot * 0.35, y, slot * 0.7, top2 + h2 - y, levels[i], s->medianSeconds)
              << "\n";
        }
    {
        // The target comes from the curve and so has a point for each level. It is written after
        // the bars, or they would cover it.
        std::string pts;
        for (size_t i = 0; i < levels.size(); ++i)
            pts += fmt::format("{:.1f},{:.1f} ", x(i), ySeconds(curve.seconds(levels[i])));
        if (!pts.empty())
            o << fmt::format(R"~(<polyline points="{}" fill="none" stroke="#333333" stroke-width="1.5" stroke-dasharray="5 3"/>)~",
                             pts)
              << "\n";
    }
    {
        std::string pts;
        for (size_t i = 0; i < levels.size(); ++i)
            if (auto* s = Find(stats, levels[i], Bot_Kind::Greedy))
                pts += fmt::format("{:.1f},{:.1f} ", x(i), ySeconds(s->medianSeconds));
        if (!pts.empty())
            o << fmt::format(R"~(<polyline points="{}" fill="none" stroke="{}" stroke-width="1.5"/>)~", pts,
                             Colour_Of(Bot_Kind::Greedy))
              << "\n";
    }
    const double ly2 = top2 - 14;
    o << fmt::format(
             R"~(<rect x="{}" y="{}" width="16" height="10" fill="#e8b5ad"/><text x="{}" y="{}">expert</text>)~",
             left, ly2 - 5, left + 22, ly2 + 4)
      << "\n";
    o << fmt::format(
             R"~(<line x1="{}" x2="{}" y1="{}" y2="{}" stroke="{}" stroke-width="1.5"/><text x="{}" y="{}">greedy</text>)~",
             left + 90, left + 114, ly2, ly2, Colour_Of(Bot_Kind::Greedy), left + 120, ly2 + 4)
      << "\n";
    o << fmt::format(
             R"~(<line x1="{}" x2="{}" y1="{}" y2="{}" stroke="#333333" stroke-width="1.5" stroke-dasharray="5 3"/><text x="{}" y="{}">target length</text>)~",
             left + 190, left + 214, ly2, ly2, left + 220, ly2 + 4)
      << "\n";
    o << fmt::format(
             R"~(<text x="18" y="{}" transform="rotate(-90 18 {})" text-anchor="middle">seconds</text>)~",
             top2 + h2 / 2, top2 + h2 / 2)
      << "\n";
    // Positions are counted, not level numbers: for levels 1 to 50 the labels are 1, 6, 11 and so
    // on up to 46, then 50, because the last column is labelled in any case.
    const size_t every = levels.size() > 25 ? 5 : 1;
    for (size_t i = 0; i < levels.size(); ++i)
        if (i % every == 0 || i + 1 == levels.size())
            for (double base : {top1 + h1, top2 + h2})
                o << fmt::format(R"~(<text x="{:.1f}" y="{}" text-anchor="middle">{}</text>)~", x(i), base + 16,
                                 levels[i])
                  << "\n";
    o << fmt::format(R"~(<text x="{}" y="{}" text-anchor="middle">level</text>)~", left + pw / 2, H - 30) << "\n";
    o << "</svg>\n";
    return o.str();
}

// Pairs a level with the earliest one that has the same key, both numbered from 1. If levels 4, 14
// and 24 are alike, the result is (4, 14) and (4, 24), without (14, 24).
std::vector<std::pair<int, int>> Identical_Levels(const game::Chip_Level_Data& goals, int layoutCount, int levels) {
    using Key = std::tuple<int, int, bool, std::vector<std::pair<std::vector<int>, int>>>;
    std::map<Key, int> seen;
    std::vector<std::pair<int, int>> out;
    // The layout is picked by a remainder of layoutCount, which needs at least one.
    if (layoutCount < 1) return out;
    for (int i = 0; i < levels; ++i) {
        const auto& level = goals.Level(i);
        const int interval = PP::LevelsIntervalForNewChip.Default;
        // One more colour joins after each interval, up to Chip_Color_Count. If levels started
        // with 4 colours and the interval were 10, index 25 would have 6, the cap permitting. An
        // interval of 0 adds none.
        const int colours = std::min(game::Chip_Color_Count,
                                     PP::SpawnMode_Level_StartingChips.Default + (interval ? i / interval : 0));
        std::vector<std::pair<std::vector<int>, int>> jars;
        for (size_t j = 0; j < level.Jar.size(); ++j) {
            std::vector<int> c;
            for (auto colour : level.Jar[j].Chip_Color) c.push_back(toInt(colour));
            // Sorted, so that jars listing the same colours in another order compare equal. The
            // order of the jars themselves still counts.
            std::sort(c.begin(), c.end());
            // With every colour counting, a jar's colours only count how many times a run counts.
            if (level.Use_All_Chips) c.assign(c.size(), 0);
            jars.emplace_back(std::move(c), j < level.Chip_Score.size() ? level.Chip_Score[j] : 0);
        }
        const Key key{i % layoutCount, colours, level.Use_All_Chips, std::move(jars)};
        // emplace leaves an existing entry alone, so the map keeps the first level with this key.
        auto [it, fresh] = seen.emplace(key, i + 1);
        if (!fresh) out.emplace_back(it->second, i + 1);
    }
    return out;
}

namespace {

// One play to make. Its index in the list identifies it in the worker files, which works because
// fork hands each worker a copy of the same list.
struct Entry {
    int level;
    Bot_Kind bot;
    int run;
};

bool Write_Text(const fs::path& p, const std::string& text) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << text;
    return bool(f);
}

}  // namespace

// Returns one Level_Stats per level and bot. An empty range, no bots or no runs give an empty
// list. A failed fork, a failed worker or a play that did not arrive throws, so figures from part
// of the plays are not passed off as the whole.
std::vector<Level_Stats> Play_Levels(std::shared_ptr<const Board_Content> content, int from, int to,
                                     const std::vector<Bot_Kind>& bots, int runs, uint64_t seed, int jobs) {
    std::vector<Entry> entries;
    for (int level = from; level <= to; ++level)
        for (Bot_Kind b : bots)
            for (int run = 0; run < runs; ++run) entries.push_back({level, b, run});
    if (entries.empty()) return {};

    // Worker processes, not threads: the game's managers are process-wide singletons. Each
    // writes its plays into a file of its own.
    jobs = std::max(1, std::min(jobs, int(entries.size())));
    std::error_code ec;
    std::string folder = (fs::temp_directory_path(ec) / "stackisles-plays-XXXXXX").string();
    // mkdtemp writes the name it made over the X's, hence data(). A folder of its own keeps two
    // reports running at once from mixing their worker files.
    if (ec || !mkdtemp(folder.data())) throw std::runtime_error("cannot make a folder for the workers");
    std::vector<pid_t> pids;
    std::vector<fs::path> parts;
    for (int w = 0; w < jobs; ++w) {
        parts.push_back(fs::path(folder) / fmt::format("worker-{}.txt", w));
        // fork copies stdio's unwritten buffers; emptied first, they cannot come out of both
        // processes.
        std::fflush(nullptr);
        pid_t pid = fork();
        // This leaves pids shorter than jobs, which fails the run below, once the workers already
        // started have been waited for.
        if (pid < 0) break;
        if (pid == 0) {
            std::ofstream f(parts.back(), std::ios::trunc);
            // The plays are dealt out in turn: with 3 jobs, worker 0 takes 0, 3, 6 and worker 1
            // takes 1, 4, 7. The runs of a slow level are thus spread over the workers instead of
            // falling to one.
            for (size_t i = size_t(w); i < entries.size(); i += size_t(jobs)) {
                const Entry& e = entries[i];
                Bot_Result r = Play_Fresh(content, e.level, e.bot, Report_Seed(seed, e.level, e.run));
                // The reading loop below takes the fields in this same order, so the two have to
                // change together.
                f << i << ' ' << r.passed << ' ' << r.ended << ' ' << r.moves << ' ' << r.seconds << ' '
                  << r.score << ' ' << r.target << '\n';
            }
            // _exit runs no destructors and no exit handlers, which belong to the parent, so the
            // file must be flushed by hand. The status tells the parent whether the writes went
            // through.
            f.flush();
            _exit(f ? 0 : 1);
        }
        pids.push_back(pid);
    }
    bool workersOk = pids.size() == size_t(jobs);
    for (pid_t pid : pids) {
        int status = 0;
        // The wait comes before the test, so one failed worker does not end the loop over the
        // others.
        waitpid(pid, &status, 0);
        workersOk = workersOk && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    std::vector<Bot_Result> results(entries.size());
    // Marks the plays that arrived: without it, a result left at its defaults would pass for a
    // played one.
    std::vector<bool> got(entries.size(), false);
    for (const auto& p : parts) {
        std::ifstream f(p);
        size_t i;
        Bot_Result r;
        while (f >> i >> r.passed >> r.ended >> r.moves >> r.seconds >> r.score >> r.target)
            if (i < results.size()) results[i] = r, got[i] = true;
    }
    // Done before the check, so that the folder is also cleared away when the check throws.
    fs::remove_all(folder, ec);
    if (!workersOk || std::find(got.begin(), got.end(), false) != got.end())
        throw std::runtime_error("a worker failed");
    // Level and bot are taken from the entries, as neither travels in the worker files. The map
    // sorts by level and then by bot, so the order of the statistics does not depend on jobs.
    std::map<std::pair<int, int>, std::vector<Bot_Result>> grouped;
    for (size_t i = 0; i < entries.size(); ++i)
        grouped[{entries[i].level, int(entries[i].bot)}].push_back(results[i]);
    std::vector<Level_Stats> stats;
    for (auto& [key, list] : grouped) stats.push_back(Summarise(key.first, Bot_Kind(key.second), list));
    return stats;
}

// Runs the report and returns the exit status: 2 when a folder cannot be used or the report cannot
// be written, 1 when the content does not load or the plays fail, 0 otherwise. Findings such as an
// unwinnable level are printed and leave the status at 0.
int Run_Report(const Options& o) {
    std::error_code ec;
    // Made before the plays, so that a bad output path shows up before the time is spent.
    fs::create_directories(o.reportOut, ec);
    if (ec || !fs::is_directory(o.reportOut)) {
        std::fprintf(stderr, "stackisles: --out: cannot make the folder '%s'\n", o.reportOut.c_str());
        return 2;
    }
    if (!o.contentDir.empty() && !fs::is_directory(o.contentDir)) {
        std::fprintf(stderr, "stackisles: --content: '%s' is not a folder\n", o.contentDir.c_str());
        return 2;
    }
    std::shared_ptr<const Board_Content> content;
    Difficulty_Curve curve;
    try {
        const auto files = pf::Content::standard(o.contentDir);
        // Loaded once, ahead of the forks, so the workers inherit the content in memory instead of
        // reading it again.
        content = std::make_shared<const Board_Content>(Board_Content::Load(files));
        const auto file = files.readJson("levels/curve.json");
        curve = Difficulty_Curve::Parse(file.json, file.name);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "stackisles: %s\n", e.what());
        return 1;
    }
    std::vector<Level_Stats> stats;
    try {
        stats = Play_Levels(content, o.reportFrom, o.reportTo,
                            {Bot_Kind::Expert, Bot_Kind::Greedy, Bot_Kind::Random}, o.reportRuns, o.reportSeed,
                            o.reportJobs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "stackisles: report: %s; no report written\n", e.what());
        return 1;
    }
    // The 3 is the number of bots passed to Play_Levels and has to follow that list. Levels 1 to
    // 50 with 20 runs make 3000 plays.
    const size_t plays = size_t(o.reportTo - o.reportFrom + 1) * 3 * size_t(o.reportRuns);
    auto json = Report_Json(stats, o, curve);
    json["identicalLevels"] = nlohmann::ordered_json::array();
    if (content->Chip_Level_Data)
        for (auto [a, b] : Identical_Levels(*content->Chip_Level_Data, int(content->Layouts.size()), o.reportTo))
            json["identicalLevels"].push_back({a, b});
    // The economy rides along: the balls these levels pay against the house prices, and the
    // coins of a player playing from level 1 as the expert does against the power-up prices.
    const Economy_Pace pace = Pace_Of(*content->Chip_Level_Data, *content->Islands, o.reportTo);
    for (auto& row : json["results"]) {
        const int level = row["level"].get<int>();
        auto to = nlohmann::ordered_json::array();
        // pace.levels counts from 0, the rows from 1. A level the pace does not cover gets an
        // empty list.
        if (level >= 1 && size_t(level) <= pace.levels.size())
            for (int n : pace.levels[size_t(level) - 1].ballsTo) to.push_back(pace.islandNames[size_t(n)]);
        row["ballsTo"] = to;
    }
    std::vector<Level_Time> times;
    // Coins add up from level 1, even when the report starts later: in a report on levels 11 to
    // 50, levels 1 to 10 borrow the figures of level 11.
    for (int level = 1; level <= o.reportTo; ++level) {
        const Level_Stats* s = Find(stats, level, Bot_Kind::Expert);
        // Levels before the report's first are taken as its first plays.
        if (!s) s = Find(stats, o.reportFrom, Bot_Kind::Expert);
        if (s) times.push_back({level, s->medianSeconds, Rate(*s)});
    }
    // Rewards and prices are read from the game's own constants, so a change to one of them
    // reaches the report without an edit here.
    const Coin_Rules rules{UI_Manager::Level_Coins,
                           UI_Manager::Level_Coins_Doubled,
                           Tree_Apples,
                           double(PP::DefaultTreeHarvestTimeInMinutes.Default),
                           {{"renew", PowerUpManager::Default_RenewStackPrice},
                            {"hammer", PowerUpManager::Default_HammerPrice},
                            {"hand", PowerUpManager::Default_HandPrice}}};
    const Coin_Pace coins = Coins_Of(pace, times, rules);
    json["economy"] = Pace_Json(pace);
    // The assignment above replaces the whole "economy" value, so the coins have to be added after
    // it.
    json["economy"]["coins"] = Coins_Json(coins);
    // Each chart comes with the height it was drawn to, and 1000 is the width Report_Svg uses; a
    // new size has to change in both places.
    const std::string svg = Stack_Svgs({{Report_Svg(stats, curve), Report_Svg_Height},
                                        {Pace_Svg(pace), Pace_Svg_Height},
                                        {Coins_Svg(coins), Coins_Svg_Height}},
                                       1000);
    if (!Write_Text(fs::path(o.reportOut) / "report.json", json.dump(2) + "\n") ||
        !Write_Text(fs::path(o.reportOut) / "report.svg", svg)) {        std::fprintf(stderr, "stackisles: --out: cannot write the report in '%s'\n", o.reportOut.c_str());
        return 2;
    }
    std::printf("report: %zu plays, written to %s/report.json and report.svg\n", plays,
                o.reportOut.c_str());
    // Lists with nothing in them are not printed, so the console shows just the findings;
    // report.json holds the empty ones as well.
    for (const char* key : {"unwinnableForExpert", "flatForExpert", "outsideBand", "aboveBandForGreedy",
                            "aboveBandForRandom", "identicalLevels"})
        if (!json[key].empty()) std::printf("%s: %s\n", key, json[key].dump().c_str());
    if (!json["unwinnableForGreedy"].empty())
        std::printf("unwinnable for the greedy bot: %s\n", json["unwinnableForGreedy"].dump().c_str());
    if (!json["flatForGreedy"].empty())
        std::printf("flat for the greedy bot: %s\n", json["flatForGreedy"].dump().c_str());
    std::printf("%s%s", Pace_Summary(pace).c_str(), Coins_Summary(coins).c_str());
    return 0;
}

}  // namespace game
