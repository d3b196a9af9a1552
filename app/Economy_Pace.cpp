/*
 * Works out how fast passing levels pays for the islands' houses, and turns the answer into JSON,
 * text or a chart. Pace_Of does the calculation: it lines the houses up by running price and
 * spends the levels' balls along that line. Pace_Json, Pace_Summary and Pace_Svg then read the
 * finished Economy_Pace without changing it, and rely on its per-island vectors having equal
 * length. Svg_Open and Stack_Svgs are plain string helpers for building a chart and for placing
 * one picture above another.
 */
#include "app/Economy_Pace.h"

#include <fmt/format.h>

#include <algorithm>
#include <sstream>

#include "core/Chip_Level_Data.h"
#include "meta/Island_Content.h"

namespace game {

// Two running totals are compared: prices summed over the houses in order, and balls summed over
// the levels. With houses at 30 and 50 the marks are 30 and 80; levels paying 40 and 45 reach 40
// and 85, so level 1 finishes the first house and level 2 the second, with the 10 left over from
// level 1 counted towards it.
Economy_Pace Pace_Of(const Chip_Level_Data& goals, const Island_Content& islands, int lastLevel, int limit) {
    Economy_Pace pace;
    struct Step {
        int island, house;
        int64_t reachedAt;  // total balls that finish this house
    };
    std::vector<Step> steps;
    // Runs on across islands, unlike the per-island total below, so a house's mark includes the
    // price of everything before it.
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
    // Zero means not finished in the simulated levels, which works because levels count from 1. An
    // island without houses has no step and keeps the zero.
    pace.islandFinishedAfter.assign(islands.Islands.size(), 0);
    size_t next = 0;  // the first house not yet finished
    int64_t total = 0;
    for (int level = 1; level <= limit; ++level) {
        // Past lastLevel the walk goes on only while a house is unfinished. The loop's own bound
        // still stops it at limit, even when lastLevel is larger.
        if (level > lastLevel && next >= steps.size()) break;
        Economy_Pace::Level row;
        row.level = level;
        // Levels are numbered from 1 here but looked up from 0.
        row.balls = goals.Level(level - 1).Total_Score();
        total += row.balls;
        row.totalBalls = total;
        // A loop rather than a single test, because one level's balls may finish several houses.
        // Meeting the mark exactly counts as finished.
        while (next < steps.size() && steps[next].reachedAt <= total) {
            const Step& s = steps[next];
            row.finished.push_back(
                fmt::format("{} house {}", pace.islandNames[size_t(s.island)], s.house + 1));
            // The island is complete when its last house is, which shows as the end of the list or
            // a change of island in the next step.
            if (next + 1 == steps.size() || steps[next + 1].island != s.island)
                pace.islandFinishedAfter[size_t(s.island)] = level;
            ++next;
        }
        // Taken after the spending loop, so it names the house the next balls go to. When nothing
        // is left to build, both fields keep their -1. These indexes count from 0, while the
        // finished texts count houses from 1.
        if (next < steps.size()) {
            row.island = steps[next].island;
            row.house = steps[next].house;
        }
        pace.levels.push_back(std::move(row));
    }
    return pace;
}

// The in-memory markers 0 (not finished) and -1 (nothing under construction) become null here, so
// readers of the JSON need not know them. The explicit json(...) calls give both branches of a
// conditional the same type.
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
    for (const auto& l : pace.levels)
        levels.push_back(
            {{"level", l.level},
             {"balls", l.balls},
             {"totalBalls", l.totalBalls},
             {"building", l.island < 0 ? json(nullptr) : json({{"island", l.island}, {"house", l.house}})},
             {"finished", l.finished}});
    return {{"islands", islands}, {"levels", levels}};
}

std::string Pace_Summary(const Economy_Pace& pace) {
    std::string out;
    // The level at which the last built island was completed. Islands finished after levels 12 and
    // 30 print as 12 and 18 levels; an unbuilt island leaves this value alone.
    int previous = 0;
    for (size_t n = 0; n < pace.islandNames.size(); ++n) {
        const int at = pace.islandFinishedAfter[n];
        if (at)
            out += fmt::format("island {} ({}, {} balls): built after level {} ({} levels)\n", n + 1,
                               pace.islandNames[n], pace.islandTotals[n], at, at - previous);
        else
            out += fmt::format("island {} ({}, {} balls): not built within {} levels\n", n + 1,
                               pace.islandNames[n], pace.islandTotals[n], pace.levels.size());
        if (at) previous = at;
    }
    return out;
}

