#include "app/App.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>

#include "app/Bot_Driver.h"
#include "app/Driver_Clock.h"
#include "app/Input_Recorder.h"
#include "app/Options.h"
#include "app/PP_Keys.h"
#include "app/Pending_Store.h"
#include "app/Report.h"
#include "app/Script.h"
#include "app/Script_Runner.h"
#include "app/Session.h"
#include "input/Chip_Stack_Generator.h"
#include "app/State_Dump.h"
#include "art/Game_Pictures.h"
#include "core/PP.h"
#include "core/Saturating.h"
#include "core/Sound_Manager.h"
#include "platform/camera/Screen.h"
#include "platform/content/Content.h"
#include "platform/picture/PictureLibrary.h"
#include "platform/render/DesktopLoop.h"
#include "platform/sdk/Sdk.h"
#include "platform/store/SqliteStore.h"
#include "scenes/Board_Content.h"

namespace game {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "stackisles: %s\n", message.c_str());
    return status;
}

bool Read_All(const std::string& path, std::string& out) {
    if (path == "-") {
        out.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return !std::cin.bad();
    }
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return !f.bad();
}

// Every PP value is a whole number; a row of another type (a text under "_CurrentLevel", say)
// reads as the default, so the player is told rather than silently sent back.
void Report_Mistyped_Keys(const pf::KeyValueStore& store, const fs::path& savePath, pf::Log& log) {
    const auto rows = store.all();
    for (const auto& k : PP_Keys()) {
        auto it = rows.find(std::string(k.value->key));
        if (it == rows.end() || std::holds_alternative<int32_t>(it->second)) continue;
        const char* type = std::holds_alternative<float>(it->second) ? "a decimal number" : "a text";
        log.error("The save file \"" + savePath.string() + "\" holds " + type + " under \"" +
                  std::string(k.value->key) + "\", not a whole number; it reads as " +
                  std::to_string(k.value->Default) + " until the game writes it.");
    }
}

// Frame figures for --measure. A frame's cost is the process CPU time from the end of one drawn
// frame to the end of the next: the game's step, building the draw lists and the driver drawing
// them (a software driver draws on our CPU), waits for the pacing left out.
class Frame_Timings {
public:
    void add(double drawWallMs, Clock::time_point mainStart) {
        const double cpu = Process_Cpu_Ms();
        if (frames_.empty()) {
            const auto now = Clock::now();
            mainToFirstMs_ = std::chrono::duration<double, std::milli>(now - mainStart).count();
            execToFirstMs_ = Since_Exec_Ms();
            launchToFirstMs_ = Since_Launch_Ms();
        } else {
            frames_.back().cpuMs = cpu - lastCpu_;
        }
        lastCpu_ = cpu;
        frames_.push_back({drawWallMs, -1});
    }
    // Frames are counted from here on (after the script and the bot: the screen they led to).
    void startCounting() { counted_ = frames_.size(); }

    void print(std::FILE* out) const {
        std::fprintf(out, "exec to first frame: %.1f ms (process start as the kernel keeps it, to %d ms)\n",
                     execToFirstMs_, Tick_Ms());
        if (launchToFirstMs_ >= 0)
            std::fprintf(out, "launch to first frame: %.1f ms (from %s, the launcher's clock)\n", launchToFirstMs_,
                         Launched_At_Variable);
        std::fprintf(out, "main to first frame: %.1f ms\n", mainToFirstMs_);
        // Frames 100-400 of the counted ones when there are that many: past the first uploads
        // and compiles, and past a screen's opening animation.
        const size_t n = frames_.size() - counted_;
        size_t from = n > 101 ? 100 : (n > 1 ? 1 : 0), to = std::min(n, size_t(401));
        std::vector<double> cpu, wall;
        for (size_t i = from; i < to; ++i) {
            const Frame& f = frames_[counted_ + i];
            if (f.cpuMs >= 0) cpu.push_back(f.cpuMs);
            wall.push_back(f.drawWallMs);
        }
        if (!wall.empty())
            std::fprintf(out, "frames %zu-%zu: CPU per frame median %.2f ms, mean %.2f ms; drawing (waited for) "
                         "median %.2f ms\n",
                         from, to - 1, Median(cpu), Mean(cpu), Median(wall));
        struct rusage ru {};
        getrusage(RUSAGE_SELF, &ru);
        std::fprintf(out, "peak memory: %.1f MB\n", double(ru.ru_maxrss) / 1024.0);
    }

private:
    struct Frame {
        double drawWallMs, cpuMs;
    };

