#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

// What the command line asked for. Parsing never touches the save store.
struct Options {
    bool help = false;
    bool headless = false;
    std::optional<uint64_t> seed;
    std::string savePath;      // empty: the default location (or STACKISLES_SAVE)
    std::string contentDir;    // read first; built-in content fills what it lacks
    std::string settingsPath;  // services settings (ad units, debug flags)
    std::optional<int> level;  // start at this level
    std::string scriptPath;    // "-" = standard input
    std::string dumpPath;      // "-" = standard output
    std::string recordPath;
    std::string screenshotPath;
    std::optional<int> frames;  // stop after this many frames
    std::string bot;            // "", "greedy", "random"
    int width = 540, height = 960;
    bool measure = false;     // print start-up and frame-time figures at exit
    bool chipSymbols = true;  // the colour's symbol on each chip's top face

    // "report" sub-command
    bool report = false;
    int reportFrom = 1, reportTo = 50, reportRuns = 20;
    uint64_t reportSeed = 1;
    std::string reportOut = "report";
    int reportJobs = 2;  // worker processes
};

struct ParseResult {
    Options options;
    std::string error;  // non-empty: the argument at fault, for exit status 2
};

ParseResult parseOptions(const std::vector<std::string>& args);
const char* usageText();

}  // namespace game
