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
    Write(Path("dump-over-save.txt"), "set PlayerCash 9\nwait 1\ndump ./save.db\n");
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
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (fs::path out = dir_ / "child.err"; FILE* f = std::fopen(out.c_str(), "w")) dup2(fileno(f), 2);
            execl(bin_.c_str(), bin_.c_str(), "--headless", "--save", save.c_str(), "--level", levelArg.c_str(),
                  "--bot", "greedy", "--seed", seed.c_str(), "--content", content_.c_str(), nullptr);
            _exit(127);
        }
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