    static double Process_Cpu_Ms() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }
    static int Tick_Ms() { return int(1000 / std::max(1L, sysconf(_SC_CLK_TCK))); }
    // Milliseconds since the kernel started this process (before the loader and static set-up).
    static double Since_Exec_Ms() {
        std::ifstream f("/proc/self/stat");
        std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        // The command name is in parentheses and may hold spaces: count fields after the last ')'.
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) return -1;
        std::istringstream rest(stat.substr(close + 1));
        std::string field;
        for (int i = 3; i <= 22 && rest >> field; ++i)
            if (i == 22) {
                timespec now{};
                clock_gettime(CLOCK_BOOTTIME, &now);
                const double startMs = std::stod(field) * 1000.0 / double(sysconf(_SC_CLK_TCK));
                return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6 - startMs;
            }
        return -1;
    }
    // A launcher may note the wall-clock time just before it starts the game, in seconds since
    // 1970 as bash's $EPOCHREALTIME gives it (microseconds): that start counts to the microsecond,
    // where the kernel's keeps it to a clock tick. -1 when it is unset or not such a time.
    static constexpr const char* Launched_At_Variable = "STACKISLES_LAUNCHED_AT";
    static double Since_Launch_Ms() {
        const char* at = std::getenv(Launched_At_Variable);
        if (!at || !*at) return -1;
        char* end = nullptr;
        const double launched = std::strtod(at, &end);
        if (*end != '\0' || !(launched > 0)) return -1;
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        const double ms = (double(now.tv_sec) - launched) * 1e3 + double(now.tv_nsec) / 1e6;
        return ms >= 0 && ms < 3.6e6 ? ms : -1;
    }
    static double Median(std::vector<double> v) {
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    static double Mean(const std::vector<double>& v) {
        double sum = 0;
        for (double x : v) sum += x;
        return v.empty() ? 0 : sum / double(v.size());
    }

    std::vector<Frame> frames_;
    size_t counted_ = 0;
    double lastCpu_ = 0, mainToFirstMs_ = -1, execToFirstMs_ = -1, launchToFirstMs_ = -1;
};

// Runs the window until it closes (or --frames have been drawn): fixed 1/60 s steps paced by
// the wall clock, so a recorded session replays headless frame for frame.
int Run_Window(Session& session, Script_Runner& runner, const Options& o, const ScriptParse& script,
               const std::function<void()>& scriptDone, Clock::time_point processStart) {
    pf::DesktopLoop loop(session.world());
    pf::DesktopOptions d;
    d.window.width = o.width;
    d.window.height = o.height;
    d.decals = o.chipSymbols;
    Register_Game_Pictures(loop.renderer().pictures());
    if (!loop.init(d))
        return Fail(1, "no window: " + loop.error() + " (try SDL_VIDEODRIVER=offscreen, or --headless)");
    auto& screen = session.world().service<pf::Screen>();
    session.setScreenSize({screen.width, screen.height});
    forwardAppState(loop, session.world());

    Frame_Timings timings;
    bool open = true;
    int64_t drawn = 0;
    session.afterFrame = [&] {
        open = loop.pumpEvents() && open;
        session.setScreenSize({screen.width, screen.height});
        const auto t0 = Clock::now();
        loop.drawFrame();
        if (o.measure) {
            // A frame costs what the driver takes to draw it, not just what it takes to hand it over.
            loop.finishFrame();
            timings.add(std::chrono::duration<double, std::milli>(Clock::now() - t0).count(), processStart);
        }
        // The sound clips are made once the first frame is up, on a worker behind the frames.
        if (++drawn == 1) Sound_Manager::Synthesise_In_Background();
    };
    std::string error;
    if (!runner.run(script.commands, error)) return Fail(2, "--script " + o.scriptPath + ": " + error);
    scriptDone();
    int64_t frames = o.frames.value_or(-1);
    if (!o.bot.empty() && o.frames) {
        Play_Rounds(session, runner, *Bot_Kind_From(o.bot), session.seed(), *o.frames);
        frames = 0;
    } else if (!o.bot.empty()) {
        Play_Level(session, runner, *Bot_Kind_From(o.bot), session.seed());
    }

    const int64_t stopAt = frames >= 0 ? drawn + frames : -1;
    timings.startCounting();
    auto last = Clock::now();
    double pending = 0;
    while (open && !session.world().quitRequested() && (stopAt < 0 || drawn < stopAt)) {
        const auto now = Clock::now();
        pending = std::min(pending + std::chrono::duration<double>(now - last).count(), 0.25);
        last = now;
        if (pending + 1e-4 < Session::Frame_Seconds && !o.frames) {
            // vsync normally paces us; without it, do not spin.
            if (!loop.pumpEvents()) break;
            continue;
        }
        pending = std::max(0.0, pending - Session::Frame_Seconds);
        session.frame();
    }
    if (!loop.error().empty()) {
        session.afterFrame = nullptr;
        return Fail(1, "no window: " + loop.error() + " (try SDL_VIDEODRIVER=offscreen, or --headless)");
    }
    if (!o.screenshotPath.empty() && !loop.screenshot(o.screenshotPath))
        return Fail(1, "--screenshot: cannot write '" + o.screenshotPath + "'");
    if (o.measure) timings.print(stdout);
    session.afterFrame = nullptr;
    return 0;
}

}  // namespace

