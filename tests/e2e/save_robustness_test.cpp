// The save file under a failing disk, hostile output paths and random kills.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <thread>

#include "tests/e2e/App_Fixture.h"

namespace {

using e2e::Outcome;
using e2e::Read;
using e2e::Write;
namespace fs = std::filesystem;

class Save_Robustness : public e2e::App_Fixture {
protected:
    // Starts the game in the background with these arguments (and the source tree's content);
    // its standard error goes to child.err in the scratch folder.
    pid_t Start(std::vector<std::string> args) const {
        args.insert(args.begin(), bin_);
        args.insert(args.end(), {"--content", content_.string()});
        const fs::path err = dir_ / "child.err";
        pid_t child = fork();
        if (child == 0) {
            if (FILE* f = std::fopen(err.c_str(), "w")) dup2(fileno(f), 2);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(bin_.c_str(), argv.data());
            _exit(127);
        }
        return child;
    }

    // The integer rows of the save as another program reads them; empty when it cannot.
    static std::map<std::string, int64_t> Rows(const fs::path& p, std::string* check = nullptr) {
        std::map<std::string, int64_t> out;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return out;
        }
        sqlite3_stmt* st = nullptr;
        if (check) {
            sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
            *check = st && sqlite3_step(st) == SQLITE_ROW
                         ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                         : sqlite3_errmsg(db);
            sqlite3_finalize(st);
        }
        sqlite3_prepare_v2(db, "SELECT key, value FROM kv WHERE type = 'int'", -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW)
            out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int64(st, 1);
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }
};

