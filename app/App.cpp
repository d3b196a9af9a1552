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

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/input/Input.h"
#include "platform/store/BrowserSave.h"
#endif

namespace game {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

#ifdef __EMSCRIPTEN__
constexpr bool Browser = true;
#else
constexpr bool Browser = false;
#endif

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

// The window's run, one frame at a time: fixed 1/60 s steps paced by the wall clock, so a
// recorded session replays headless frame for frame. The desktop calls frame() in its loop
// until the window closes (or --frames have been drawn); the browser calls it from its own
// frame callback, once per display refresh.
class Window_Run {
public:
    Window_Run(Session& session, Script_Runner& runner, const Options& o, const ScriptParse& script,
               std::function<void()> scriptDone, Clock::time_point processStart)
        : session_(session), runner_(runner), o_(o), script_(script), scriptDone_(std::move(scriptDone)),
          processStart_(processStart), loop_(session.world()) {}
    ~Window_Run() { session_.afterFrame = nullptr; }
    Window_Run(const Window_Run&) = delete;
    Window_Run& operator=(const Window_Run&) = delete;

    // Opens the window and runs the script and the bot. -1 when the frames can start, else the
    // run's exit status.
    int begin() {
        pf::DesktopOptions d;
        d.window.width = o_.width;
        d.window.height = o_.height;
        d.decals = o_.chipSymbols;
        // A browser allows sound only once the player has touched the page.
        d.audioAfterGesture = Browser;
        Register_Game_Pictures(loop_.renderer().pictures());
        if (!loop_.init(d))
            return Fail(1, "no window: " + loop_.error() + " (try SDL_VIDEODRIVER=offscreen, or --headless)");
        auto& screen = session_.world().service<pf::Screen>();
        session_.setScreenSize({screen.width, screen.height});
        forwardAppState(loop_, session_.world());

        session_.afterFrame = [this, &screen] {
            open_ = loop_.pumpEvents() && open_;
            session_.setScreenSize({screen.width, screen.height});
            if (const glm::ivec2 w = loop_.window().size(); w.x > 0 && screen.width > 0)
                session_.setWindowScale(float(w.x) / float(screen.width));
            if (!drawing_) return;
            const auto t0 = Clock::now();
            loop_.drawFrame();
            if (o_.measure) {
                // A frame costs what the driver takes to draw it, not just what it takes to hand it over.
                loop_.finishFrame();
                timings_.add(std::chrono::duration<double, std::milli>(Clock::now() - t0).count(), processStart_);
            }
            // The sound clips are made once the first frame is up, on a worker behind the frames.
            if (++drawn_ == 1) Sound_Manager::Synthesise_In_Background();
        };
        std::string error;
        if (!runner_.run(script_.commands, error)) return Fail(2, "--script " + o_.scriptPath + ": " + error);
        scriptDone_();
        int64_t frames = o_.frames.value_or(-1);
        if (!o_.bot.empty() && o_.frames) {
            Play_Rounds(session_, runner_, *Bot_Kind_From(o_.bot), session_.seed(), *o_.frames);
            frames = 0;
        } else if (!o_.bot.empty()) {
            Play_Level(session_, runner_, *Bot_Kind_From(o_.bot), session_.seed());
        }
        stopAt_ = frames >= 0 ? drawn_ + frames : -1;
        timings_.startCounting();
        last_ = Clock::now();
        return -1;
    }

    // One turn of the loop: a step of the game when one is due (the wall clock says so, or
    // --frames asks for every turn to be one), else only the window's events. False once the
    // run is over.
    bool frame() {
        if (!open_ || session_.world().quitRequested() || (stopAt_ >= 0 && drawn_ >= stopAt_)) return false;
        const auto now = Clock::now();
        pending_ = std::min(pending_ + std::chrono::duration<double>(now - last_).count(), 0.25);
        last_ = now;
        if (pending_ + 1e-4 < Session::Frame_Seconds && !o_.frames) {
            // vsync normally paces us; without it, do not spin.
            if (!loop_.pumpEvents()) open_ = false;
            return open_;
        }
        pending_ = std::max(0.0, pending_ - Session::Frame_Seconds);
        session_.frame();
        return true;
    }
    // The whole steps owed to the wall clock now (more than one on a display slower than 60 Hz).
    int stepsOwed() const {
        const auto now = std::chrono::duration<double>(Clock::now() - last_).count();
        return int((std::min(pending_ + now, 0.25) + 1e-4) / Session::Frame_Seconds);
    }
    // Whether the steps that follow are drawn (a display that is behind sees only the last).
    void setDrawing(bool on) { drawing_ = on; }

