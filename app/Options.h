#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock/WallClock.h"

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
    std::optional<pf::LocalDateTime> clock;  // the wall clock starts here (else: the device)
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

// Why `path` cannot take an output file of the run ("" when it can): it is a folder, its
// folder does not exist, or it is the save store or one of the files beside it (a dump over
// the save would turn the player's progress into JSON). `what` names the option in the message.
// Writes `text` as the whole of the file at `path` ("-": standard output); false when any of
// it did not get there, the close included.
bool Write_Output(const std::string& path, const std::string& text);
std::string Output_Path_Problem(const std::string& what, const std::string& path, const std::string& savePath);

struct ParseResult {
    Options options;
    std::string error;  // non-empty: the argument at fault, for exit status 2
};

ParseResult parseOptions(const std::vector<std::string>& args);
const char* usageText();

}  // namespace game