TEST_F(Save_Robustness, AWriteRefusedDuringPlayIsReportedAndNotCountedAsSaved) {
    ASSERT_EQ(App({"--headless", "--save", "save.db", "--level", "3", "--frames", "5"}).status, 0);
    ASSERT_EQ(Rows(Path("save.db")).at("_CurrentLevel"), 2);
    // Past start-up no file may grow beyond 1 KiB: the save's log cannot take a single page, as
    // on a disk that filled up after the game started. A reader holding the save open keeps
    // its shared-memory file in being, so only the game's writes meet the limit.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(Path("save.db").c_str(), &reader), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(reader, "SELECT count(*) FROM kv", nullptr, nullptr, nullptr), SQLITE_OK);
    Outcome r = App({"--headless", "--save", "save.db", "--level", "1", "--bot", "greedy", "--seed", "1"}, "",
                    "trap '' XFSZ; ulimit -f 2;");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("Could not write to the save file \"" + fs::canonical(Path("save.db")).string() + "\""),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("progress of this run was not saved"), std::string::npos) << r.err;
    EXPECT_EQ(Rows(Path("save.db")).at("_CurrentLevel"), 2) << "the save holds what it held";
    sqlite3_close(reader);

    // With room again the save is written as usual.
    r = App({"--headless", "--save", "save.db", "--level", "1", "--bot", "greedy", "--seed", "1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Rows(Path("save.db")).at("_CurrentLevel"), 1);
}

TEST_F(Save_Robustness, OutputOntoTheSaveOrAFolderIsRefusedBeforeAnythingIsWritten) {
    ASSERT_EQ(App({"--headless", "--save", "save.db", "--level", "3", "--frames", "5"}).status, 0);
    const std::string before = Read(Path("save.db"));
    fs::create_directories(Path("a-folder"));
    fs::create_hard_link(Path("save.db"), Path("hard-link.db"));
    Write(Path("dump-over-save.txt"), "set PlayerCash 9\nwait 1\ndump ./save.db\n");
    Write(Path("dump-over-link.txt"), "wait 1\ndump hard-link.db\n");
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    const Case cases[] = {
        {{"--dump", "save.db"}, "--dump: 'save.db' is the save file"},
        {{"--dump", "./save.db-wal"}, "--dump: './save.db-wal' is the save file log"},
        {{"--record", "save.db"}, "--record: 'save.db' is the save file"},
        {{"--dump", "a-folder"}, "--dump: 'a-folder' is a folder"},
        {{"--record", "a-folder"}, "--record: 'a-folder' is a folder"},
        {{"--dump", "no-folder/d.json"}, "--dump: no folder 'no-folder'"},
        {{"--script", "dump-over-save.txt"}, "line 3: dump: './save.db' is the save file"},
        {{"--dump", "hard-link.db"}, "--dump: 'hard-link.db' is the save file"},
        {{"--record", "hard-link.db"}, "--record: 'hard-link.db' is the save file"},
        {{"--script", "dump-over-link.txt"}, "line 2: dump: 'hard-link.db' is the save file"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--headless", "--save", "save.db", "--frames", "30"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Outcome r = App(args);
        EXPECT_EQ(r.status, 2) << c.named << "\n" << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_EQ(Read(Path("save.db")), before) << c.named;
    }
}

TEST_F(Save_Robustness, AnOutputTheDiskRefusesIsAFailedRun) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    // A full disk takes the buffered bytes and refuses them only when the file is closed.
    const Case cases[] = {
        {{"--record", "/dev/full"}, "--record: cannot write '/dev/full'"},
        {{"--dump", "/dev/full"}, "--dump: cannot write the dump to '/dev/full'"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--headless", "--save", "save.db", "--level", "2", "--frames", "5"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Outcome r = App(args);
        EXPECT_EQ(r.status, 1) << c.named << "\n" << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    }
}

TEST_F(Save_Robustness, AValueOfTheWrongTypeInTheSaveIsReported) {
    ASSERT_EQ(App({"--headless", "--save", "save.db", "--level", "8", "--frames", "5"}).status, 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Path("save.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE kv SET type = 'string', value = '7' WHERE key = '_CurrentLevel'", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    Outcome r = App({"--headless", "--save", "save.db", "--frames", "5"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("holds a text under \"_CurrentLevel\", not a whole number; it reads as 0"),
              std::string::npos)
        << r.err;
}

TEST_F(Save_Robustness, AFruitNameThatIsNoPictureIsAContentError) {
    fs::create_directories(Path("mods/tuning"));
    Write(Path("mods/tuning/Fruits_Images.json"), R"({"Fruit_image": ["fruit_1", "fruit_two"]})");
    Outcome r = App({"--headless", "--save", "save.db", "--content", Path("mods").string(), "--frames", "5"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Fruits_Images.json: Fruit_image entry 1: \"fruit_two\" is not a picture"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(Path("save.db")));
}

// A save the game can read but not write: the player plays on from their progress, the strip
// says from the first frame that nothing is being saved, the run exits 1, the file is untouched.
TEST_F(Save_Robustness, ASaveThatCannotBeWrittenIsPlayedOnFromItsProgress) {
    struct Case {
        const char* name;
        std::string make;  // shell commands run in the scratch folder
        std::string as;    // prefix of the game's command line
    };
    // As root, file permissions bind only once the game runs as another user.
    const std::string other = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups env" : "";
    const Case cases[] = {
        {"log beside it a folder", "mkdir save.db-wal", ""},
        {"log beside it a dangling link", "ln -s gone save.db-wal", ""},
        {"read-only save in a read-only folder", "chmod 0444 save.db && chmod 0555 .", other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Path("save.db-wal"));
        fs::remove(Path("save.db"));
        ASSERT_EQ(App({"--headless", "--save", "save.db", "--level", "5", "--frames", "5"}).status, 0);
        const std::string before = Read(Path("save.db"));
        ASSERT_EQ(std::system(("cd '" + dir_.string() + "' && " + c.make).c_str()), 0);
        Outcome r = App({"--headless", "--save", "save.db", "--frames", "5", "--dump", "-"}, "", c.as);
        ASSERT_EQ(std::system(("chmod 0755 '" + dir_.string() + "'").c_str()), 0);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("cannot be written"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("progress of this run was not saved"), std::string::npos) << r.err;
        const auto d = nlohmann::json::parse(r.out, nullptr, false);
        ASSERT_FALSE(d.is_discarded()) << r.out;
        EXPECT_EQ(d["pp"]["_CurrentLevel"], 4) << "the progress in the file, not a fresh game";
        EXPECT_EQ(d["texts"]["Save_Notice_Text"], "Progress is not being saved");
        fs::permissions(Path("save.db"), fs::perms(0644));
        EXPECT_TRUE(Read(Path("save.db")) == before);
    }
}

TEST_F(Save_Robustness, ASecondCopyOfTheGameOnTheSameSaveIsRefused) {
    const fs::path save = Path("save.db");
    pid_t first = Start({"--headless", "--save", save.string(), "--level", "3", "--frames", "100000000"});
    ASSERT_GE(first, 0);
    for (int i = 0; i < 600 && !fs::exists(save); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Outcome r = App({"--headless", "--save", "save.db", "--level", "1", "--frames", "5"});
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("is in use by another copy of the game"), std::string::npos) << r.err;
    EXPECT_EQ(Rows(save).at("_CurrentLevel"), 2) << "the first copy's progress stands";
}

// A scripted run's writes reach the save once the script has run through, not at the end of
// the run: a kill during the frames after it keeps them, and the next start reads them.
TEST_F(Save_Robustness, AScriptsWritesAreSavedOnceItHasRunThrough) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string script;
        std::string key;
        int64_t value;
    };
    const Case cases[] = {
        {"a set line", {}, "set PlayerCash 777\nwait 1\n", "_PlayerCash", 777},
        // The music switch counts presses; the board starts it at 1.
        {"the music switch of the settings", {"--level", "1"},
         "wait 4\nclick Button_Settings\nwait 1\nclick SwitchMusic\nwait 1\n", "_PlayerMusicState", 2},
    };
    const fs::path save = Path("save.db");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(save);
        Write(Path("s.txt"), c.script);
        std::vector<std::string> args = {"--headless", "--save", save.string(), "--script", Path("s.txt").string(),
                                         "--frames", "100000000"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        pid_t child = Start(args);
        ASSERT_GE(child, 0);
        bool saved = false;
        for (int i = 0; i < 1200 && !saved; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const auto rows = fs::exists(save) ? Rows(save) : std::map<std::string, int64_t>{};
            saved = rows.count(c.key) && rows.at(c.key) == c.value;
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the run was still going when its writes were found";
        ASSERT_TRUE(saved) << Read(dir_ / "child.err");
        Outcome r = App({"--headless", "--save", "save.db", "--frames", "1", "--dump", "-"});
        EXPECT_EQ(r.status, 0) << r.err;
        const auto d = nlohmann::json::parse(r.out, nullptr, false);
        ASSERT_FALSE(d.is_discarded()) << r.out;
        EXPECT_EQ(d["pp"][c.key], c.value) << "read back after the restart";
    }
}

// The game plays unattended and is killed at random moments (in the middle of a move, a pass
// or the write after it). After each kill the save must be sound, must never go back, and
// must hold a pass whole: the level and the balls it paid move together.
TEST_F(Save_Robustness, KilledAtRandomMomentsTheSaveStaysSoundAndNeverGoesBack) {
    std::mt19937 random(2024);
    // How long one level takes here, so the kills spread over whole runs on a slow machine too.
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(App({"--headless", "--save", "probe.db", "--level", "1", "--bot", "greedy", "--seed", "1"}).status,
              0);
    const double runMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();

    const fs::path save = Path("save.db");
    int64_t level = 0, balls = 0;
    int passesSeen = 0;
    for (int k = 0; k < 50; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k));
        const std::string levelArg = std::to_string(level + 1);
        const std::string seed = std::to_string(k + 1);
        pid_t child = Start({"--headless", "--save", save.string(), "--level", levelArg, "--bot", "greedy", "--seed", seed});
        ASSERT_GE(child, 0);
        std::uniform_real_distribution<double> at(0.0, runMs * 1.2);
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(at(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << Read(dir_ / "child.err");

        if (!fs::exists(save)) continue;  // killed before the file was made
        std::string check;
        const auto rows = Rows(save, &check);
        ASSERT_EQ(check, "ok");
        const int64_t nowLevel = rows.count("_CurrentLevel") ? rows.at("_CurrentLevel") : 0;
        const int64_t nowBalls = rows.count("_PlayerBalls") ? rows.at("_PlayerBalls") : 0;
        ASSERT_GE(nowLevel, level);
        ASSERT_GE(nowBalls, balls);
        ASSERT_EQ(nowLevel > level, nowBalls > balls) << "level " << nowLevel << ", balls " << nowBalls;
        passesSeen += int(nowLevel - level);
        level = nowLevel;
        balls = nowBalls;
    }
    // Some runs were long enough to pass their level, so passes were among the moments hit.
    EXPECT_GT(passesSeen, 0);
}

}  // namespace
