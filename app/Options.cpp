/*
 * Turns the command line into an Options value and handles the files the program writes for the
 * user. parseOptions makes one pass over the arguments and stops at the first mistake, leaving a
 * message in the result's error. Output_Path_Problem can be asked beforehand whether an output
 * path is usable and clear of the save file, and Write_Output then does the writing, to a file or
 * to standard output.
 */
#include "app/Options.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include <charconv>
#include <limits>
#include <set>

namespace game {

// This text is kept by hand: an option or limit changed in parseOptions has to be changed here as
// well.
const char* usageText() {
    return R"(usage: stackisles [options]
       stackisles report --levels A-B --runs N --seed S --out DIR [--jobs J] [--content DIR]

Options:
  --help              show this text
  --headless          no window: null renderer and audio, fixed 1/60 s steps as fast as possible
  --seed N            seed every random draw (runs repeat exactly)
  --save FILE         the save store (default: $STACKISLES_SAVE, else $XDG_DATA_HOME/stackisles/save.db)
  --content DIR       read content from DIR first, built-in content for any file DIR lacks
  --settings FILE     services settings (ad units, consent, remote tuning file, debug flag)
  --level N           start at level N (1-based, as the player sees it)
  --clock "yyyy-MM-dd HH:mm:ss"
                      start the wall clock (fruit trees) at this local time; it runs with game
                      time (headless runs start it at the device's time; a window reads the device)
  --script FILE|-     run a driver script (see docs/driver.md); '-' reads standard input
  --dump FILE|-       write the game state as JSON at the end ('-' = standard output)
  --record FILE       write the seed and every input of this session as a replayable script
  --bot NAME          let a bot play the level until it ends: greedy, random or expert
  --frames N          run N more frames after the script and the bot (a window closes after them)
  --screenshot FILE   write a PNG of the last frame drawn (needs a GL context; offscreen is fine)
  --size WxH          window size in pixels (default 540x960)
  --measure           wait for each frame to be drawn and print at exit: exec to first frame,
                      CPU time per frame over frames 100-400 after the script
                      and bot, peak memory; with STACKISLES_LAUNCHED_AT set to the time the
                      launcher started the game (seconds since 1970, as bash's $EPOCHREALTIME),
                      also launch to first frame, to the microsecond
  --no-symbols        draw chips by colour alone, without the symbol on their top face

report: plays each level of A-B N times with each bot (expert, greedy and random), in J worker
processes (default 2), and writes DIR/report.json (per level and bot, and the levels outside the
target band of the content's levels/curve.json) and DIR/report.svg (pass rates against the
band, level length, the islands' pace).

Exit status: 0 on success, 2 on a bad argument or script line (nothing is written to the save store),
1 on a content error, when the run's progress was not saved (the save file refused the last writes
or could not be written at all) or when another copy of the game is using the save file.
)";
}

namespace {

// The whole text must be the number: "12x", "+5" and " 7" all fail, and so does a value too large
// for T. A failed call may still have changed `out` ("12x" leaves 12 in it), so callers must look
// at the result before using it.
template <class T>
bool toNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

// On a mistake the options read so far stay in the result, so the error has to be checked before
// the options are used.
ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    size_t i = 0;
    // `report` counts only as the first argument. It also switches the run to headless, and the
    // loop then starts behind it.
    if (!args.empty() && args[0] == "report") {
        o.report = true;
        o.headless = true;
        i = 1;
    }
    // Takes the next argument and steps `i` over it, so the loop does not read it as an option.
    // Anything starting with "--" is taken for the next option, so `--save --headless` reports a
    // missing value; a single dash passes, which leaves "-5" for the number checks to judge.
    auto value = [&](const std::string& flag, std::string& out) -> bool {
        if (i + 1 >= args.size() || args[i + 1].empty() || (args[i + 1].rfind("--", 0) == 0)) {
            r.error = flag + " needs a value";
            return false;
        }
        out = args[++i];
        return true;
    };
    // Holds the options seen so far. -h is entered as --help, so giving both counts as a repeat.
    // Values don't get in here, because value() has already stepped over them.
    std::set<std::string> given;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        // A second --save (or any option twice) is a mistake, not "the last one wins".
        if (a.rfind("-", 0) == 0 && !given.insert(a == "-h" ? "--help" : a).second)
            return r.error = "'" + a + "' is given twice", r;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--measure") {
            o.measure = true;
        } else if (a == "--no-symbols") {
            o.chipSymbols = false;
        } else if (a == "--seed") {
            if (!value(a, v)) return r;
            uint64_t s;
            // The comma sets the message first and then returns r; the same form is used for the
            // other bad values below. The unsigned type makes "-1" fail here.
            if (!toNumber(v, s)) return r.error = "--seed: '" + v + "' is not a non-negative integer", r;
            o.seed = s;
        } else if (a == "--save") {
            if (!value(a, o.savePath)) return r;
        } else if (a == "--content") {
            if (!value(a, o.contentDir)) return r;
        } else if (a == "--settings") {
            if (!value(a, o.settingsPath)) return r;
        } else if (a == "--level") {
            if (!value(a, v)) return r;
            int n;
            // The level after the last one must still be a number the save can hold.
            if (!toNumber(v, n) || n < 1 || n >= std::numeric_limits<int32_t>::max())
                return r.error = "--level: '" + v + "' is not a level number (1 to 2147483646)", r;
            o.level = n;
        } else if (a == "--clock") {
            if (!value(a, v)) return r;
            o.clock = pf::parseDateTime(v);
            if (!o.clock) return r.error = "--clock: '" + v + "' is not a date and time \"yyyy-MM-dd HH:mm:ss\"", r;
        } else if (a == "--script") {
            // A lone dash stands for standard input and is taken before value() is asked.
            if (i + 1 < args.size() && args[i + 1] == "-") {
                o.scriptPath = "-";
                ++i;
            } else if (!value(a, o.scriptPath)) {
                return r;
            }
        } else if (a == "--dump") {
            if (i + 1 < args.size() && args[i + 1] == "-") {
                o.dumpPath = "-";
                ++i;
            } else if (!value(a, o.dumpPath)) {
                return r;
            }
        } else if (a == "--record") {
            if (!value(a, o.recordPath)) return r;
        } else if (a == "--screenshot") {
            if (!value(a, o.screenshotPath)) return r;
        } else if (a == "--frames") {
            if (!value(a, v)) return r;
            int n;
            if (!toNumber(v, n) || n < 0) return r.error = "--frames: '" + v + "' is not a frame count", r;
            o.frames = n;
        } else if (a == "--bot") {
            if (!value(a, o.bot)) return r;
            if (o.bot != "greedy" && o.bot != "random" && o.bot != "expert")
                return r.error = "--bot: '" + o.bot + "' is not a bot (greedy, random or expert)", r;
        } else if (a == "--size") {
            if (!value(a, v)) return r;
            // Splits at the first x, so "800x600x2" fails because "600x2" is not a number. With
            // the x missing, the test stops before either part is cut out.
            auto x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !toNumber(v.substr(0, x), w) || !toNumber(v.substr(x + 1), h) ||
                w < 64 || h < 64 || w > 8192 || h > 8192)
                return r.error = "--size: '" + v + "' is not WIDTHxHEIGHT (64..8192)", r;
            o.width = w;
            o.height = h;
        } else if (o.report && a == "--levels") {
            // This and the other report options are known only after the word `report`; without it
            // they fall through to the unknown argument error.
            if (!value(a, v)) return r;
            // Splits at the first dash, so "-3-5" fails on its empty first part. "4-4" is a valid
            // range of one level, while "5-4" is refused.
            auto d = v.find('-');
            int from = 0, to = 0;
            if (d == std::string::npos || !toNumber(v.substr(0, d), from) || !toNumber(v.substr(d + 1), to) ||
                from < 1 || to < from)
                return r.error = "--levels: '" + v + "' is not a range A-B of levels", r;
            o.reportFrom = from;
            o.reportTo = to;
        } else if (o.report && a == "--runs") {
            if (!value(a, v)) return r;
            if (!toNumber(v, o.reportRuns) || o.reportRuns < 1)
                return r.error = "--runs: '" + v + "' is not a positive count", r;
        } else if (o.report && a == "--jobs") {
            if (!value(a, v)) return r;
            if (!toNumber(v, o.reportJobs) || o.reportJobs < 1 || o.reportJobs > 64)
                return r.error = "--jobs: '" + v + "' is not a worker count (1..64)", r;
        } else if (o.report && a == "--out") {
            if (!value(a, o.reportOut)) return r;
        } else {
            r.error = "unknown argument '" + a + "'";
            return r;
        }
    }
    // Done after the loop so that --seed works wherever it stands; without it, reportSeed keeps
    // its default.
    if (o.report && o.seed) o.reportSeed = *o.seed;
    return r;
}