    // After the last frame: the screenshot and the figures asked for. The run's exit status.
    int end() {
        session_.afterFrame = nullptr;
        if (!loop_.error().empty())
            return Fail(1, "no window: " + loop_.error() + " (try SDL_VIDEODRIVER=offscreen, or --headless)");
        if (!o_.screenshotPath.empty() && !loop_.screenshot(o_.screenshotPath))
            return Fail(1, "--screenshot: cannot write '" + o_.screenshotPath + "'");
        if (o_.measure) timings_.print(stdout);
        return 0;
    }

    pf::DesktopLoop& loop() { return loop_; }

private:
    Session& session_;
    Script_Runner& runner_;
    const Options& o_;
    const ScriptParse& script_;
    std::function<void()> scriptDone_;
    Clock::time_point processStart_;
    pf::DesktopLoop loop_;
    Frame_Timings timings_;
    bool open_ = true;
    bool drawing_ = true;
    int64_t drawn_ = 0, stopAt_ = -1;
    Clock::time_point last_;
    double pending_ = 0;
};

// Everything one run holds, from the checked command line to the commit at its end.
struct App_Run {
    Clock::time_point processStart;
    Options o;
    ScriptParse script;
    fs::path savePath;
    bool deferOpen = false;
    pf::Log openLog;
    pf::SqliteStore::OpenResult opened;
    std::shared_ptr<Pending_Store> pending;
    std::shared_ptr<pf::KeyValueStore> store;
    // The world the store's later reports go to while it lives.
    std::shared_ptr<pf::World*> liveWorld = std::make_shared<pf::World*>(nullptr);
    std::unique_ptr<Session> session;
    std::unique_ptr<Script_Runner> runner;
    std::unique_ptr<Window_Run> window;

    App_Run() = default;
    App_Run(const App_Run&) = delete;
    App_Run& operator=(const App_Run&) = delete;
    // However the run ends, the world goes before the log stops forwarding to it.
    ~App_Run() {
        window.reset();
        *liveWorld = nullptr;
    }
};

}  // namespace

void forwardAppState(pf::DesktopLoop& loop, pf::World& world) {
    pf::World* w = &world;
    loop.onBackground = [w] { pf::sdk::Sdk::of(*w).ads().notifyAppState(pf::sdk::AppState::Background); };
    loop.onForeground = [w] { pf::sdk::Sdk::of(*w).ads().notifyAppState(pf::sdk::AppState::Foreground); };
}