std::string Pace_Svg(const Economy_Pace& pace) {
    const double W = 1000, H = Pace_Svg_Height, left = 70, right = 150, top = 50, bottom = 50;
    // The plot area inside the margins: 780 wide and 320 high with the present numbers. The wide
    // right margin holds the island names.
    const double pw = W - left - right, ph = H - top - bottom;
    // Starting above zero keeps the division in y() valid when there are no prices and no levels.
    // The scale then covers the larger of the price sum and the balls paid.
    int64_t maxBalls = 10;
    for (auto t : pace.islandTotals) maxBalls += t;
    if (!pace.levels.empty()) maxBalls = std::max(maxBalls, pace.levels.back().totalBalls);
    // At least 1, so that x() never divides by zero.
    const size_t n = std::max<size_t>(pace.levels.size(), 1);
    // Puts a level in the middle of its slot: with 10 levels a slot is 78 wide and level 1 lands
    // at 70 + 39 = 109.
    auto x = [&](double level) { return left + pw * (level - 0.5) / double(n); };
    // SVG's y grows downwards, so the share is turned over: 0 balls lies at the bottom edge, 370,
    // and maxBalls at the top, 50.
    auto y = [&](double balls) { return top + ph * (1 - balls / double(maxBalls)); };

    std::ostringstream o;
    o << Svg_Open(W, H, 24, "Island pace: balls paid by passing every level against the house prices");
    // Each island's price band: the balls from its first house to its last.
    int64_t from = 0;
    const char* bands[] = {"#fdf1d6", "#e3f1e0"};
    for (size_t i = 0; i < pace.islandTotals.size(); ++i) {
        // Bands stack on one another, so the rectangle starts at the upper price, and its height
        // is the lower price's y minus the upper one's.
        const int64_t to = from + pace.islandTotals[i];
        o << fmt::format(R"~(<rect x="{}" y="{:.1f}" width="{}" height="{:.1f}" fill="{}"/>)~", left,
                         y(double(to)), pw, y(double(from)) - y(double(to)), bands[i % 2])
          << "\n";
        o << fmt::format(R"~(<line x1="{}" x2="{}" y1="{:.1f}" y2="{:.1f}" stroke="#c9a55a"/>)~", left,
                         left + pw, y(double(to)), y(double(to)))
          << "\n";
        const int at = pace.islandFinishedAfter[i];
        o << fmt::format(R"~(<text x="{}" y="{:.1f}">{}{}</text>)~", left + pw + 6, y(double(to)) + 4,
                         pace.islandNames[i], at ? fmt::format(" (level {})", at) : std::string(" (later)"))
          << "\n";
        from = to;
    }
    std::string pts;
    for (const auto& l : pace.levels)
        pts += fmt::format("{:.1f},{:.1f} ", x(l.level), y(double(l.totalBalls)));
    o << fmt::format(R"~(<polyline points="{}" fill="none" stroke="#2e6fb5" stroke-width="2.5"/>)~", pts)
      << "\n";
    // Dots mark just the levels that finished a house; the title element inside is what browsers
    // show as a tooltip.
    for (const auto& l : pace.levels)
        if (!l.finished.empty())
            o << fmt::format(
                     R"~(<circle cx="{:.1f}" cy="{:.1f}" r="3.5" fill="#2e6fb5"><title>level {}: {} balls in all; finished {}</title></circle>)~",
                     x(l.level), y(double(l.totalBalls)), l.level, l.totalBalls, fmt::join(l.finished, ", "))
              << "\n";
    // Beyond 25 levels the labels thin out to every tenth plus the first: 50 levels give 1, 10,
    // 20, 30, 40 and 50.
    const size_t every = pace.levels.size() > 25 ? 10 : 1;
    for (const auto& l : pace.levels)
        if (size_t(l.level) % every == 0 || l.level == 1)
            o << fmt::format(R"~(<text x="{:.1f}" y="{}" text-anchor="middle">{}</text>)~", x(l.level),
                             H - bottom + 18, l.level)
              << "\n";
    // Five marks on the ball axis, from 0 to maxBalls in quarters.
    for (int k = 0; k <= 4; ++k) {
        const double b = double(maxBalls) * k / 4.0;
        o << fmt::format(R"~(<text x="{}" y="{:.1f}" text-anchor="end">{:.0f}</text>)~", left - 6, y(b) + 4,
                         b)
          << "\n";
    }
    o << fmt::format(R"~(<text x="{}" y="{}" text-anchor="middle">level passed</text>)~", left + pw / 2,
                     H - 14)
      << "\n";
    o << fmt::format(
             R"~(<text x="18" y="{}" transform="rotate(-90 18 {})" text-anchor="middle">balls paid in all</text>)~",
             top + ph / 2, top + ph / 2)
      << "\n";
    o << "</svg>\n";
    return o.str();
}

std::string Stack_Svgs(const std::string& upper, double upperHeight, const std::string& lower,
                       double lowerHeight, double width) {
    auto inner = [](const std::string& svg, double yAt) {
        // The same picture placed as a nested <svg> at its offset.
        const auto open = svg.find("<svg ");
        // Text without an svg element is passed through as it is.
        if (open == std::string::npos) return svg;
        // The y attribute goes in right after the five characters of the opening tag's start,
        // leaving the picture's own size and viewBox in force. Anything before the tag is kept.
        return svg.substr(0, open) + fmt::format("<svg y=\"{}\" ", yAt) + svg.substr(open + 5);
    };
    const double h = upperHeight + lowerHeight;
    return fmt::format(
               R"~(<svg xmlns="http://www.w3.org/2000/svg" width="{}" height="{}" viewBox="0 0 {} {}">)~",
               width, h, width, h) +
           "\n" + inner(upper, 0) + inner(lower, upperHeight) + "</svg>\n";
}

// Leaves the svg element open: the caller adds its drawing and then the closing tag. The white
// ground comes before the title because later elements paint over earlier ones, and the font set
// on the root is inherited by the caller's texts.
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

}  // namespace game