// Returns true only when every byte was written and flushed. Opening the file with "wb" empties it
// at once, so a failed write does not leave the earlier content behind.
bool Write_Output(const std::string& path, const std::string& text) {
    if (path == "-") return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // The result is kept so that the file is closed even after a short write; the return below
    // closes first and looks at this second, and the other order would skip the close.
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // A full disk may show only when the last block goes out, at the close.
    return std::fclose(f) == 0 && written;
}

// Returns an empty string when the path can be used, otherwise the message for the first problem
// found, starting with `what`. Nothing is created or opened, so a write may still fail later.
std::string Output_Path_Problem(const std::string& what, const std::string& path, const std::string& savePath) {
    namespace fs = std::filesystem;
    if (path == "-") return {};
    std::error_code ec;
    if (fs::is_directory(path, ec)) return what + ": '" + path + "' is a folder, not a file";
    const fs::path parent = fs::path(path).parent_path();
    // An empty parent means a bare file name, which goes into the current folder and needs no
    // check.
    if (!parent.empty() && !fs::is_directory(parent, ec)) return what + ": no folder '" + parent.string() + "'";
    // Compared by where they resolve to, so "./save.db" or a link to it is caught too, and by
    // the file itself (device and inode), so a hard link to it is too.
    const fs::path target = fs::weakly_canonical(fs::absolute(path, ec), ec);
    struct stat out {};
    const bool outExists = ::stat(path.c_str(), &out) == 0;
    // The save database can have side files that carry its name with one of these endings, such as
    // save.db-wal, and writing over one could damage the save as much as writing over the
    // database; the empty ending stands for the save file itself.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const fs::path side = fs::weakly_canonical(fs::absolute(savePath + suffix, ec), ec);
        struct stat saved {};
        // Inode numbers are unique only within one device, so both numbers must match, and both
        // files must exist for the test to mean anything.
        const bool sameFile = outExists && ::stat((savePath + suffix).c_str(), &saved) == 0 &&
                              saved.st_dev == out.st_dev && saved.st_ino == out.st_ino;
        // A path that could not be resolved comes back empty. Without the check for that, two
        // failed paths would compare equal and a usable output would be refused.
        if (sameFile || (!side.empty() && side == target))
            return what + ": '" + path + "' is the save file" + (*suffix ? std::string(" log") : "") +
                   "; it would be overwritten";
    }
    return {};
}

}  // namespace game