void forwardAppState(pf::DesktopLoop& loop, pf::World& world) {
    pf::World* w = &world;
    loop.onBackground = [w] { pf::sdk::Sdk::of(*w).ads().notifyAppState(pf::sdk::AppState::Background); };
    loop.onForeground = [w] { pf::sdk::Sdk::of(*w).ads().notifyAppState(pf::sdk::AppState::Foreground); };
}

int runApp(int argc, char** argv) {
    const auto processStart = Clock::now();
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = parseOptions(args);
    if (!parsed.error.empty()) return Fail(2, parsed.error + " (see --help)");
    const Options& o = parsed.options;
    if (o.help) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    if (o.report) return Run_Report(o);
    if (!o.bot.empty() && !Bot_Kind_From(o.bot)) return Fail(2, "--bot: '" + o.bot + "' is not a bot");
    if (!o.screenshotPath.empty() && o.headless)
        return Fail(2, "--screenshot needs a window (leave out --headless)");

    // Everything the command line names is checked before the save store is opened.
    ScriptParse script;
    if (!o.scriptPath.empty()) {
        std::string text;
        if (!Read_All(o.scriptPath, text)) return Fail(2, "--script: cannot read '" + o.scriptPath + "'");
        script = parseScript(text);
        if (!script.error.empty()) return Fail(2, "--script " + o.scriptPath + ": " + script.error);
    }
    if (!o.contentDir.empty() && !fs::is_directory(o.contentDir))
        return Fail(2, "--content: '" + o.contentDir + "' is not a folder");
    if (!o.settingsPath.empty() && !fs::is_regular_file(o.settingsPath))
        return Fail(2, "--settings: cannot read '" + o.settingsPath + "'");
    const fs::path savePath = o.savePath.empty() ? pf::defaultStorePath() : fs::path(o.savePath);
    {
        // Every file the run will write is checked now, before the save is opened.
        std::vector<std::pair<std::string, std::string>> outputs;
        if (!o.recordPath.empty()) outputs.emplace_back("--record", o.recordPath);
        if (!o.dumpPath.empty()) outputs.emplace_back("--dump", o.dumpPath);
        if (!o.screenshotPath.empty()) outputs.emplace_back("--screenshot", o.screenshotPath);
        for (const auto& c : script.commands)
            if (c.kind == ScriptCommand::Kind::Dump && !c.text.empty())
                outputs.emplace_back("--script " + o.scriptPath + ": line " + std::to_string(c.line) + ": dump",
                                     c.text);
        for (const auto& [what, path] : outputs)
            if (auto problem = Output_Path_Problem(what, path, savePath.string()); !problem.empty())
                return Fail(2, problem);
    }

    const pf::Content content = pf::Content::standard(o.contentDir);
    std::shared_ptr<const Board_Content> board;
    try {
        board = std::make_shared<const Board_Content>(Board_Content::Load(content));
    } catch (const std::exception& e) {
        return Fail(1, e.what());
    }
    // A fruit name the picture library cannot draw would show nothing in the jars.
    if (board->Fruits_Images) {
        pf::PictureLibrary pictures;
        Register_Game_Pictures(pictures);
        const auto& names = board->Fruits_Images->Fruit_image;
        for (size_t i = 0; i < names.size(); ++i)
            if (!pictures.knows(names[i])) {
                const auto file = content.find(Fruits_Images::File);
                return Fail(1, (file ? file->string() : std::string(Fruits_Images::File)) + ": Fruit_image entry " +
                                   std::to_string(i) + ": \"" + names[i] + "\" is not a picture");
            }
    }

    pf::Log openLog;
    // A scripted run holds its writes until the script has run through; with no save file yet
    // it does not even create one before then.
    const bool deferOpen = !o.scriptPath.empty() && !fs::exists(savePath);
    pf::SqliteStore::OpenResult opened;
    if (deferOpen)
        opened.store = std::make_shared<pf::MemoryStore>(), opened.persistent = true;
    else
        opened = pf::SqliteStore::open(savePath, openLog);
    if (!opened.refused.empty()) return Fail(1, opened.refused);
    Report_Mistyped_Keys(*opened.store, savePath, openLog);
    for (const auto& l : openLog.lines()) std::fprintf(stderr, "stackisles: %s\n", l.text.c_str());
    std::shared_ptr<Pending_Store> pending;
    std::shared_ptr<pf::KeyValueStore> store = opened.store;
    if (!o.scriptPath.empty()) store = pending = std::make_shared<Pending_Store>(opened.store);

    Session::Setup setup;
    setup.store = store;
    setup.content = board;
    setup.seed = o.seed ? *o.seed : std::random_device{}();
    setup.startScene = o.level ? Scene_Index::Board : Scene_Index::Splash;
    {
        pf::Log settingsLog;
        std::string path = o.settingsPath;
        if (path.empty())
            if (auto found = content.find("settings/services.json")) path = found->string();
        setup.services =
            path.empty() ? pf::sdk::ServiceSettings{} : pf::sdk::loadServiceSettings(path, settingsLog);
        for (const auto& l : settingsLog.lines()) std::fprintf(stderr, "stackisles: %s\n", l.text.c_str());
        // Headless runs (tests, bots) keep their analytics in memory, for the dump.
        if (o.headless) setup.services.analyticsPath.clear();
    }
    auto owned = std::make_unique<Session>(std::move(setup));
    Session& session = *owned;
    for (const auto& l : openLog.lines()) session.world().log().write(l.level, l.text);
    // The store keeps reporting during play (a write the disk refuses): on stderr at once,
    // and in the world's log for the dump while the world lives.
    auto liveWorld = std::make_shared<pf::World*>(&session.world());
    openLog.addSink([liveWorld](const pf::LogLine& l) {
        std::fprintf(stderr, "stackisles: %s\n", l.text.c_str());
        if (*liveWorld) (*liveWorld)->log().write(l.level, l.text);
    });
    // Whatever way this function returns, the world goes before the log stops forwarding to it.
    struct Detach {
        std::shared_ptr<pf::World*> world;
        ~Detach() { *world = nullptr; }
    } detach{liveWorld};
    if (o.level) session.store().setInt(PP::CurrentLevel.key, *o.level - 1);
    // A headless run keeps the wall clock to its frames, so it can be played back the same.
    Driver_Clock::Install(session.world(),
                          o.clock ? o.clock : o.headless ? std::optional(pf::SystemWallClock().now()) : std::nullopt);
    if (!o.recordPath.empty()) session.record();

    // Once the script has run through, its writes reach the save, and so does every later one
    // (the bot's, the frames').
    const auto settle = [&] {
        if (!pending) return;
        if (deferOpen) {
            opened = pf::SqliteStore::open(savePath, openLog);
            pending->settle(opened.store);
        } else {
            pending->settle();
        }
    };
    Script_Runner runner(session);
    runner.defaultDump = o.dumpPath.empty() ? "-" : o.dumpPath;
    std::string error;
    int status = 0;
    if (o.headless) {
        if (!runner.run(script.commands, error)) return Fail(2, "--script " + o.scriptPath + ": " + error);
        settle();
        if (!o.bot.empty() && o.frames) {
            // With a frame count the bot plays on through the screens, level after level.
            const auto played = Play_Rounds(session, runner, *Bot_Kind_From(o.bot), session.seed(), *o.frames);
            int passed = 0;
            for (const auto& r : played) passed += r.passed ? 1 : 0;
            std::fprintf(stderr, "stackisles: %s bot: %zu levels played, %d passed, now on level %d\n", o.bot.c_str(),
                         played.size(), passed, Saturating_Add(PP::CurrentLevel(), 1));
        } else if (!o.bot.empty()) {
            Bot_Result r = Play_Level(session, runner, *Bot_Kind_From(o.bot), session.seed());
            std::fprintf(stderr,
                         "stackisles: %s bot: level %d %s after %d moves (%.1f s of play), score %d of %d\n",
                         o.bot.c_str(), r.level,
                         r.passed  ? "passed"
                         : r.ended ? "failed"
                                   : "unfinished",
                         r.moves, r.seconds, r.score, r.target);
        }
        if (o.bot.empty()) session.frames(o.frames.value_or(0));
        session.start();
    } else {
        status = Run_Window(session, runner, o, script, settle, processStart);
        if (status == 2) return status;
    }
    if (!o.dumpPath.empty() && !Write_Dump(session, o.dumpPath, error)) status = Fail(1, "--dump: " + error);
    if (auto* rec = session.recorder(); rec && !rec->write(o.recordPath, error)) status = Fail(1, error);
    // Scene objects may write while they are torn down: commit after the world is gone.
    *liveWorld = nullptr;
    owned.reset();
    Chip_Stack_Generator::Forget_Runner_Key(*store);
    // Progress kept in memory only is a run that did not save, however it went otherwise.
    if (const std::string problem = opened.store->writeProblem(); !opened.persistent || !problem.empty())
        status = Fail(1, "progress of this run was not saved: the save file " + savePath.string() +
                             (opened.persistent ? " refused the last write (" : " could not be written (") +
                             problem + ")");
    return status;
}

}  // namespace game
