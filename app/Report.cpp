#include "app/Report.h"

#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/Options.h"
#include "app/Script_Runner.h"
#include "app/Session.h"
#include "core/PP.h"
#include "platform/content/Content.h"
#include "scenes/Board_Content.h"

namespace game {

namespace fs = std::filesystem;

uint64_t Report_Seed(uint64_t seed, int level, int run) {
    // splitmix64 of the three: neighbouring levels and runs get unrelated draws.
    uint64_t z = seed * 0x9e3779b97f4a7c15ull + uint64_t(level) * 0xbf58476d1ce4e5b9ull +
                 uint64_t(run) * 0x94d049bb133111ebull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

Bot_Result Play_Fresh(std::shared_ptr<const Board_Content> content, int level, Bot_Kind bot, uint64_t seed) {
    Session::Setup setup;
    setup.store = std::make_shared<pf::MemoryStore>();
    setup.content = std::move(content);
    setup.services.analyticsPath.clear();  // memory only: thousands of plays write no file
    setup.seed = seed;
    setup.startScene = Scene_Index::Board;
    setup.store->setInt(PP::CurrentLevel.key, level - 1);
    Session session(std::move(setup));
    Script_Runner runner(session);
    Bot_Result r = Play_Level(session, runner, bot, seed);
    r.level = level;
    return r;
}

namespace {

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
        s.unfinished += r.ended ? 0 : 1;
        moves.push_back(r.moves);
        seconds.push_back(r.seconds);
        if (r.passed) passMoves.push_back(r.moves);
    }
    s.medianMoves = std::max(0.0, Median(moves));
    s.medianMovesToPass = Median(passMoves);
    s.medianSeconds = std::max(0.0, Median(seconds));
    return s;
}

namespace {

double Rate(const Level_Stats& s) {
    return s.runs ? double(s.passes) / s.runs : 0;
}

const Level_Stats* Find(const std::vector<Level_Stats>& v, int level, Bot_Kind bot) {
    for (const auto& s : v)
        if (s.level == level && s.bot == bot) return &s;
    return nullptr;
}

std::vector<int> Levels_Of(const std::vector<Level_Stats>& v) {
    std::vector<int> out;
    for (const auto& s : v)
        if (std::find(out.begin(), out.end(), s.level) == out.end()) out.push_back(s.level);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

nlohmann::ordered_json Report_Json(const std::vector<Level_Stats>& stats, const Options& o) {
    using json = nlohmann::ordered_json;
    json j;
    j["levels"] = fmt::format("{}-{}", o.reportFrom, o.reportTo);
    j["runs"] = o.reportRuns;
    j["seed"] = o.reportSeed;
    json rows = json::array();
    json unwinnable = json::array();
    const auto levels = Levels_Of(stats);
    for (int level : levels) {
        json row;
        row["level"] = level;
        for (Bot_Kind b : {Bot_Kind::Expert, Bot_Kind::Greedy, Bot_Kind::Random}) {
            const Level_Stats* s = Find(stats, level, b);
            if (!s) continue;
            row[toString(b)] = {
                {"passRate", std::round(Rate(*s) * 1000) / 1000},
                {"passes", s->passes},
                {"unfinished", s->unfinished},
                {"medianMoves", s->medianMoves},
                {"medianMovesToPass", s->medianMovesToPass < 0 ? json(nullptr) : json(s->medianMovesToPass)},
                {"medianSeconds", std::round(s->medianSeconds * 10) / 10}};
        }
        rows.push_back(row);
        if (auto* g = Find(stats, level, Bot_Kind::Greedy); g && g->passes == 0) unwinnable.push_back(level);
    }
    j["results"] = rows;
    j["unwinnableForGreedy"] = unwinnable;
    // Flat stretches: four or more levels in a row that the greedy bot finds no harder (its
    // pass rate within 5 points and its median moves within 10% of the stretch's first level).
    json flat = json::array();
    for (size_t a = 0; a < levels.size();) {
        const Level_Stats* first = Find(stats, levels[a], Bot_Kind::Greedy);
        size_t b = a + 1;
        while (first && b < levels.size() && levels[b] == levels[b - 1] + 1) {
            const Level_Stats* s = Find(stats, levels[b], Bot_Kind::Greedy);
            if (!s || std::abs(Rate(*s) - Rate(*first)) > 0.05 ||
                std::abs(s->medianMoves - first->medianMoves) > 0.1 * std::max(1.0, first->medianMoves))
                break;
            ++b;
        }
        if (b - a >= 4) flat.push_back({levels[a], levels[b - 1]});
        a = b;
    }
    j["flatForGreedy"] = flat;
    return j;
}

std::string Report_Svg(const std::vector<Level_Stats>& stats) {
    const auto levels = Levels_Of(stats);
    const double W = 1000, H = 480, left = 60, right = 60, top = 50, bottom = 60;
    const double pw = W - left - right, ph = H - top - bottom;
    double maxMoves = 10;
    for (const auto& s : stats)
        if (s.bot == Bot_Kind::Greedy) maxMoves = std::max(maxMoves, s.medianMoves);
    maxMoves = std::ceil(maxMoves / 10) * 10;
    const size_t n = std::max<size_t>(levels.size(), 1);
    const double slot = pw / double(n);
    auto x = [&](size_t i) { return left + slot * (double(i) + 0.5); };
    auto yRate = [&](double r) { return top + ph * (1 - r); };
    auto yMoves = [&](double m) { return top + ph * (1 - m / maxMoves); };

    std::ostringstream o;
    o << fmt::format(
             R"~(<svg xmlns="http://www.w3.org/2000/svg" width="{}" height="{}" viewBox="0 0 {} {}" font-family="sans-serif" font-size="12">)~",
             W, H, W, H)
      << "\n";
    o << fmt::format(R"~(<rect width="{}" height="{}" fill="#ffffff"/>)~", W, H) << "\n";
    o << fmt::format(
             R"~(<text x="{}" y="24" font-size="16" text-anchor="middle">Stack Isles: pass rate and median moves per level</text>)~",
             W / 2)
      << "\n";
    for (int k = 0; k <= 4; ++k) {
        const double r = k / 4.0;
        o << fmt::format(R"~(<line x1="{}" x2="{}" y1="{:.1f}" y2="{:.1f}" stroke="#dddddd"/>)~", left,
                         W - right, yRate(r), yRate(r))
          << "\n";
        o << fmt::format(R"~(<text x="{}" y="{:.1f}" text-anchor="end">{}%</text>)~", left - 6, yRate(r) + 4,
                         int(r * 100))
          << "\n";
        o << fmt::format(R"~(<text x="{}" y="{:.1f}" fill="#4a7fb5">{:.0f}</text>)~", W - right + 6,
                         yRate(r) + 4, maxMoves * r)
          << "\n";
    }
    // Median moves of the greedy bot as bars behind the pass-rate lines.
    for (size_t i = 0; i < levels.size(); ++i)
        if (auto* s = Find(stats, levels[i], Bot_Kind::Greedy)) {
            const double y = yMoves(s->medianMoves);
            o << fmt::format(
                     R"~(<rect x="{:.1f}" y="{:.1f}" width="{:.1f}" height="{:.1f}" fill="#a9c8e8"><title>level {}: median {} moves</title></rect>)~",
                     x(i) - slot * 0.35, y, slot * 0.7, top + ph - y, levels[i], s->medianMoves)
              << "\n";
        }
    auto line = [&](Bot_Kind b, const char* colour, const char* dash) {
        std::string pts;
        for (size_t i = 0; i < levels.size(); ++i)
            if (auto* s = Find(stats, levels[i], b))
                pts += fmt::format("{:.1f},{:.1f} ", x(i), yRate(Rate(*s)));
        o << fmt::format(
                 R"~(<polyline points="{}" fill="none" stroke="{}" stroke-width="2.5" stroke-dasharray="{}"/>)~",
                 pts, colour, dash)
          << "\n";
        for (size_t i = 0; i < levels.size(); ++i)
            if (auto* s = Find(stats, levels[i], b))
                o << fmt::format(
                         R"~(<circle cx="{:.1f}" cy="{:.1f}" r="3" fill="{}"><title>level {} {}: {:.0f}% passed</title></circle>)~",
                         x(i), yRate(Rate(*s)), colour, levels[i], toString(b), Rate(*s) * 100)
                  << "\n";
    };
    line(Bot_Kind::Greedy, "#2e8b3a", "none");
    line(Bot_Kind::Random, "#999999", "6 4");
    const size_t every = levels.size() > 25 ? 5 : 1;
    for (size_t i = 0; i < levels.size(); ++i)
        if (i % every == 0 || i + 1 == levels.size())
            o << fmt::format(R"~(<text x="{:.1f}" y="{}" text-anchor="middle">{}</text>)~", x(i),
                             H - bottom + 18, levels[i])
              << "\n";
    o << fmt::format(R"~(<text x="{}" y="{}" text-anchor="middle">level</text>)~", left + pw / 2, H - 18)
      << "\n";
    o << fmt::format(
             R"~(<text x="18" y="{}" transform="rotate(-90 18 {})" text-anchor="middle">pass rate</text>)~",
             top + ph / 2, top + ph / 2)
      << "\n";
    o << fmt::format(
             R"~(<text x="{}" y="{}" transform="rotate(90 {} {})" text-anchor="middle" fill="#4a7fb5">median moves (greedy)</text>)~",
             W - 16, top + ph / 2, W - 16, top + ph / 2)
      << "\n";
    const double ly = top - 14;
    o << fmt::format(
             R"~(<line x1="{}" x2="{}" y1="{}" y2="{}" stroke="#2e8b3a" stroke-width="2.5"/><text x="{}" y="{}">greedy pass rate</text>)~",
             left, left + 24, ly, ly, left + 30, ly + 4)
      << "\n";
    o << fmt::format(
             R"~(<line x1="{}" x2="{}" y1="{}" y2="{}" stroke="#999999" stroke-width="2.5" stroke-dasharray="6 4"/><text x="{}" y="{}">random pass rate</text>)~",
             left + 170, left + 194, ly, ly, left + 200, ly + 4)
      << "\n";
    o << fmt::format(
             R"~(<rect x="{}" y="{}" width="16" height="10" fill="#a9c8e8"/><text x="{}" y="{}">median moves (greedy)</text>)~",
             left + 340, ly - 5, left + 362, ly + 4)
      << "\n";
    o << "</svg>\n";
    return o.str();
}

namespace {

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

int Run_Report(const Options& o) {
    std::error_code ec;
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
    try {
        content =
            std::make_shared<const Board_Content>(Board_Content::Load(pf::Content::standard(o.contentDir)));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "stackisles: %s\n", e.what());
        return 1;
    }
    std::vector<Entry> entries;
    for (int level = o.reportFrom; level <= o.reportTo; ++level)
        for (Bot_Kind b : {Bot_Kind::Expert, Bot_Kind::Greedy, Bot_Kind::Random})
            for (int run = 0; run < o.reportRuns; ++run) entries.push_back({level, b, run});

    // Worker processes, not threads: the game's managers are process-wide singletons.
    const int jobs = std::max(1, std::min(o.reportJobs, int(entries.size())));
    std::vector<pid_t> pids;
    std::vector<fs::path> parts;
    for (int w = 0; w < jobs; ++w) {
        parts.push_back(fs::path(o.reportOut) / fmt::format(".worker-{}.txt", w));
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid < 0) {
            std::fprintf(stderr, "stackisles: report: cannot start a worker\n");
            return 1;
        }
        if (pid == 0) {
            std::ofstream f(parts.back(), std::ios::trunc);
            for (size_t i = size_t(w); i < entries.size(); i += size_t(jobs)) {
                const Entry& e = entries[i];
                Bot_Result r = Play_Fresh(content, e.level, e.bot, Report_Seed(o.reportSeed, e.level, e.run));
                f << i << ' ' << r.passed << ' ' << r.ended << ' ' << r.moves << ' ' << r.seconds << ' '
                  << r.score << ' ' << r.target << '\n';
            }
            f.flush();
            _exit(f ? 0 : 1);
        }
        pids.push_back(pid);
    }
    bool workersOk = true;
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        workersOk = workersOk && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    std::vector<Bot_Result> results(entries.size());
    std::vector<bool> got(entries.size(), false);
    for (const auto& p : parts) {
        std::ifstream f(p);
        size_t i;
        Bot_Result r;
        while (f >> i >> r.passed >> r.ended >> r.moves >> r.seconds >> r.score >> r.target)
            if (i < results.size()) results[i] = r, got[i] = true;
        fs::remove(p, ec);
    }
    if (!workersOk || std::find(got.begin(), got.end(), false) != got.end()) {
        std::fprintf(stderr, "stackisles: report: a worker failed; no report written\n");
        return 1;
    }
    std::map<std::pair<int, int>, std::vector<Bot_Result>> grouped;
    for (size_t i = 0; i < entries.size(); ++i)
        grouped[{entries[i].level, int(entries[i].bot)}].push_back(results[i]);
    std::vector<Level_Stats> stats;
    for (auto& [key, runs] : grouped) stats.push_back(Summarise(key.first, Bot_Kind(key.second), runs));
    const auto json = Report_Json(stats, o);
    if (!Write_Text(fs::path(o.reportOut) / "report.json", json.dump(2) + "\n") ||
        !Write_Text(fs::path(o.reportOut) / "report.svg", Report_Svg(stats))) {
        std::fprintf(stderr, "stackisles: --out: cannot write the report in '%s'\n", o.reportOut.c_str());
        return 2;
    }
    std::printf("report: %zu plays, written to %s/report.json and report.svg\n", entries.size(),
                o.reportOut.c_str());
    if (!json["unwinnableForGreedy"].empty())
        std::printf("unwinnable for the greedy bot: %s\n", json["unwinnableForGreedy"].dump().c_str());
    if (!json["flatForGreedy"].empty())
        std::printf("flat for the greedy bot: %s\n", json["flatForGreedy"].dump().c_str());
    return 0;
}

}  // namespace game
