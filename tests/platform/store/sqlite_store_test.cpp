/*
 * Runs the SQLite-backed key-value store against real files in a temporary folder made afresh for
 * each fixture test, and checks both what the store answers and what is left on disk. The disk
 * side is read past the store, as raw bytes or through a separate SQLite connection. Crashes,
 * foreign permissions and a second running copy are played by forked children, while a full disk
 * is imitated with a file size limit. A store has to be released before its save is opened again,
 * so many tests close it with a scope, a reset or a temporary that ends with its statement.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>

#include "platform/store/SqliteStore.h"

namespace fs = std::filesystem;
using pf::KeyValueStore;
using pf::SqliteStore;

namespace {

// Binary mode and the iterator pair take each byte up to the end, NULs included. A file that
// cannot be opened gives an empty string rather than an error.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// bytes are in place when this returns.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Works through its own connection, past the store's checks. sqlite3_open creates a missing file
// but not its folder. A failed ASSERT leaves only this helper: the calling test is marked failed
// and runs on.
void runSql(const fs::path& p, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A plain substring search, so a line naming "save.db-wal" also counts as naming "save.db". Pass
// the longer name when the test is about the file beside the save.
bool hasErrorNaming(const pf::Log& log, const fs::path& p) {
    for (auto& line : log.lines())
        if (line.level == pf::LogLevel::Error && line.text.find(p.string()) != std::string::npos) return true;
    return false;
}

class SqliteStoreTest : public ::testing::Test {
protected:
    // mkdtemp writes the chosen name over the X's, hence the mutable string, and makes the folder
    // accessible to its owner alone. The "save" folder is left out on purpose: opening the store
    // creates it, and tests that plant a file first must create it themselves.
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "stackisles-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        path = dir / "save" / "save.db";
    }
    // The error_code overload keeps a failed cleanup from throwing out of the teardown.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Every open in a test writes to the same log, so tests clear it before the step whose
    // messages they check.
    SqliteStore::OpenResult open() { return SqliteStore::open(path, log); }
    // rfind with position 0 is a prefix test. A "-wal" file moved along with its save has the same
    // prefix and would be listed too. The folder must exist, or the iterator throws.
    std::vector<fs::path> setAsideFiles() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(path.parent_path()))
            if (e.path().filename().string().rfind("save.db.corrupt-", 0) == 0) out.push_back(e.path());
        return out;
    }

    // Root of all the test writes; TearDown removes it whole.
    fs::path dir;
    // A test may point this elsewhere before it calls open().
    fs::path path;
    pf::Log log;
};

TEST_F(SqliteStoreTest, EveryValueSurvivesReopenUnchanged) {
    // NaN compares unequal even to itself, so it is checked with isnan further down instead of
    // EXPECT_EQ.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Values picked at the edges of each type, plus strings that look like numbers or SQL and an
    // empty key. The explicit length 3 keeps the NUL inside "a\0b"; without it the string would
    // stop after the "a".
    const std::map<std::string, KeyValueStore::Value> written = {
        {"zero", int32_t(0)},
        {"negative", int32_t(-1)},
        {"min", int32_t(INT32_MIN)},
        {"max", int32_t(INT32_MAX)},
        {"half", 1.5f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"infinite", -std::numeric_limits<float>::infinity()},
        {"not-a-number", nan},
        {"empty", std::string()},
        {"leading-zeros", std::string("007")},  // must stay text, not become 7
        {"number-like", std::string("1.5e3")},
        {"date", std::string("2024-03-07 09:05:01")},
        {"unicode", std::string("\xC3\x9Cn\xC3\xAF \xF0\x9F\x8D\x8E")},
        {"nul-inside", std::string("a\0b", 3)},
        {"quote's \"key\"; DROP TABLE kv; --", std::string("'); DELETE FROM kv; --")},
        {"", int32_t(42)},
    };
    {
        // The block closes the first store before the second opens, so what is read below came
        // from the file and not from memory.
        auto opened = open();
        ASSERT_TRUE(opened.persistent);
        for (auto& [key, value] : written) {
            if (auto i = std::get_if<int32_t>(&value)) opened.store->setInt(key, *i);
            if (auto f = std::get_if<float>(&value)) opened.store->setFloat(key, *f);
            if (auto s = std::get_if<std::string>(&value)) opened.store->setString(key, *s);
        }
    }
    auto reopened = open();
    ASSERT_TRUE(reopened.persistent);
    auto& store = *reopened.store;
    auto all = store.all();
    // Comparing sizes catches keys that were merged or added, which looking up each written key
    // would miss.
    ASSERT_EQ(all.size(), written.size());
    for (auto& [key, value] : written) {
        SCOPED_TRACE("key \"" + key + "\"");
        ASSERT_TRUE(store.hasKey(key));
        if (auto i = std::get_if<int32_t>(&value)) {
            // The fallbacks here and below (99, "fallback", 9) match none of the written values,
            // so a lost or mistyped entry cannot pass by luck.
            EXPECT_EQ(store.getInt(key, 99), *i);
        }
        if (auto s = std::get_if<std::string>(&value)) {
            EXPECT_EQ(store.getString(key, "fallback"), *s);
        }
        if (auto f = std::get_if<float>(&value)) {
            if (std::isnan(*f))
                EXPECT_TRUE(std::isnan(store.getFloat(key, 9)));
            else
                EXPECT_EQ(store.getFloat(key, 9), *f);
        }
    }
    EXPECT_TRUE(log.lines().empty());
}

// Each value keeps the type it was written with and is not converted on reading: int 5 is not
// given out as 5.0, nor the text "12" as 12.
TEST_F(SqliteStoreTest, ReadingAnotherTypeGivesTheFallback) {
    {
        auto s = open().store;
        s->setInt("i", 5);
        s->setFloat("f", 2.5f);
        s->setString("s", "12");
        s->setInt("changes", 1);
        // Writing a key again under another type replaces type and value together, so after the
        // reopen getInt gives its fallback and getString the new text.
        s->setString("changes", "now text");
    }
    auto s = open().store;
    EXPECT_EQ(s->getFloat("i", -1), -1);
    EXPECT_EQ(s->getString("i", "x"), "x");
    EXPECT_EQ(s->getInt("f", -1), -1);
    EXPECT_EQ(s->getString("f", "x"), "x");
    EXPECT_EQ(s->getInt("s", -1), -1);
    EXPECT_EQ(s->getFloat("s", -1), -1);
    EXPECT_EQ(s->getInt("changes", -1), -1);
    EXPECT_EQ(s->getString("changes"), "now text");
    EXPECT_EQ(s->getInt("missing", 60), 60);
    EXPECT_EQ(s->getString("missing"), "");
}

TEST_F(SqliteStoreTest, DeletionsPersist) {
    {
        auto s = open().store;
        s->setInt("a", 1);
        s->setInt("b", 2);
        s->setString("_ChipsFromRunner", "3");
        s->deleteKey("_ChipsFromRunner");
        // Deleting a key that was not set must be harmless and leave the others alone.
        s->deleteKey("never-there");
        EXPECT_FALSE(s->hasKey("_ChipsFromRunner"));
        EXPECT_TRUE(s->hasKey("a"));
    }
    {
        auto s = open().store;
        EXPECT_FALSE(s->hasKey("_ChipsFromRunner"));
        EXPECT_EQ(s->getInt("b"), 2);
        // The write after deleteAll shows that the store stays usable, and the last reopen that
        // just this one key is in the file, with no old row coming back.
        s->deleteAll();
        EXPECT_TRUE(s->all().empty());
        s->setInt("after", 7);
        s->flush();
    }
    auto s = open().store;
    EXPECT_EQ(s->all(), (std::map<std::string, KeyValueStore::Value>{{"after", int32_t(7)}}));
}

// The child sends each index down a pipe after its setInt returned, so an index read here stands
// for a write that has to outlive the kill.
TEST_F(SqliteStoreTest, KilledProcessKeepsEveryWriteThatReturned) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        pf::Log childLog;
        auto opened = SqliteStore::open(path, childLog);
        // _exit ends the child without running the test framework's exit handlers, which belong to
        // the parent.
        if (!opened.persistent) _exit(2);
        // Each write is acknowledged only after it returned; the parent kills us mid-stream.
        for (int32_t i = 0;; ++i) {
            opened.store->setInt("k" + std::to_string(i), i * 7);
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
        }
    }
    // With the parent's copy of the write end closed, a child that dies early makes read return 0
    // instead of blocking for good.
    close(fds[1]);
    int32_t last = -1;
    // Indexes arrive in order from 0, so after 300 reads last is 299. The child keeps writing
    // meanwhile and may have stored more.
    for (int n = 0; n < 300; ++n) {
        int32_t i;
        ASSERT_EQ(read(fds[0], &i, sizeof i), ssize_t(sizeof i)) << "the writer stopped early";
        last = i;
    }
    // SIGKILL cannot be caught, so no destructor runs in the child and nothing is closed in good
    // order.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(fds[0]);
    // Confirms the child was killed in mid-stream and had not left through one of its _exit calls.
    ASSERT_TRUE(WIFSIGNALED(status));

    auto opened = open();
    ASSERT_TRUE(opened.persistent);
    // Checks the acknowledged writes k0 to k299, with k299 holding 2093. Later keys may or may not
    // be there, so they are not checked.
    for (int32_t i = 0; i <= last; ++i)
        ASSERT_EQ(opened.store->getInt("k" + std::to_string(i), -1), i * 7) << i;
    EXPECT_TRUE(log.lines().empty());
}

// The log beside the save cut short or damaged, as a crash or a failing disk leaves it: the save
// opens with the commits up to the last whole one in the log, in order, none half-applied, and
// takes writes again. Nothing is set aside: the file itself is sound.
TEST_F(SqliteStoreTest, TornOrDamagedLogKeepsAWholePrefixOfTheCommits) {
    constexpr int kCommits = 20;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        pf::Log childLog;
        auto opened = SqliteStore::open(path, childLog);
        if (!opened.persistent) _exit(2);
        for (int32_t i = 0; i < kCommits; ++i) opened.store->setInt("k" + std::to_string(i), i * 7);
        _exit(0);  // no close, no checkpoint: the commits stay in the log
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // SQLite derives both names from the database path: the write-ahead log and its shared-memory
    // index.
    const fs::path wal = path.string() + "-wal", shm = path.string() + "-shm";
    // Taken once while no process has the save open; each case below starts again from these same
    // bytes.
    const std::string file = readBytes(path), log0 = readBytes(wal);
    ASSERT_GT(log0.size(), 4096u) << "the commits are in the log";

    // The tear functions capture nothing, so they convert to plain function pointers. They take
    // the log by value and can alter their copy freely.
    struct Case {
        const char* name;
        std::string (*tear)(std::string log);
        int atLeast, atMost;  // how many of the commits survive
    };
    // Losing or spoiling the last frame costs at least the last commit, hence at most 19 of 20.
    // How many more go is left open, so the lower bound is 0. Without a valid header no frame
    // counts, so nothing survives, while bytes added after the last commit fail the frame checks
    // and cost nothing.
    const Case cases[] = {
        {"whole", [](std::string l) { return l; }, kCommits, kCommits},
        {"cut inside its last frame", [](std::string l) { return l.substr(0, l.size() - 10); }, 0, kCommits - 1},
        {"cut at half", [](std::string l) { return l.substr(0, l.size() / 2); }, 0, kCommits - 1},
        {"cut inside its header", [](std::string l) { return l.substr(0, 20); }, 0, 0},
        {"empty", [](std::string) { return std::string(); }, 0, 0},
        {"a byte of its last frame flipped",
         [](std::string l) {
             // A frame carries a whole database page, at least 512 bytes, so 50 bytes from the end
             // is inside the last one and its checksum stops matching.
             l[l.size() - 50] = char(l[l.size() - 50] ^ 0xff);
             return l;
         },
         0, kCommits - 1},
        {"a byte of its header flipped",
         [](std::string l) {
             // Byte 10 lies in the 32-byte log header, which has a checksum of its own.
             l[10] = char(l[10] ^ 0xff);
             return l;
         },
         0, 0},
        {"garbage after it", [](std::string l) { return l + std::string(5000, '\x5a'); }, kCommits, kCommits},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are put back each time, since opening and writing in the previous case
        // changed them.
        writeBytes(path, file);
        writeBytes(wal, c.tear(log0));
        fs::remove(shm);  // a fresh index, built from the log as it now is
        log.clear();
        auto opened = open();
        ASSERT_TRUE(opened.persistent);
        EXPECT_TRUE(opened.setAside.empty());
        // Counts the unbroken run from k0. If k0 to k9 are found, survived is 10, and the loop
        // below then demands that k10 to k19 are absent, so a gap in the middle fails the test.
        int survived = 0;
        while (survived < kCommits && opened.store->hasKey("k" + std::to_string(survived))) ++survived;
        EXPECT_GE(survived, c.atLeast);
        EXPECT_LE(survived, c.atMost);
        for (int i = 0; i < kCommits; ++i)
            if (i < survived)
                EXPECT_EQ(opened.store->getInt("k" + std::to_string(i)), i * 7) << i;
            else
                EXPECT_FALSE(opened.store->hasKey("k" + std::to_string(i))) << "commit " << i << " after a lost one";
        // Shows that the recovered store takes writes and that they last; the reset comes first so
        // that the second open finds the save free.
        opened.store->setInt("after", 1);
        opened.store.reset();
        EXPECT_EQ(open().store->getInt("after"), 1);
        EXPECT_TRUE(setAsideFiles().empty());
    }
}

// The cases go from bytes that are no database at all to sound databases with the wrong tables;
// both kinds must be moved away whole and replaced by an empty store.
TEST_F(SqliteStoreTest, InvalidFileIsSetAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        void (*make)(const fs::path&);
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const fs::path& p) {
             // The length 13 counts the ten letters and spaces plus the three bytes after them;
             // without it the text would end at the NUL.
             writeBytes(p, std::string("not a save\0\x01\xff", 13) + std::string(5000, 'x'));
         }},
        {"truncated header", [](const fs::path& p) { writeBytes(p, "SQLite format 3"); }},
        {"another program's database",
         [](const fs::path& p) { runSql(p, "CREATE TABLE scores (name TEXT, points INT)"); }},
        {"save table of another shape",
         [](const fs::path& p) { runSql(p, "CREATE TABLE kv (k TEXT, v BLOB)"); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(path.parent_path());
        c.make(path);
        // Read before the open, which moves the file, so the moved copy can be compared byte for
        // byte.
        const std::string original = readBytes(path);
        const fs::path wal = path.string() + "-wal";
        // Planted after make, whose own SQLite connection is closed by then and cannot touch it.
        writeBytes(wal, "log left by the last run");
        log.clear();

        auto opened = open();
        ASSERT_TRUE(opened.persistent);
        ASSERT_FALSE(opened.setAside.empty());
        EXPECT_EQ(opened.setAside.parent_path(), path.parent_path());
        EXPECT_EQ(opened.setAside.filename().string().rfind("save.db.corrupt-", 0), 0u) << opened.setAside;
        EXPECT_TRUE(readBytes(opened.setAside) == original) << "the set-aside file differs from the original";
        EXPECT_TRUE(hasErrorNaming(log, path));
        // The log beside the file travels with it, so the fresh store cannot replay it.
        EXPECT_EQ(readBytes(opened.setAside.string() + "-wal"), "log left by the last run");

        // The replacement must be an ordinary save: it keeps a value, and the next open accepts it
        // without setting anything aside.
        opened.store->setInt("fresh", 1);
        opened.store.reset();
        auto again = open();
        EXPECT_TRUE(again.setAside.empty());
        EXPECT_EQ(again.store->getInt("fresh"), 1);
        // The store lets go of its files before their folder is removed for the next case.
        again.store.reset();
        fs::remove_all(path.parent_path());
    }
}

TEST_F(SqliteStoreTest, SetAsideNeverReplacesAnEarlierOne) {
    fs::create_directories(path.parent_path());
    writeBytes(path, "first bad file");
    // Moves the first bad file away and leaves a fresh save under the old name, which the next
    // write overwrites with the second bad content.
    open();
    writeBytes(path, "second bad file");
    open();
    auto aside = setAsideFiles();
    // Two moves within moments of each other need two different names, or the later one would
    // destroy the earlier file.
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents{readBytes(aside[0]), readBytes(aside[1])};
    // Directory order is unspecified and the names are not known here, so the contents are sorted
    // before comparing.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first bad file", "second bad file"}));
}

// To SQLite a zero-length file is a valid empty database, so it is filled in as a new save and not
// treated as damage.
TEST_F(SqliteStoreTest, EmptyFileBecomesAStoreWithoutComplaint) {
    fs::create_directories(path.parent_path());
    writeBytes(path, "");
    auto opened = open();
    EXPECT_TRUE(opened.persistent);
    EXPECT_TRUE(opened.setAside.empty());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(setAsideFiles().empty());
}

TEST_F(SqliteStoreTest, UnreadableRowCostsOnlyItsKey) {
    open().store->setInt("good", 3);
    // Rows the store would not write itself: text under an int, 4294967296 (2^32, which would
    // become 0 if cut to 32 bits), and a type name it does not know.
    runSql(path,
           "INSERT INTO kv VALUES ('bad-int', 'int', 'abc'); INSERT INTO kv VALUES ('too-big', 'int', "
           "4294967296);"
           "INSERT INTO kv VALUES ('odd-type', 'blob', x'00');");
    log.clear();
    auto opened = open();
    ASSERT_TRUE(opened.persistent);
    EXPECT_TRUE(opened.setAside.empty());
    EXPECT_EQ(opened.store->getInt("good"), 3);
    for (const char* key : {"bad-int", "too-big", "odd-type"}) {
        EXPECT_FALSE(opened.store->hasKey(key)) << key;
        // Exactly one message per key: the player's log names each lost value once, and the good
        // row beside it causes none.
        EXPECT_EQ(log.count("The save file \"" + path.string() + "\" holds an unreadable value under \"" +
                            key + "\"; that key reads as unset."),
                  1u)
            << key;
    }
    // A new write takes the place of the unreadable row, so the key is whole again after the next
    // open.
    opened.store->setInt("bad-int", 4);
    opened.store.reset();
    EXPECT_EQ(open().store->getInt("bad-int"), 4);
}

TEST_F(SqliteStoreTest, UnusableLocationFallsBackToMemory) {
    writeBytes(dir / "a-file", "x");
    // A regular file as the parent stops even root, which a folder without write permission would
    // not.
    path = dir / "a-file" / "save.db";  // its folder cannot exist
    auto opened = open();
    EXPECT_FALSE(opened.persistent);
    // The caller gets a working store even when nothing can be saved; persistent is what tells the
    // two apart.
    ASSERT_TRUE(opened.store);
    EXPECT_TRUE(hasErrorNaming(log, path));
    opened.store->setInt("still works", 5);
    EXPECT_EQ(opened.store->getInt("still works"), 5);
}

TEST_F(SqliteStoreTest, SaveLockedByAnotherProcessIsNotMoved) {
    // The returned store is a temporary and closes at the end of this statement, before the other
    // connection asks for its lock.
    open().store->setInt("PlayerCash", 120);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    auto opened = open();
    // A locked save is busy, not broken. Moving it aside would take it from under the program
    // using it, so the run falls back to memory instead.
    EXPECT_FALSE(opened.persistent);
    EXPECT_TRUE(hasErrorNaming(log, path));
    EXPECT_TRUE(setAsideFiles().empty());
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    // In exclusive locking mode the COMMIT alone does not give up the file lock; closing the
    // connection does.
    sqlite3_close(other);
    EXPECT_EQ(open().store->getInt("PlayerCash"), 120);
}

// What a store opened in a child process saw, as one line: the child may run as another user.
struct Seen {
    // The defaults describe a failed run, so a child that dies before reporting does not look like
    // a success.
    bool persistent = false;
    int32_t cash = -1;
    bool problem = false;         // writeProblem() said why from the start
    bool holdsWrites = false;     // a write reads back in the run
    bool errorNamesFile = false;  // the log's error names the save file (or the file in the way)
    std::string refused;
};

// Opens the store at `path` in a child process; as root the child drops to "nobody" first, so
// that file permissions bind it as they bind a player.
// With `fullDisk` no file of the child may grow at all.
Seen openInChild(const fs::path& path, const fs::path& named, bool fullDisk = false) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        // The groups go first: once setuid has given up root, the process may no longer change
        // them. Root has to be dropped because it passes over file permissions, and the read-only
        // cases would then prove nothing.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        if (fullDisk) {
            // Going over the limit raises SIGXFSZ, which kills the process by default. Ignored,
            // the write just fails with an error the store can handle.
            signal(SIGXFSZ, SIG_IGN);
            const rlimit none{0, 0};
            setrlimit(RLIMIT_FSIZE, &none);
        }
        pf::Log log;
        auto opened = SqliteStore::open(path, log);
        Seen seen;
        seen.persistent = opened.persistent;
        // Read before the child's own write below, so this is what came from the save.
        // writeProblem is likewise asked before any write, to show that the trouble was known from
        // the start.
        seen.cash = opened.store->getInt("_PlayerCash", -1);
        seen.problem = !opened.store->writeProblem().empty();
        seen.refused = opened.refused;
        opened.store->setInt("_PlayerCash", 5);
        seen.holdsWrites = opened.store->getInt("_PlayerCash") == 5;
        seen.errorNamesFile = hasErrorNaming(log, named);
        if (!seen.errorNamesFile)
            for (auto& l : log.lines()) std::fprintf(stderr, "child log: %s\n", l.text.c_str());
        // _exit runs no destructors, so the store is closed by hand.
        opened.store.reset();
        // The refusal goes last because it may contain spaces. A readable but unwritable save with
        // 120 in it, and no refusal, is sent as "0 120 1 1 1 ".
        const std::string line = std::to_string(seen.persistent) + " " + std::to_string(seen.cash) + " " +
                                 std::to_string(seen.problem) + " " + std::to_string(seen.holdsWrites) + " " +
                                 std::to_string(seen.errorNamesFile) + " " + seen.refused;
        // The file size limit covers regular files and not pipes, so the report gets through with
        // fullDisk as well.
        if (write(fds[1], line.data(), line.size()) != ssize_t(line.size())) _exit(4);
        _exit(0);
    }
    // Must come before the read loop, which ends when the last write end is closed; the parent's
    // own copy would keep it waiting forever.
    close(fds[1]);
    std::string line;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) line.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    Seen seen;
    // Read as ints and turned into bools below. An empty line from a child that left early changes
    // nothing, so the defaults stay and the caller's checks fail.
    int persistent = 0, problem = 0, holds = 0, names = 0;
    std::istringstream in(line);
    in >> persistent >> seen.cash >> problem >> holds >> names;
    // Skips the separating space, then takes the rest of the line with its inner spaces. With
    // nothing after the space, refused stays empty.
    std::getline(in >> std::ws, seen.refused);
    seen.persistent = persistent;
    seen.problem = problem;
    seen.holdsWrites = holds;
    seen.errorNamesFile = names;
    return seen;
}

// Every way a valid save can be there but not writable, and every way it can be in the way
// without being readable: the run goes on from whatever can be read, says from the start that
// nothing is being saved, and the file is neither changed nor moved.
TEST_F(SqliteStoreTest, SaveThatCannotBeWrittenIsReadAndLeftAlone) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& save);
        int32_t cash;             // what the run starts from: the save's 120, or nothing (-1)
        const char* inTheWay;     // the file the error names, beside the save ("" for the save)
        bool fullDisk = false;    // no file may grow while the game runs
    };
    const Case cases[] = {
        {"save and its folder read-only",
         [](const fs::path& p) {
             chmod(p.c_str(), 0444);
             // Without write permission on the folder no log or index can be created beside the
             // save, so it has to be read without them.
             chmod(p.parent_path().c_str(), 0555);
         },
         120, ""},
        {"log beside it not to be opened (another user's)",
         [](const fs::path& p) {
             // The log is empty, so the save by itself holds everything and 120 can still be read
             // though the log cannot be opened.
             writeBytes(p.string() + "-wal", "");
             chmod((p.string() + "-wal").c_str(), 0);
         },
         120, ""},
        {"log beside it a folder", [](const fs::path& p) { fs::create_directories(p.string() + "-wal"); }, 120,
         "-wal"},
        {"shared-memory file beside it a folder",
         [](const fs::path& p) { fs::create_directories(p.string() + "-shm"); }, 120, "-shm"},
        {"log beside it a dangling link",
         [](const fs::path& p) { fs::create_symlink(p.parent_path() / "gone", p.string() + "-wal"); }, 120, "-wal"},
        {"a full disk at the start", [](const fs::path&) {}, 120, "", true},
        {"save not readable", [](const fs::path& p) { chmod(p.c_str(), 0); }, -1, ""},
        {"a folder in place of the save",
         [](const fs::path& p) {
             fs::remove(p);
             fs::create_directories(p / "inside");
         },
         -1, ""},
        {"a dangling link in place of the save",
         [](const fs::path& p) {
             fs::remove(p);
             fs::create_symlink(p.parent_path() / "gone.db", p);
         },
         -1, ""},
        {"written by a newer version of the game",
         [](const fs::path& p) {
             const std::string newer = "PRAGMA user_version=" + std::to_string(SqliteStore::Format_Version + 1);
             runSql(p, newer.c_str());
         },
         -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes a sound save and closes it within the statement, so the case acts on a save at
        // rest.
        open().store->setInt("_PlayerCash", 120);
        // Readable by anyone, writable by anyone: only what the case does stands in the way.
        chmod(dir.c_str(), 0755);
        chmod(path.parent_path().c_str(), 0777);
        chmod(path.c_str(), 0666);
        c.make(path);
        std::error_code ec;
        // symlink_status looks at the link and not its target, so a dangling link or a folder is
        // not regular and the byte comparison is skipped for it.
        const bool regular = fs::is_regular_file(fs::symlink_status(path, ec));
        std::string before;
        struct stat made {};
        if (regular && ::stat(path.c_str(), &made) == 0) {
            // The case may have taken away read permission, so it is lifted just to copy the
            // bytes. The exact mode goes back before the child runs; 07777 keeps the permission
            // bits and drops the file type.
            chmod(path.c_str(), 0644);
            before = readBytes(path);
            chmod(path.c_str(), made.st_mode & 07777);
        }

        const Seen seen = openInChild(path, path.string() + c.inTheWay, c.fullDisk);
        EXPECT_FALSE(seen.persistent);
        EXPECT_EQ(seen.cash, c.cash);
        EXPECT_TRUE(seen.problem) << "the game shows that progress is not being saved";
        EXPECT_TRUE(seen.holdsWrites);
        EXPECT_TRUE(seen.errorNamesFile);
        // Being unwritable is not the same as being in use by another copy, which is the case that
        // fills refused.
        EXPECT_EQ(seen.refused, "");

        // A read-only folder would stop both the checks below and its own removal.
        chmod(path.parent_path().c_str(), 0755);
        if (regular) {
            chmod(path.c_str(), 0644);
            EXPECT_TRUE(readBytes(path) == before) << "the save was changed";
        }
        EXPECT_TRUE(setAsideFiles().empty());
        fs::remove_all(path.parent_path());
    }
}

// The save file stops being the one the store opened while the game runs: the writes after
// that are reported as not saved instead of going into a file nobody will read.
TEST_F(SqliteStoreTest, SaveDeletedOrReplacedWhileOpenIsAWriteProblem) {
    struct Case {
        const char* name;
        void (*act)(const fs::path& save);
        // A word the message must contain, so the rest of its wording may change.
        const char* problem;
    };
    const Case cases[] = {
        {"deleted", [](const fs::path& p) { fs::remove(p); }, "deleted"},
        {"replaced by another file",
         [](const fs::path& p) {
             // Renaming over the path puts a different file there, while the running store still
             // has the old one open.
             writeBytes(p.string() + ".new", "");
             fs::rename(p.string() + ".new", p);
         },
         "replaced"},
        {"replaced by a copy of itself",
         [](const fs::path& p) {
             // Here the bytes are identical, so comparing contents would notice nothing; the store
             // has to tell one file from another.
             fs::copy_file(p, p.string() + ".copy");
             fs::rename(p.string() + ".copy", p);
         },
         "replaced"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, including the file it put in place of the save.
        fs::remove_all(path.parent_path());
        auto opened = open();
        ASSERT_TRUE(opened.persistent);
        opened.store->setInt("_CurrentLevel", 3);
        // Folds the log into the save, so the copy made by the last case holds the same data as
        // the file it replaces.
        opened.store->flush();
        log.clear();
        c.act(path);
        // The first write after the change has to notice it; nothing else is called before
        // writeProblem is checked.
        opened.store->setInt("_CurrentLevel", 4);
        EXPECT_NE(opened.store->writeProblem().find(c.problem), std::string::npos) << opened.store->writeProblem();
        EXPECT_TRUE(hasErrorNaming(log, path));
        EXPECT_EQ(opened.store->getInt("_CurrentLevel"), 4) << "the run goes on with its values";
    }
}

TEST_F(SqliteStoreTest, SecondCopyOnTheSameSaveIsRefused) {
    auto first = open();
    ASSERT_TRUE(first.persistent);
    first.store->setInt("_CurrentLevel", 13);
    // Opens folder and file to every user, so that the child, perhaps running as another one, is
    // turned away only because the save is in use.
    chmod(dir.c_str(), 0755);
    chmod(path.parent_path().c_str(), 0777);
    chmod(path.c_str(), 0666);
    const Seen second = openInChild(path, path);
    EXPECT_NE(second.refused.find("in use by another copy of the game"), std::string::npos) << second.refused;
    EXPECT_FALSE(second.persistent);
    // While this store lives the save stays taken; the open after it shows that releasing it is
    // enough.
    first.store.reset();
    // Once the first copy is gone the save is free again.
    auto again = open();
    EXPECT_TRUE(again.persistent);
    EXPECT_EQ(again.refused, "");
    EXPECT_EQ(again.store->getInt("_CurrentLevel"), 13);
}

// Files the process writes may grow no further than `bytes` while this lives: every write
// that would extend the log beside the save fails, as on a full disk.
class FileSizeLimit {
public:
    // Lowers only the soft limit. The hard one stays as it was, so the destructor can raise the
    // soft limit again without special rights.
    explicit FileSizeLimit(rlim_t bytes) {
        // Without this the signal would end the test process at the first refused write. It stays
        // ignored after the limit is lifted.
        signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

private:
    // Filled before the limit is lowered and put back by the destructor, so the restriction lasts
    // exactly one scope.
    rlimit old_{};
};

// What another program reading the file sees (not this store's copy).
std::map<std::string, std::string> fileRows(const fs::path& p) {
    std::map<std::string, std::string> out;
    sqlite3* db = nullptr;
    // Opened read-only so that looking cannot alter the save. If the open fails the result is an
    // empty map.
    if (sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return out;
    sqlite3_stmt* st = nullptr;
    // Values are fetched as text whatever their type, so int 7 appears as "7". If the table is
    // missing, st stays null and the loop is skipped.
    sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW)
        out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
            reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

TEST_F(SqliteStoreTest, RefusedWriteIsReportedHeldAndWrittenWithTheNextChange) {
    auto opened = open();
    ASSERT_TRUE(opened.persistent);
    auto& store = *opened.store;
    store.setInt("_CurrentLevel", 7);
    store.flush();  // the log beside the file starts empty again
    EXPECT_EQ(store.writeProblem(), "");
    log.clear();
    {
        // With a limit of 0 no regular file can take a byte, so both writes in this scope are
        // refused.
        FileSizeLimit full(0);
        store.setInt("_CurrentLevel", 8);
        store.setInt("_PlayerBalls", 170);
        EXPECT_NE(store.writeProblem(), "");
        // The run goes on with its values, but the file still holds what it held.
        EXPECT_EQ(store.getInt("_CurrentLevel"), 8);
        EXPECT_EQ(fileRows(path), (std::map<std::string, std::string>{{"_CurrentLevel", "7"}}));
        // One error for the trouble, naming the file, not one per refused write.
        EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                                [](const pf::LogLine& l) { return l.level == pf::LogLevel::Error; }),
                  1);
        EXPECT_TRUE(hasErrorNaming(log, path));
    }
    // A write to a different key carries the two held ones with it: the file goes from level 7
    // alone to level 8, 170 balls and 500 cash, and the problem is cleared.
    store.setInt("_PlayerCash", 500);
    EXPECT_EQ(store.writeProblem(), "");
    EXPECT_EQ(fileRows(path), (std::map<std::string, std::string>{
                                  {"_CurrentLevel", "8"}, {"_PlayerBalls", "170"}, {"_PlayerCash", "500"}}));
    opened.store.reset();
    EXPECT_EQ(open().store->getInt("_PlayerBalls"), 170);
}

TEST_F(SqliteStoreTest, BatchReachesTheFileInOneCommit) {
    auto opened = open();
    auto& store = *opened.store;
    store.setInt("_CurrentLevel", 7);
    store.setInt("_PlayerBalls", 120);
    {
        // Batches nest. When inner ends, or flush is called within it, nothing reaches the file;
        // the end of this outer one commits both writes together.
        pf::StoreBatch pass(store);
        store.setInt("_CurrentLevel", 8);
        {
            pf::StoreBatch inner(store);
            store.setInt("_PlayerBalls", 170);
            store.flush();  // a caller that flushes inside someone's batch must not split it
        }
        // A reader of the file (or a kill now) sees neither write of the pass.
        EXPECT_EQ(fileRows(path), (std::map<std::string, std::string>{{"_CurrentLevel", "7"},
                                                                      {"_PlayerBalls", "120"}}));
        // The store itself already answers with the uncommitted value, while the file still says
        // 120.
        EXPECT_EQ(store.getInt("_PlayerBalls"), 170);
    }
    EXPECT_EQ(fileRows(path),
              (std::map<std::string, std::string>{{"_CurrentLevel", "8"}, {"_PlayerBalls", "170"}}));

    // A refused batch leaves the file as it was, then arrives whole.
    store.flush();
    {
        // Declared before the batch so that it is destroyed after it: the batch then tries to
        // commit while the limit still holds. In the other order the commit would succeed.
        FileSizeLimit full(0);
        pf::StoreBatch purchase(store);
        store.setInt("_PlayerCash", 400);
        store.setInt("_PlayerHammerPowerUp", 1);
    }
    EXPECT_EQ(fileRows(path).count("_PlayerCash"), 0u);
    // Any change sets off the retry, even deleting a key that does not exist, and the two held
    // writes then arrive together.
    store.deleteKey("unused");
    EXPECT_EQ(fileRows(path).at("_PlayerHammerPowerUp"), "1");
    EXPECT_EQ(fileRows(path).at("_PlayerCash"), "400");
}

TEST_F(SqliteStoreTest, SaveFormatVersion) {
    // A new file carries the format number; a save from before the number existed gets it.
    open().store->setInt("_PlayerCash", 500);
    // Asks the file through a separate connection, so the number is the one on disk and not one
    // the store remembers.
    auto version = [&] {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr);
        sqlite3_step(st);
        const int v = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
        return v;
    };
    EXPECT_EQ(version(), SqliteStore::Format_Version);
    // Zero is what SQLite reports for a database whose version was not set, so this stands in for
    // the older save.
    runSql(path, "PRAGMA user_version=0");
    EXPECT_EQ(open().store->getInt("_PlayerCash"), 500);
    EXPECT_EQ(version(), SqliteStore::Format_Version);

    // A save from a newer game is neither written nor moved.
    const std::string newer = "PRAGMA user_version=" + std::to_string(SqliteStore::Format_Version + 1);
    runSql(path, newer.c_str());
    open().store->flush();  // fold the log in so the bytes compared are the whole file
    const std::string original = readBytes(path);
    log.clear();
    auto opened = open();
    EXPECT_FALSE(opened.persistent);
    // Must stay in memory: the bytes compared below would differ if it reached the file.
    opened.store->setInt("_PlayerCash", 1);
    opened.store.reset();
    EXPECT_EQ(readBytes(path), original);
    EXPECT_TRUE(setAsideFiles().empty());
    EXPECT_TRUE(hasErrorNaming(log, path));
    // The message about the version has to be the first one logged, so the reason is not buried
    // under later ones.
    EXPECT_TRUE(log.lines().front().text.find("newer version") != std::string::npos) << log.lines().front().text;
}

TEST_F(SqliteStoreTest, TableWithoutItsPrimaryKeyIsSetAside) {
    fs::create_directories(path.parent_path());
    // The columns are present and the row is readable, but nothing stops two rows from sharing one
    // key, so the table does not pass as a save.
    runSql(path, "CREATE TABLE kv (key TEXT, type TEXT, value); INSERT INTO kv VALUES ('_PlayerCash', 'int', 5)");
    auto opened = open();
    EXPECT_TRUE(opened.persistent);
    EXPECT_FALSE(opened.setAside.empty());
    EXPECT_TRUE(hasErrorNaming(log, path));
}

TEST(DefaultStorePath, FollowsTheEnvironment) {
    struct Case {
        std::map<std::string, std::string> env;
        fs::path expected;
    };
    // STACKISLES_SAVE wins and is taken as the whole file path. Next comes XDG_DATA_HOME, then
    // HOME with the usual subfolder. An empty variable counts as unset, and a relative
    // XDG_DATA_HOME is passed over.
    const Case cases[] = {
        {{{"HOME", "/home/p"}}, "/home/p/.local/share/stackisles/save.db"},
        {{{"HOME", "/home/p"}, {"XDG_DATA_HOME", "/data"}}, "/data/stackisles/save.db"},
        {{{"HOME", "/home/p"}, {"XDG_DATA_HOME", "relative/data"}},
         "/home/p/.local/share/stackisles/save.db"},
        {{{"HOME", "/home/p"}, {"XDG_DATA_HOME", ""}}, "/home/p/.local/share/stackisles/save.db"},
        {{{"HOME", "/home/p"}, {"XDG_DATA_HOME", "/data"}, {"STACKISLES_SAVE", "/tmp/my.db"}}, "/tmp/my.db"},
        {{{"HOME", "/home/p"}, {"STACKISLES_SAVE", ""}}, "/home/p/.local/share/stackisles/save.db"},
    };
    for (auto& c : cases) {
        // The lookup is handed in, so the test need not touch the real environment. Like getenv it
        // gives null for an unset name, which is distinct from an empty value.
        auto path = pf::defaultStorePath([&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(path, c.expected);
    }
}

}  // namespace