namespace {

// Checks the command line, opens the save and builds the session. -1 when the run can go on,
// else its exit status.
int Open_Run(App_Run& run, const std::vector<std::string>& args) {
    ParseResult parsed = parseOptions(args);
    if (!parsed.error.empty()) return Fail(2, parsed.error + " (see --help)");
    run.o = std::move(parsed.options);
    const Options& o = run.o;
    if (o.help) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    if (o.report) return Run_Report(o);
    if (!o.bot.empty() && !Bot_Kind_From(o.bot)) return Fail(2, "--bot: '" + o.bot + "' is not a bot");
    if (!o.screenshotPath.empty() && o.headless)
        return Fail(2, "--screenshot needs a window (leave out --headless)");

    // Everything the command line names is checked before the save store is opened.
    ScriptParse& script = run.script;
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
    run.savePath = o.savePath.empty() ? pf::defaultStorePath() : fs::path(o.savePath);
    const fs::path& savePath = run.savePath;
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

    pf::Log& openLog = run.openLog;
    // A scripted run holds its writes until the script has run through; with no save file yet
    // it does not even create one before then.
    // (In the browser the run goes on after its script: the file is there from the start.)
    const bool deferOpen = run.deferOpen = !o.scriptPath.empty() && !fs::exists(savePath) && !Browser;
    pf::SqliteStore::OpenResult& opened = run.opened;
    if (deferOpen)
        opened.store = std::make_shared<pf::MemoryStore>(), opened.persistent = true;
    else
        opened = pf::SqliteStore::open(savePath, openLog);
    if (!opened.refused.empty()) return Fail(1, opened.refused);
#ifdef __EMSCRIPTEN__
    // The page's files are in memory: each commit is copied into the browser's storage.
    if (opened.persistent) opened.store = std::make_shared<pf::BrowserSave>(opened.store, savePath);
#endif
    Report_Mistyped_Keys(*opened.store, savePath, openLog);
    for (const auto& l : openLog.lines()) std::fprintf(stderr, "stackisles: %s\n", l.text.c_str());
    run.store = opened.store;
    if (!o.scriptPath.empty()) run.store = run.pending = std::make_shared<Pending_Store>(opened.store);

    Session::Setup setup;
    setup.store = run.store;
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
    run.session = std::make_unique<Session>(std::move(setup));
    Session& session = *run.session;
    for (const auto& l : openLog.lines()) session.world().log().write(l.level, l.text);
    // The store keeps reporting during play (a write the disk refuses): on stderr at once,
    // and in the world's log for the dump while the world lives.
    *run.liveWorld = &session.world();
    openLog.addSink([liveWorld = run.liveWorld](const pf::LogLine& l) {
        std::fprintf(stderr, "stackisles: %s\n", l.text.c_str());
        if (*liveWorld) (*liveWorld)->log().write(l.level, l.text);
    });
    if (o.level) session.store().setInt(PP::CurrentLevel.key, *o.level - 1);
    // A headless run keeps the wall clock to its frames, so it can be played back the same.
    Driver_Clock::Install(session.world(),
                          o.clock ? o.clock : o.headless ? std::optional(pf::SystemWallClock().now()) : std::nullopt);
    if (!o.recordPath.empty()) session.record();

    run.runner = std::make_unique<Script_Runner>(session);
    run.runner->defaultDump = o.dumpPath.empty() ? "-" : o.dumpPath;
    return -1;
}

// Once the script has run through, its writes reach the save, and so does every later one
// (the bot's, the frames').
void Settle(App_Run& run) {
    if (!run.pending) return;
    if (run.deferOpen) {
        run.opened = pf::SqliteStore::open(run.savePath, run.openLog);
        run.pending->settle(run.opened.store);
    } else {
        run.pending->settle();
    }
}

// Runs a headless session through: the script, the bot, the frames asked for.
int Run_Headless(App_Run& run) {
    const Options& o = run.o;
    Session& session = *run.session;
    Script_Runner& runner = *run.runner;
    std::string error;
    if (!runner.run(run.script.commands, error)) return Fail(2, "--script " + o.scriptPath + ": " + error);
    Settle(run);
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
    return 0;
}

// The end of a run: the dump and the recording asked for, the world taken down, and whether
// the save kept the run's progress. The run's exit status.
int Finish_Run(App_Run& run, int status) {
    const Options& o = run.o;
    Session& session = *run.session;
    std::string error;
    if (!o.dumpPath.empty() && !Write_Dump(session, o.dumpPath, error)) status = Fail(1, "--dump: " + error);
    if (auto* rec = session.recorder(); rec && !rec->write(o.recordPath, error)) status = Fail(1, error);
    // Scene objects may write while they are torn down: the save is judged after the world is gone.
    run.window.reset();
    *run.liveWorld = nullptr;
    run.runner.reset();
    run.session.reset();
    Chip_Stack_Generator::Forget_Runner_Key(*run.store);
    auto& opened = run.opened;
    // Progress kept in memory only is a run that did not save, however it went otherwise.
    if (const std::string problem = opened.store->writeProblem(); !opened.persistent || !problem.empty())
        status = Fail(1, "progress of this run was not saved: the save file " + run.savePath.string() +
                             (opened.persistent ? " refused the last write (" : " could not be written (") +
                             problem + ")");
    return status;
}

#ifdef __EMSCRIPTEN__
// In the browser the page owns the loop: main() returns after the first frame is set up, and
// the page calls Web_Frame once per display refresh (requestAnimationFrame) until the run ends.
std::unique_ptr<App_Run> Web_Run;
std::string Web_Dump_Text;
pf::Screen::Insets Web_Insets;  // the page's safe-area insets, in pixels
// What the frame callbacks cost (the game's steps and drawing them, not the browser's own
// compositing), for the page's figures: the total and the count since the page last asked.
double Web_Frame_Ms = 0;
int Web_Frame_Calls = 0;

void Web_Frame() {
    if (!Web_Run) return;
    App_Run& run = *Web_Run;
    const double t0 = emscripten_get_now();
    run.session->world().service<pf::Screen>().setSafeInsets(Web_Insets);
    // A display slower than 60 Hz gets up to four steps a refresh, so the game keeps its pace;
    // only the last is drawn. (--frames makes every turn a step: one a refresh.)
    const int steps = run.o.frames ? 1 : std::clamp(run.window->stepsOwed(), 1, 4);
    bool going = true;
    for (int i = 0; i < steps && going; ++i) {
        run.window->setDrawing(i + 1 == steps);
        going = run.window->frame();
    }
    run.window->setDrawing(true);
    pf::BrowserSave::snapshotAll();
    Web_Frame_Ms += emscripten_get_now() - t0;
    ++Web_Frame_Calls;
    if (going) return;
    emscripten_cancel_main_loop();
    const int end = run.window->end();
    // The page keeps the last frame in view: the window (the page's canvas) is left open,
    // never to be used again.
    (void)run.window.release();
    const int status = Finish_Run(run, end);
    Web_Run.reset();
    pf::BrowserSave::snapshotAll();
    EM_ASM({ if (Module.onGameEnded) Module.onGameEnded($0); }, status);
}
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
// What the page calls (web/index.html): the frames run so far, the state dump, the back key.
extern "C" {
EMSCRIPTEN_KEEPALIVE double stackisles_frames() {
    return Web_Run && Web_Run->session ? double(Web_Run->session->frameCount()) : 0;
}
// The mean cost of a frame callback in milliseconds since the last call (0 when none ran).
EMSCRIPTEN_KEEPALIVE double stackisles_frame_ms() {
    const double mean = Web_Frame_Calls > 0 ? Web_Frame_Ms / Web_Frame_Calls : 0;
    Web_Frame_Ms = 0;
    Web_Frame_Calls = 0;
    return mean;
}
EMSCRIPTEN_KEEPALIVE const char* stackisles_dump() {
    Web_Dump_Text = Web_Run && Web_Run->session ? State_Dump(*Web_Run->session).dump() : "null";
    return Web_Dump_Text.c_str();
}
EMSCRIPTEN_KEEPALIVE void stackisles_back() {
    if (Web_Run && Web_Run->session) Web_Run->session->world().service<pf::Input>().tapKey(pf::Key::Back);
}
// The safe-area insets (notch, rounded corners, home bar) in the canvas's pixels.
EMSCRIPTEN_KEEPALIVE void stackisles_safe_insets(double left, double top, double right, double bottom) {
    Web_Insets = {float(left), float(top), float(right), float(bottom)};
}
EMSCRIPTEN_KEEPALIVE void stackisles_audio_unlocked() {
    if (Web_Run && Web_Run->window) Web_Run->window->loop().gestureSeen();
}
EMSCRIPTEN_KEEPALIVE void stackisles_flush_save() {
    pf::BrowserSave::snapshotAll();
}
}
#endif

int runApp(int argc, char** argv) {
    auto run = std::make_unique<App_Run>();
    run->processStart = Clock::now();
    int status = Open_Run(*run, std::vector<std::string>(argv + 1, argv + argc));
    if (status >= 0) return status;
    if (run->o.headless) {
        status = Run_Headless(*run);
        if (status == 2) return status;
        return Finish_Run(*run, status);
    }
    App_Run& r = *run;
    run->window = std::make_unique<Window_Run>(*run->session, *run->runner, run->o, run->script,
                                               [&r] { Settle(r); }, run->processStart);
    status = run->window->begin();
    if (status == 2) return status;
#ifdef __EMSCRIPTEN__
    if (status < 0) {
        Web_Run = std::move(run);
        emscripten_set_main_loop(Web_Frame, 0, 0);
        return 0;
    }
#endif
    if (status < 0) {
        while (run->window->frame()) {
        }
        status = run->window->end();
    }
    return Finish_Run(*run, status);
}

}  // namespace game
