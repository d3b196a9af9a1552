/*
 * Works out two timelines for a player who passes level after level and renders each as JSON, a
 * short text and an SVG chart. Pace_Of lays the house prices end to end on one running ball total
 * and walks the levels along it. Coins_Of needs that result first: it takes each house's finishing
 * level from it, adds play time, and counts coins from passes and harvests. The renderers read
 * these results without changing them, and both charts share the opening and axis helpers. Levels
 * count from 1, so 0 can mean "not reached"; island and house indexes count from 0.
 */
#include "app/Economy_Pace.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/Chip_Level_Data.h"
#include "meta/Island_Content.h"

namespace game {

namespace {

// A chart's axis titles: the x title centred at (x, xTitleY), the y title turned up along the
// left edge, centred at height y.
std::string Axis_Titles(double x, double xTitleY, const std::string& xTitle, double y, const std::string& yTitle) {
    // The y title turns about its own anchor point (18, y), so it stays centred at that height;
    // turning it about the origin would swing it away from the edge.
    return fmt::format(R"~(<text x="{}" y="{}" text-anchor="middle">{}</text>)~", x, xTitleY, xTitle) + "\n" +
           fmt::format(R"~(<text x="18" y="{}" transform="rotate(-90 18 {})" text-anchor="middle">{}</text>)~", y,
                       y, yTitle) +
           "\n";
}

}  // namespace

// Balls carry over from house to house and from island to island, so one running total decides
// everything: a house is finished at the first level whose total reaches the sum of all prices up
// to and including its own.
Economy_Pace Pace_Of(const Chip_Level_Data& goals, const Island_Content& islands, int lastLevel, int limit) {
    Economy_Pace pace;
    struct Step {
        int island, house;
        int64_t reachedAt;  // total balls that finish this house
    };
    // Every house in building order, with running sums across all islands: prices 30 and 40 on the
    // first island and 50 on the second give reachedAt 30, 70 and 120.
    std::vector<Step> steps;
    int64_t sum = 0;
    for (size_t n = 0; n < islands.Islands.size(); ++n) {
        pace.islandNames.push_back(islands.Islands[n].Island_Name);
        int64_t island = 0;
        for (size_t h = 0; h < islands.Islands[n].Houses_Price.size(); ++h) {
            island += islands.Islands[n].Houses_Price[h];
            sum += islands.Islands[n].Houses_Price[h];
            steps.push_back({int(n), int(h), sum});
        }
        pace.islandTotals.push_back(island);
    }
    // Both lists start at 0, "not finished", and hold a level only where the loop below gets that
    // far before `limit`.
    pace.islandFinishedAfter.assign(islands.Islands.size(), 0);
    pace.houseFinishedAfter.assign(steps.size(), 0);
    // Each island takes the balls from `ends[n - 1]` (exclusive) to `ends[n]`.
    std::vector<int64_t> ends;
    // Running sums of the island totals: 100 and 150 become ends 100 and 250.
    for (int64_t t : pace.islandTotals) ends.push_back((ends.empty() ? 0 : ends.back()) + t);
    size_t next = 0;  // the first house not yet finished
    int64_t total = 0;
    for (int level = 1; level <= limit; ++level) {
        // Ends the rows only when both conditions hold. With lastLevel 20, a last house finished
        // at level 35 gives 35 rows, and one finished at level 12 still gives 20. The loop's
        // `limit` caps either case.
        if (level > lastLevel && next >= steps.size()) break;
        Economy_Pace::Level row;
        row.level = level;
        row.balls = goals.Level(level - 1).Total_Score();
        const int64_t before = total;
        total += row.balls;
        row.totalBalls = total;
        // The level pays the balls after `before` up to `total`, and an island is listed when that
        // stretch overlaps its own. With ends 100 and 250, going from 80 to 120 lists both
        // islands, while going from 100 to 120 lists just the second, since the first was already
        // full at 100.
        for (size_t n = 0; n < ends.size(); ++n)
            if (total > (n ? ends[n - 1] : 0) && before < ends[n]) row.ballsTo.push_back(int(n));
        // A loop, not a test, because one level can finish several houses: with reachedAt 30 and
        // 70, a total of 75 reached from 20 finishes both. Reaching a price exactly counts as
        // finished.
        while (next < steps.size() && steps[next].reachedAt <= total) {
            const Step& s = steps[next];
            row.finished.push_back(
                fmt::format("{} house {}", pace.islandNames[size_t(s.island)], s.house + 1));
            // The island is finished with its last house, which is the one followed by another
            // island's house or by none.
            if (next + 1 == steps.size() || steps[next + 1].island != s.island)
                pace.islandFinishedAfter[size_t(s.island)] = level;
            pace.houseFinishedAfter[next] = level;
            ++next;
        }
        // Read after the loop has moved `next` on, so the row names the house that the following
        // level pays into; with none left, both indexes keep their -1.
        if (next < steps.size()) {
            row.island = steps[next].island;
            row.house = steps[next].house;
        }
        pace.levels.push_back(std::move(row));
    }
    return pace;
}

// Levels that are 0 in the structure become null, so a reader can't take them for a real level.
nlohmann::ordered_json Pace_Json(const Economy_Pace& pace) {
    using json = nlohmann::ordered_json;
    json islands = json::array();
    for (size_t n = 0; n < pace.islandNames.size(); ++n)
        islands.push_back(
            {{"island", pace.islandNames[n]},
             {"balls", pace.islandTotals[n]},
             {"finishedAfterLevel",
              pace.islandFinishedAfter[n] ? json(pace.islandFinishedAfter[n]) : json(nullptr)}});
    json levels = json::array();
    for (const auto& l : pace.levels) {
        // Islands are written by name here, while "building" below holds the zero-based indexes;
        // the texts in "finished" count houses from 1.
        json to = json::array();
        for (int n : l.ballsTo) to.push_back(pace.islandNames[size_t(n)]);
        levels.push_back(
            {{"level", l.level},
             {"balls", l.balls},
             {"totalBalls", l.totalBalls},
             {"ballsTo", to},
             {"building", l.island < 0 ? json(nullptr) : json({{"island", l.island}, {"house", l.house}})},
             {"finished", l.finished}});
    }
    return {{"islands", islands}, {"levels", levels}};
}

std::string Pace_Summary(const Economy_Pace& pace) {
    std::string out;
    int previous = 0;
    for (size_t n = 0; n < pace.islandNames.size(); ++n) {
        const int at = pace.islandFinishedAfter[n];
        if (at)
            out += fmt::format("island {} ({}, {} balls): built after level {} ({} levels)\n", n + 1,
                               pace.islandNames[n], pace.islandTotals[n], at, at - previous);
        else
            out += fmt::format("island {} ({}, {} balls): not built within {} levels\n", n + 1,
                               pace.islandNames[n], pace.islandTotals[n], pace.levels.size());
        // Only a built island moves the mark, so the bracketed count is the levels since the
        // island before it was finished: finishing at 12 and then at 30 prints 12 and 18 levels.
        if (at) previous = at;
    }
    return out;
}

std::string Pace_Svg(const Economy_Pace& pace) {
    const double W = 1000, H = Pace_Svg_Height, left = 70, right = 150, top = 50, bottom = 80;
    const double pw = W - left - right, ph = H - top - bottom;
    // Starting from 10 keeps the scale's divisor above zero when there are no prices and no
    // levels, and leaves a little room above the last island's band.
    int64_t maxBalls = 10;
    for (auto t : pace.islandTotals) maxBalls += t;
    if (!pace.levels.empty()) maxBalls = std::max(maxBalls, pace.levels.back().totalBalls);
    // At least 1, since the x scale and the strip's slot width divide by it.
    const size_t n = std::max<size_t>(pace.levels.size(), 1);
    // Each level gets an equal slot and is drawn at the slot's middle. The plot is 780 wide, so
    // ten levels have slots of 78 and level 1 sits at 70 + 39 = 109. This counts on levels being
    // numbered from 1 without gaps.
    auto x = [&](double level) { return left + pw * (level - 0.5) / double(n); };
    // SVG's y grows downwards, hence the 1 - share: 0 balls lie at 380, the foot of the plot, and
    // maxBalls at 50, its top.
    auto y = [&](double balls) { return top + ph * (1 - balls / double(maxBalls)); };

    std::ostringstream o;
    o << Svg_Open(W, H, 24, "Island pace: balls paid by passing every level against the house prices");
    // Each island's price band: the balls from its first house to its last.
    int64_t from = 0;
    const char* bands[] = {"#fdf1d6", "#e3f1e0"};
    for (size_t i = 0; i < pace.islandTotals.size(); ++i) {
        const int64_t to = from + pace.islandTotals[i];
        // The rectangle starts at the band's upper edge, which belongs to the larger sum `to`; its
        // height is the lower edge minus the upper, so it comes out positive.
        o << fmt::format(R"~(<rect x="{}" y="{:.1f}" width="{}" height="{:.1f}" fill="{}"/>)~", left,
                         y(double(to)), pw, y(double(from)) - y(double(to)), bands[i % 2])
          << "\n";
        o << fmt::format(R"~(<line x1="{}" x2="{}" y1="{:.1f}" y2="{:.1f}" stroke="#c9a55a"/>)~", left,
                         left + pw, y(double(to)), y(double(to)))
          << "\n";
        const int at = pace.islandFinishedAfter[i];
        o << fmt::format(R"~(<text x="{}" y="{:.1f}">{} {}{}</text>)~", left + pw + 6, y(double(to)) + 4, i + 1,
                         pace.islandNames[i], at ? fmt::format(" (level {})", at) : std::string(" (later)"))
          << "\n";
        // The next band starts where this one ends, which keeps the bands stacked in the same
        // order as the prices in Pace_Of.
        from = to;
    }
    std::string pts;
    for (const auto& l : pace.levels)
        pts += fmt::format("{:.1f},{:.1f} ", x(l.level), y(double(l.totalBalls)));
    o << fmt::format(R"~(<polyline points="{}" fill="none" stroke="#2e6fb5" stroke-width="2.5"/>)~", pts)
      << "\n";
    for (const auto& l : pace.levels)
        if (!l.finished.empty())
            o << fmt::format(
                     R"~(<circle cx="{:.1f}" cy="{:.1f}" r="3.5" fill="#2e6fb5"><title>level {}: {} balls in all; finished {}</title></circle>)~",
                     x(l.level), y(double(l.totalBalls)), l.level, l.totalBalls, fmt::join(l.finished, ", "))
              << "\n";
    // Under the chart, the island each level's balls go into (the first, when they finish one).
    const double strip = H - bottom + 6, slot = pw / double(n);
    // Neighbouring levels that pay into the same island are drawn as one block: `a` is the first
    // of a run and `b` the one past its end. A level that pays into no island counts as -1, so it
    // breaks a run and leaves a gap in the strip.
    for (size_t a = 0; a < pace.levels.size();) {
        const int island = pace.levels[a].ballsTo.empty() ? -1 : pace.levels[a].ballsTo.front();
        size_t b = a + 1;
        while (b < pace.levels.size() && (pace.levels[b].ballsTo.empty() ? -1 : pace.levels[b].ballsTo.front()) == island)
            ++b;
        if (island >= 0) {
            // x() gives the middle of a slot, so half a slot is taken off to reach its left edge.
            // A run over levels 3 to 5 has a = 2 and b = 5 and is three slots wide.
            const double x0 = x(pace.levels[a].level) - slot / 2, w = slot * double(b - a);
            o << fmt::format(
                     R"~(<rect x="{:.1f}" y="{}" width="{:.1f}" height="20" fill="{}" stroke="#ffffff"><title>levels {} to {}: balls to {}</title></rect>)~",
                     x0, strip, w, island % 2 ? "#b9d8a8" : "#f1d48f", pace.levels[a].level, pace.levels[b - 1].level,
                     pace.islandNames[size_t(island)])
              << "\n";
            o << fmt::format(R"~(<text x="{:.1f}" y="{}" text-anchor="middle">{}</text>)~", x0 + w / 2, strip + 14,
                             island + 1)
              << "\n";
        }
        a = b;
    }
    o << fmt::format(R"~(<text x="{}" y="{}" text-anchor="end">island</text>)~", left - 6, strip + 14) << "\n";
    // With more than 25 levels the numbers would crowd, so only level 1 and every tenth are
    // written.
    const size_t every = pace.levels.size() > 25 ? 10 : 1;
    for (const auto& l : pace.levels)
        if (size_t(l.level) % every == 0 || l.level == 1)
            o << fmt::format(R"~(<text x="{:.1f}" y="{}" text-anchor="middle">{}</text>)~", x(l.level),
                             strip + 40, l.level)
              << "\n";
    for (int k = 0; k <= 4; ++k) {
        const double b = double(maxBalls) * k / 4.0;
        o << fmt::format(R"~(<text x="{}" y="{:.1f}" text-anchor="end">{:.0f}</text>)~", left - 6, y(b) + 4,
                         b)
          << "\n";
    }
    o << Axis_Titles(left + pw / 2, H - 12, "level passed", top + ph / 2, "balls paid in all") << "</svg>\n";
    return o.str();
}

// The offset is put into each picture's own opening tag, so that tag must not have a y already;
// Svg_Open writes none. The heights come from the caller and are not read from the pictures: 460
// and 420 put the second at y = 460 in a picture 880 high.
std::string Stack_Svgs(const std::vector<std::pair<std::string, double>>& pictures, double width) {
    // Each picture placed as a nested <svg> at its offset.
    std::string body;
    double h = 0;
    for (const auto& [svg, height] : pictures) {
        const auto open = svg.find("<svg ");
        // Skips the five characters of "<svg " and writes them again with the y added; text before
        // the tag is kept. A picture without the tag goes in unchanged, at no offset, yet its
        // height still counts.
        body += open == std::string::npos
                    ? svg
                    : svg.substr(0, open) + fmt::format("<svg y=\"{}\" ", h) + svg.substr(open + 5);
        h += height;
    }
    return fmt::format(
               R"~(<svg xmlns="http://www.w3.org/2000/svg" width="{}" height="{}" viewBox="0 0 {} {}">)~",
               width, h, width, h) +
           "\n" + body + "</svg>\n";
}

// The svg element is left open: the caller adds its shapes and must close it with </svg>. The
// white ground comes first because later shapes are painted over earlier ones.
std::string Svg_Open(double width, double height, double titleY, const std::string& title) {
    return fmt::format(
        R"~(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}" viewBox="0 0 {0} {1}" font-family="sans-serif" font-size="12">)~"
        "\n"
        R"~(<rect width="{0}" height="{1}" fill="#ffffff"/>)~"
        "\n"
        R"~(<text x="{2}" y="{3}" font-size="16" text-anchor="middle">{4}</text>)~"
        "\n",
        width, height, width / 2, titleY, title);
}

// Walks `times` in the order given, adding one pass for each entry, so the entries should run in
// rising level order. `passes` and `doubled` are two alternative incomes kept side by side, not
// parts of one sum; the harvests are the same for both.
Coin_Pace Coins_Of(const Economy_Pace& pace, const std::vector<Level_Time>& times, const Coin_Rules& rules) {
    Coin_Pace out;
    out.rules = rules;
    double minutes = 0;
    int64_t passes = 0, doubled = 0, harvests = 0;
    std::vector<double> ripeAt;  // per growing tree: when it is ripe next
    size_t house = 0;             // houses already growing a tree
    for (const Level_Time& t : times) {
        // A failed play is played again: 1 / pass rate plays a pass (at most ten).
        const double plays = 1.0 / std::max(0.1, std::min(1.0, t.passRate));
        // A play of 90 seconds with a pass rate of 0.5 counts as two plays, 3 minutes. A pass rate
        // of 0 is raised to 0.1 and gives ten plays instead of a division by zero.
        minutes += std::max(0.0, t.seconds) * plays / 60.0;
        passes += rules.passCoins;
        doubled += rules.doubledCoins;
        // On the island screen after the pass: ripe trees are harvested (timed anew from now),
        // then the balls finish houses, whose trees start ripening.
        for (double& at : ripeAt)
            if (at <= minutes + 1e-9) {
                // A tree pays once a visit however long it has been ripe, and its next time runs
                // from the visit. With 60 minutes to ripen, a tree ripe at 70 and harvested at 95
                // is ripe again at 155, not at 130. The tiny tolerance above keeps rounding in the
                // summed minutes from delaying a harvest by a level.
                harvests += rules.treeApples;
                at = minutes + rules.harvestMinutes;
            }
        // Houses stand in building order, so the scan can stop at the first one that is unfinished
        // (0) or finished by a later level. If `times` starts at a later level, the houses built
        // before it all get their trees at the first entry.
        while (house < pace.houseFinishedAfter.size() && pace.houseFinishedAfter[house] != 0 &&
               pace.houseFinishedAfter[house] <= t.level) {
            ripeAt.push_back(minutes + rules.harvestMinutes);
            ++house;
        }
        // The tree count already includes trees planted at this level, though their first harvest
        // can come no sooner than a later entry.
        out.levels.push_back({t.level, minutes, passes, doubled, harvests, int(ripeAt.size())});
    }
    for (const auto& price : rules.prices) {
        Coin_Pace::Afford a{price.name, price.coins};
        // Gives the first level whose running sum reaches the price, where an equal sum is enough:
        // 5 coins a pass reach a price of 50 at the tenth pass. The caller's small function picks
        // which sums are compared.
        auto first = [&](auto coins) {
            for (const auto& l : out.levels)
                if (coins(l) >= price.coins) return l.level;
            return 0;
        };
        a.byPasses = first([](const Coin_Pace::Level& l) { return l.passes; });
        a.byDoubled = first([](const Coin_Pace::Level& l) { return l.doubled; });
        a.byPassesAndHarvests = first([](const Coin_Pace::Level& l) { return l.passes + l.harvests; });
        a.byDoubledAndHarvests = first([](const Coin_Pace::Level& l) { return l.doubled + l.harvests; });
        out.affordable.push_back(a);
    }
    return out;
}

nlohmann::ordered_json Coins_Json(const Coin_Pace& coins) {
    using json = nlohmann::ordered_json;
    // Turns the 0 of a price that is never reached into null, as Pace_Json does for islands.
    auto level = [](int l) { return l ? json(l) : json(nullptr); };
    json prices = json::array();
    for (const auto& a : coins.affordable)
        prices.push_back({{"powerUp", a.name},
                          {"price", a.price},
                          {"firstLevel",
                           {{"passes", level(a.byPasses)},
                            {"doubled", level(a.byDoubled)},
                            {"passesAndHarvests", level(a.byPassesAndHarvests)},
                            {"doubledAndHarvests", level(a.byDoubledAndHarvests)}}}});
    // Minutes are rounded to one decimal by scaling: 12.34 becomes 123.4, then 123, then 12.3.
    json levels = json::array();
    for (const auto& l : coins.levels)
        levels.push_back({{"level", l.level},
                          {"minutes", std::round(l.minutes * 10) / 10},
                          {"passes", l.passes},
                          {"doubled", l.doubled},
                          {"harvests", l.harvests},
                          {"trees", l.trees}});
    return {{"passCoins", coins.rules.passCoins},
            {"doubledCoins", coins.rules.doubledCoins},
            {"treeApples", coins.rules.treeApples},
            {"harvestMinutes", coins.rules.harvestMinutes},
            {"prices", prices},
            {"levels", levels}};
}

std::string Coins_Summary(const Coin_Pace& coins) {
    std::string out;
    // The quarter lines below read a level by index, so there must be at least one.
    if (coins.levels.empty()) return out;
    auto line = [&](const Coin_Pace::Level& l) {
        out += fmt::format("coins by level {} ({:.0f} min of play): {} from passes ({} doubled) + {} from {} trees\n",
                           l.level, l.minutes, l.passes, l.doubled, l.harvests, l.trees);
    };
    // Half an hour in, then every quarter of the levels.
    for (const auto& l : coins.levels)
        if (l.minutes >= 30) {
            line(l);
            break;
        }
    const size_t n = coins.levels.size();
    // Ten levels give the rows 2, 5, 7 and 10. The lower bound of 1 keeps the index from wrapping
    // below zero when there are fewer than four levels; two levels print the first row three times
    // and then the second.
    for (size_t q = 1; q <= 4; ++q) line(coins.levels[std::max<size_t>(1, n * q / 4) - 1]);
    auto at = [](int l) { return l ? fmt::format("level {}", l) : std::string("never"); };
    for (const auto& a : coins.affordable)
        out += fmt::format("{} ({} coins) first affordable: {} by passes, {} doubled, {} with harvests, {} doubled with harvests\n",
                           a.name, a.price, at(a.byPasses), at(a.byDoubled), at(a.byPassesAndHarvests),
                           at(a.byDoubledAndHarvests));
    return out;
}

std::string Coins_Svg(const Coin_Pace& coins) {
    const double W = 1000, H = Coins_Svg_Height, left = 70, right = 150, top = 50, bottom = 50;
    const double pw = W - left - right, ph = H - top - bottom;
    // Starting at 100 keeps `most` well above the scale's low end of 5, so the logarithmic span
    // can't be zero even with no levels.
    int64_t most = 100;
    // Takes the larger income plus the harvests, so all three curves fit under the top of the
    // plot.
    for (const auto& l : coins.levels) most = std::max(most, std::max(l.passes, l.doubled) + l.harvests);
    const size_t n = std::max<size_t>(coins.levels.size(), 1);
    auto x = [&](double level) { return left + pw * (level - 0.5) / double(n); };
    // A log scale from 5 coins up, so the prices (tens of coins) stand apart below the sums
    // (hundreds); fewer coins sit on the axis.
    const double low = 5, span = std::log(double(most) / low);
    // Equal ratios take equal heights: with `most` at 500 the span is ln 100, so 50 coins, ten
    // times the low end, lie halfway up at y = 210. Raising c to `low` first also keeps the
    // logarithm away from zero coins.
    auto y = [&](double c) { return top + ph * (1 - std::log(std::max(c, low) / low) / span); };

    std::ostringstream o;
    o << Svg_Open(W, H, 24, "Coins saved by passing every level (nothing spent) against the power-up prices");
    for (double c : {5.0, 10.0, 20.0, 50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0}) {
        // The values rise, so the first one above the scale ends the grid.
        if (c > double(most)) break;
        o << fmt::format(R"~(<line x1="{}" x2="{}" y1="{:.1f}" y2="{:.1f}" stroke="#eeeeee"/>)~", left,
                         left + pw, y(c), y(c))
          << "\n";
        o << fmt::format(R"~(<text x="{}" y="{:.1f}" text-anchor="end">{:.0f}</text>)~", left - 6, y(c) + 4, c)
          << "\n";
    }
    // The prices, with the level each first comes within reach by passes alone.
    for (const auto& a : coins.affordable) {
        o << fmt::format(
                 R"~(<line x1="{}" x2="{}" y1="{:.1f}" y2="{:.1f}" stroke="#b8860b" stroke-dasharray="4 3"/>)~",
                 left, left + pw, y(a.price), y(a.price))
          << "\n";
        o << fmt::format(R"~(<text x="{}" y="{:.1f}">{} {}</text>)~", left + pw + 6, y(a.price) + 4, a.name,
                         a.price)
          << "\n";
    }
    // The lambdas below capture nothing, which is what lets them be stored as plain function
    // pointers; one that captured a variable would not fit this field.
    struct Series {
        const char* name;
        const char* colour;
        int64_t (*coins)(const Coin_Pace::Level&);
    };
    const Series series[] = {
        {"passes", "#2e6fb5", [](const Coin_Pace::Level& l) { return l.passes; }},
        {"passes + harvests", "#2e8b3a", [](const Coin_Pace::Level& l) { return l.passes + l.harvests; }},
        {"doubled + harvests", "#c0392b", [](const Coin_Pace::Level& l) { return l.doubled + l.harvests; }},
    };
    // The legend's pen: each curve's sample line and name take a fixed 180 units along the row
    // above the plot.
    double lx = left;
    for (const auto& s : series) {
        std::string pts;
        for (const auto& l : coins.levels) pts += fmt::format("{:.1f},{:.1f} ", x(l.level), y(double(s.coins(l))));
        o << fmt::format(R"~(<polyline points="{}" fill="none" stroke="{}" stroke-width="2"/>)~", pts, s.colour)
          << "\n";
        o << fmt::format(
                 R"~(<line x1="{}" x2="{}" y1="{}" y2="{}" stroke="{}" stroke-width="2.5"/><text x="{}" y="{}">{}</text>)~",
                 lx, lx + 24, top - 12, top - 12, s.colour, lx + 30, top - 8, s.name)
          << "\n";
        lx += 180;
    }
    const size_t every = coins.levels.size() > 25 ? 10 : 1;
    for (const auto& l : coins.levels)
        if (size_t(l.level) % every == 0 || l.level == 1)
            o << fmt::format(R"~(<text x="{:.1f}" y="{}" text-anchor="middle">{}<title>{:.0f} min of play</title></text>)~",
                             x(l.level), H - bottom + 18, l.level, l.minutes)
              << "\n";
    o << Axis_Titles(left + pw / 2, H - 14, "level passed (retrying each until passed)", top + ph / 2, "coins in all (log scale)")
      << "</svg>\n";
    return o.str();
}

}  // namespace game
