#include "platform/store/SqliteStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

namespace pf {

namespace fs = std::filesystem;

namespace {

// The type column says which getter may read a row; the value column has no declared type
// so that SQLite never converts what it holds (a string "007" stays a string).
constexpr const char* kCreateTable =
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";
constexpr const char* kTypeInt = "int";
constexpr const char* kTypeFloat = "float";
constexpr const char* kTypeString = "string";

std::string quoted(const fs::path& p) {
    std::string out(1, '"');
    out.append(p.native()).push_back('"');
    return out;
}

std::string lastError(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

// Why a file could not become a store: Invalid files are set aside, anything else is left
// exactly as it is (a valid save we merely cannot use right now must not be moved). An
// Unusable save is still read, read-only; a Newer one is not even read.
enum class Failure { None, Invalid, Unusable, Newer };

struct Attempt {
    sqlite3* db = nullptr;
    Failure failure = Failure::None;
    std::string reason;
};

Failure classify(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_READONLY:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        // A file we may not open (or whose log beside it we may not open) says nothing about
        // what is inside it.
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return Failure::Unusable;
        default:
            return Failure::Invalid;
    }
}

// Runs a statement that returns at most a few text rows; gives them back.
int queryText(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        auto text = sqlite3_column_text(st, 0);
        rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string newerReason(long version) {
    return "it was written by a newer version of the game (save format " + std::to_string(version) +
           "; this version reads up to " + std::to_string(SqliteStore::Format_Version) + ")";
}

Attempt openFile(const fs::path& path, bool create) {
    Attempt a;
    auto fail = [&](int code, std::string reason, Failure failure = Failure::None) {
        a.failure = failure != Failure::None ? failure : classify(code);
        a.reason = std::move(reason);
        sqlite3_close_v2(a.db);
        a.db = nullptr;
        return a;
    };
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path side = path.string() + suffix;
        std::error_code ec;
        auto st = fs::symlink_status(side, ec);
        if (fs::exists(st) && !fs::is_regular_file(side, ec))
            return fail(SQLITE_CANTOPEN, "the file beside it, " + quoted(side) + ", is not a regular file");
    }
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.c_str(), &a.db, flags, nullptr);
    if (rc != SQLITE_OK) return fail(rc, lastError(a.db));
    sqlite3_extended_result_codes(a.db, 1);
    sqlite3_busy_timeout(a.db, 1000);
    // Closing would otherwise fold the log beside the file into it and delete the log,
    // changing a file that is about to be set aside.
    sqlite3_db_config(a.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_db_readonly(a.db, "main") == 1) return fail(SQLITE_READONLY, "the file is read-only");

    // Only reads until the file is known to be ours: a file that gets set aside keeps its bytes.
    std::vector<std::string> rows;
    rc = queryText(a.db, "PRAGMA quick_check", rows);
    if (rc != SQLITE_OK) return fail(rc, lastError(a.db));
    if (rows.empty() || rows.front() != "ok")
        return fail(SQLITE_CORRUPT,
                    "damaged: " + (rows.empty() ? std::string("no check result") : rows.front()));

    rows.clear();
    rc = queryText(a.db, "PRAGMA user_version", rows);
    if (rc != SQLITE_OK) return fail(rc, lastError(a.db));
    const long version = rows.empty() ? 0 : std::strtol(rows.front().c_str(), nullptr, 10);
    // A save from a newer game (whose table may differ too) may hold what this one cannot
    // read back: it is kept exactly as it is.
    if (version > SqliteStore::Format_Version)
        return fail(SQLITE_PERM, newerReason(version), Failure::Newer);

    rows.clear();
    rc = queryText(a.db, "SELECT name FROM sqlite_master WHERE type = 'table'", rows);
    if (rc != SQLITE_OK) return fail(rc, lastError(a.db));
    bool hasTable = false;
    for (auto& r : rows) hasTable = hasTable || r == "kv";
    if (hasTable) {
        std::vector<std::string> columns;
        rc = queryText(a.db, "SELECT name || ':' || pk FROM pragma_table_info('kv')", columns);
        if (rc != SQLITE_OK) return fail(rc, lastError(a.db));
        // Without its key as the primary key, every write would add a row instead of replacing one.
        if (columns != std::vector<std::string>{"key:1", "type:0", "value:0"})
            return fail(SQLITE_CORRUPT, "its table has unexpected columns or no primary key");
    } else if (!rows.empty()) {
        return fail(SQLITE_CORRUPT, "it is an SQLite database of something else");
    }

    rows.clear();
#ifdef __EMSCRIPTEN__
    // The browser's files live in memory, one connection only, and the save is copied out
    // whole after each commit (BrowserSave.h): no write-ahead log or shared memory there.
    rc = queryText(a.db, "PRAGMA journal_mode=DELETE", rows);
#else
    rc = queryText(a.db, "PRAGMA journal_mode=WAL", rows);
#endif
    if (rc != SQLITE_OK) return fail(rc, lastError(a.db));
    // NORMAL in WAL mode syncs at checkpoints only; a commit is still in the OS once the
    // write returns, so a killed process loses nothing (a power cut may lose the last few).
    rc = sqlite3_exec(a.db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, lastError(a.db));
    if (!hasTable) {
        rc = sqlite3_exec(a.db, kCreateTable, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc, lastError(a.db));
    }
    // Saves from before the format had a number are format 1.
    if (version != SqliteStore::Format_Version) {
        const std::string stamp = "PRAGMA user_version=" + std::to_string(SqliteStore::Format_Version);
        rc = sqlite3_exec(a.db, stamp.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc, lastError(a.db));
    }
    sqlite3_db_config(a.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return a;
}

std::string timestamp() {
    std::time_t raw = std::time(nullptr);
    std::tm tm{};
    localtime_r(&raw, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// A free name next to `path`; an earlier set-aside file is never replaced.
fs::path asideName(const fs::path& path) {
    std::string base = path.string() + ".corrupt-" + timestamp();
    fs::path candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(candidate, ec) || fs::exists(candidate.string() + "-wal", ec); ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

std::string systemError(int err) {
    return std::error_code(err, std::generic_category()).message();
}

// The save file opened by the game itself, for its lock and its identity. `writable` is false
// when the file may only be read (read-only storage, an immutable file, no permission).
struct Handle {
    int fd = -1;
    bool writable = false;
    int error = 0;       // errno when fd < 0
    int writeError = 0;  // errno of the refused attempt to open it for writing
    bool inUse = false;
};

Handle openHandle(const fs::path& path, bool create) {
    Handle h;
    h.fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0644);
    h.writable = h.fd >= 0;
    if (h.fd < 0) h.writeError = errno;
    if (h.fd < 0 && !create && (errno == EACCES || errno == EROFS || errno == EPERM || errno == ETXTBSY))
        h.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (h.fd < 0) {
        h.error = errno;
        return h;
    }
    // Another copy of the game holding the file makes this one step back. (A file system
    // without locks still gets its save: the lock only guards against a second copy.)
    if (::flock(h.fd, (h.writable ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0 && errno == EWOULDBLOCK) h.inUse = true;
    return h;
}

void closeHandle(Handle& h) {
    if (h.fd >= 0) ::close(h.fd);
    h.fd = -1;
}

// "file:" URI of a path, for the read that ignores a log it cannot open.
std::string fileUri(const fs::path& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file:";
    for (unsigned char c : path.native()) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            out.push_back(char(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out + "?immutable=1";
}

// Opens a save that cannot be written for reading only. A log beside it that cannot be
// opened is passed over (what it held cannot be read anyway); the file is never changed.
Attempt openForReading(const fs::path& path) {
    Attempt a;
    auto fail = [&](std::string reason) {
        a.failure = Failure::Unusable;
        a.reason = std::move(reason);
        sqlite3_close_v2(a.db);
        a.db = nullptr;
        return a;
    };
    int rc = sqlite3_open_v2(path.c_str(), &a.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    std::vector<std::string> rows;
    if (rc == SQLITE_OK) rc = queryText(a.db, "PRAGMA user_version", rows);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(a.db);
        a.db = nullptr;
        rows.clear();
        rc = sqlite3_open_v2(fileUri(path).c_str(), &a.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI,
                             nullptr);
        if (rc == SQLITE_OK) rc = queryText(a.db, "PRAGMA user_version", rows);
        if (rc != SQLITE_OK) return fail(lastError(a.db));
    }
    sqlite3_extended_result_codes(a.db, 1);
    const long version = rows.empty() ? 0 : std::strtol(rows.front().c_str(), nullptr, 10);
    if (version > SqliteStore::Format_Version) {
        fail(newerReason(version));
        a.failure = Failure::Newer;
        return a;
    }
    rows.clear();
    rc = queryText(a.db, "SELECT name || ':' || pk FROM pragma_table_info('kv')", rows);
    if (rc != SQLITE_OK) return fail(lastError(a.db));
    // An empty file has no table yet and nothing to read; anything else must be a save.
    if (!rows.empty() && rows != std::vector<std::string>{"key:1", "type:0", "value:0"})
        return fail("it is not a valid store");
    if (rows.empty()) {
        rows.clear();
        rc = queryText(a.db, "SELECT name FROM sqlite_master", rows);
        if (rc != SQLITE_OK) return fail(lastError(a.db));
        if (!rows.empty()) return fail("it is not a valid store");
        sqlite3_close_v2(a.db);
        a.db = nullptr;
    }
    return a;
}

}  // namespace

std::shared_ptr<SqliteStore> SqliteStore::memoryOnly(fs::path path, Log& log, std::string problem) {
    auto store = std::shared_ptr<SqliteStore>(new SqliteStore(nullptr, std::move(path), log));
    store->problem_ = std::move(problem);
    return store;
}

namespace {

SqliteStore::OpenResult inMemory(Log& log, const fs::path& path, const std::string& reason) {
    log.error("Could not use the save file " + quoted(path) + " (" + reason +
              "); progress is kept in memory only and will not survive this run.");
    return {SqliteStore::memoryOnly(path, log, reason), false, {}, {}};
}

}  // namespace

SqliteStore::OpenResult SqliteStore::open(const fs::path& requested, Log& log) {
    std::error_code ec;
    fs::path path = fs::absolute(requested, ec);
    if (ec) return inMemory(log, requested, ec.message());
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
        if (ec) return inMemory(log, path, "cannot create its folder: " + ec.message());
    }

    const auto inUse = [&] {
        const std::string reason = "the save file " + quoted(path) +
                                   " is in use by another copy of the game; close that one first";
        log.error("Could not use the save file " + quoted(path) + ": it is in use by another copy of the game.");
        return OpenResult{memoryOnly(path, log, reason), false, {}, reason};
    };
    // The file is ours from here on, under its lock, until the store is gone.
    const auto adopt = [&](Attempt& a, Handle& h, const fs::path& aside) {
        auto store = std::shared_ptr<SqliteStore>(new SqliteStore(a.db, path, log));
        store->lockFd_ = std::exchange(h.fd, -1);
        std::string error;
        if (store->prepare(error) && store->load(error)) return OpenResult{store, true, aside, {}};
        a.failure = Failure::Invalid;
        a.reason = error;
        h.fd = std::exchange(store->lockFd_, -1);
        return OpenResult{};
    };

    fs::path aside;
    if (fs::exists(fs::symlink_status(path, ec)) || fs::exists(path, ec)) {
        if (!fs::is_regular_file(path, ec)) return inMemory(log, path, "it is not a regular file");
        Handle h = openHandle(path, false);
        if (h.fd < 0) return inMemory(log, path, "it cannot be read: " + systemError(h.error));
        if (h.inUse) {
            closeHandle(h);
            return inUse();
        }
        Attempt a;
        if (h.writable) {
            a = openFile(path, false);
            if (a.failure == Failure::None)
                if (OpenResult r = adopt(a, h, {}); r.store) return r;
        } else {
            a.failure = Failure::Unusable;
            a.reason = systemError(h.writeError);
        }
        if (a.failure == Failure::Newer) {
            closeHandle(h);
            return inMemory(log, path, a.reason);
        }
        if (a.failure == Failure::Unusable) {
            OpenResult r = openReadOnly(path, a.reason, log);
            closeHandle(h);
            return r;
        }

        aside = asideName(path);
        fs::rename(path, aside, ec);
        closeHandle(h);
        if (ec)
            return inMemory(
                log, path,
                a.reason + "; it could not be moved aside (" + ec.message() + "), so it was left untouched");
        // The log beside it may hold the newest writes; it belongs with the file it came from.
        for (const char* suffix : {"-wal", "-shm"}) {
            fs::path side = path.string() + suffix;
            std::error_code sideEc;
            if (fs::exists(side, sideEc)) fs::rename(side, aside.string() + suffix, sideEc);
        }
        log.error("The save file " + quoted(path) + " is not a valid store (" + a.reason +
                  "); it was moved to " + quoted(aside) + " and a fresh store was started.");
    }

    Handle h = openHandle(path, true);
    if (h.fd < 0) return inMemory(log, path, "it cannot be created: " + systemError(h.error));
    if (h.inUse) {
        closeHandle(h);
        return inUse();
    }
    Attempt a = openFile(path, true);
    if (a.failure == Failure::None)
        if (OpenResult r = adopt(a, h, aside); r.store) return r;
    closeHandle(h);
    return inMemory(log, path, a.reason);
}

SqliteStore::OpenResult SqliteStore::openReadOnly(const fs::path& path, const std::string& why, Log& log) {
    Attempt a = openForReading(path);
    if (a.failure == Failure::Newer) return inMemory(log, path, a.reason);
    if (a.failure != Failure::None) return inMemory(log, path, why + "; nor could it be read: " + a.reason);
    auto store = memoryOnly(path, log, why);
    std::string error;
    if (a.db) {
        store->db_ = a.db;
        const bool loaded = store->load(error);
        sqlite3_close_v2(store->db_);
        store->db_ = nullptr;
        if (!loaded) return inMemory(log, path, why + "; nor could it be read: " + error);
    }
    log.error("The save file " + quoted(path) + " cannot be written (" + why +
              "); the game goes on from the progress in it, but nothing will be saved this run.");
    return {store, false, {}, {}};
}

SqliteStore::SqliteStore(sqlite3* db, fs::path path, Log& log) : db_(db), path_(std::move(path)), log_(log) {}

SqliteStore::~SqliteStore() {
    if (db_) {
        // A batch left open or a write that failed earlier gets one last try.
        depth_ = 0;
        writeUnsaved();
        sqlite3_finalize(upsert_);
        sqlite3_finalize(remove_);
        sqlite3_finalize(clear_);
        sqlite3_close_v2(db_);
    }
    // Only now: closing any handle of the file would drop SQLite's own locks on it.
    if (lockFd_ >= 0) ::close(lockFd_);
}

std::string SqliteStore::identityProblem() const {
    struct stat open {}, named {};
    if (::fstat(lockFd_, &open) != 0) return {};
    if (::stat(path_.c_str(), &named) != 0) return "the file was deleted while the game ran";
    if (named.st_dev != open.st_dev || named.st_ino != open.st_ino)
        return "the file was replaced by another one while the game ran";
    if (open.st_nlink == 0) return "the file was deleted while the game ran";
    return {};
}

bool SqliteStore::prepare(std::string& error) {
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {"INSERT OR REPLACE INTO kv (key, type, value) VALUES (?1, ?2, ?3)", &upsert_},
        {"DELETE FROM kv WHERE key = ?1", &remove_},
        {"DELETE FROM kv", &clear_},
    };
    for (auto [sql, out] : statements) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) != SQLITE_OK) {
            error = lastError(db_);
            return false;
        }
    }
    return true;
}

bool SqliteStore::load(std::string& error) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM kv", -1, &st, nullptr) != SQLITE_OK) {
        error = lastError(db_);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        auto keyBytes = static_cast<const char*>(sqlite3_column_blob(st, 0));
        std::string key =
            keyBytes ? std::string(keyBytes, size_t(sqlite3_column_bytes(st, 0))) : std::string();
        auto typeText = sqlite3_column_text(st, 1);
        std::string_view type = typeText ? reinterpret_cast<const char*>(typeText) : "";
        int storage = sqlite3_column_type(st, 2);
        if (type == kTypeInt && storage == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(st, 2);
            if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
                cache_[key] = int32_t(v);
                continue;
            }
        } else if (type == kTypeFloat && storage == SQLITE_FLOAT) {
            cache_[key] = float(sqlite3_column_double(st, 2));
            continue;
        } else if (type == kTypeFloat && storage == SQLITE_NULL) {
            // SQLite keeps a NaN as NULL.
            cache_[key] = std::numeric_limits<float>::quiet_NaN();
            continue;
        } else if (type == kTypeString && storage == SQLITE_TEXT) {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
            cache_[key] = text ? std::string(text, size_t(sqlite3_column_bytes(st, 2))) : std::string();
            continue;
        }
        // One bad row costs that key only; the row stays in the file until the key is written.
        log_.error("The save file " + quoted(path_) + " holds an unreadable value under \"" + key +
                   "\"; that key reads as unset.");
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        error = lastError(db_);
        return false;
    }
    return true;
}

// What went wrong with the last call, with the system's own reason when there is one
// ("disk I/O error (File too large)").
std::string SqliteStore::failure() const {
    std::string reason = lastError(db_);
    if (const int sys = sqlite3_system_errno(db_); sys != 0)
        reason += " (" + std::error_code(sys, std::generic_category()).message() + ")";
    return reason;
}

bool SqliteStore::step(sqlite3_stmt* st, std::string& reason) {
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) reason = failure();
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE;
}

bool SqliteStore::writeRow(const std::string& key, const std::optional<Value>& value, std::string& reason) {
    if (!value) {
        sqlite3_bind_text(remove_, 1, key.data(), int(key.size()), SQLITE_STATIC);
        return step(remove_, reason);
    }
    sqlite3_bind_text(upsert_, 1, key.data(), int(key.size()), SQLITE_STATIC);
    if (auto i = std::get_if<int32_t>(&*value)) {
        sqlite3_bind_text(upsert_, 2, kTypeInt, -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 3, *i);
    } else if (auto f = std::get_if<float>(&*value)) {
        sqlite3_bind_text(upsert_, 2, kTypeFloat, -1, SQLITE_STATIC);
        sqlite3_bind_double(upsert_, 3, double(*f));
    } else {
        auto& s = std::get<std::string>(*value);
        sqlite3_bind_text(upsert_, 2, kTypeString, -1, SQLITE_STATIC);
        sqlite3_bind_text(upsert_, 3, s.data(), int(s.size()), SQLITE_STATIC);
    }
    return step(upsert_, reason);
}

bool SqliteStore::writeUnsaved() {
    if (!clearAll_ && unsaved_.empty()) return true;
    // A memory-only store said why at open; it keeps everything in its copy.
    if (!db_) return false;
    // Written into a file that is no longer the save, a change would be lost with no word.
    std::string reason = lockFd_ >= 0 ? identityProblem() : std::string();
    auto exec = [&](const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
        reason = failure();
        return false;
    };
    bool ok = reason.empty() && exec("BEGIN IMMEDIATE");
    if (ok && clearAll_) ok = step(clear_, reason);
    for (auto it = unsaved_.begin(); ok && it != unsaved_.end(); ++it)
        ok = writeRow(it->first, it->second, reason);
    if (ok) ok = exec("COMMIT");
    if (!ok) {
        if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        // Everything stays held (and in the copy the game reads) for the next attempt.
        if (reason != problem_)
            log_.error("Could not write to the save file " + quoted(path_) + ": " + reason +
                       "; progress is not being saved (it will be tried again with the next change).");
        problem_ = std::move(reason);
        return false;
    }
    unsaved_.clear();
    clearAll_ = false;
    if (!problem_.empty()) {
        log_.info("The save file " + quoted(path_) + " is being written again; nothing was lost.");
        problem_.clear();
    }
    return true;
}

void SqliteStore::put(std::string_view key, Value value) {
    std::string k(key);
    cache_[k] = value;
    unsaved_[std::move(k)] = std::move(value);
    if (depth_ == 0) writeUnsaved();
}

void SqliteStore::beginBatch() {
    ++depth_;
}

void SqliteStore::commitBatch() {
    if (depth_ > 0 && --depth_ == 0) {
        if (flushAtCommit_) {
            flushAtCommit_ = false;
            flush();
        } else {
            writeUnsaved();
        }
    }
}

int32_t SqliteStore::getInt(std::string_view key, int32_t fallback) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) return fallback;
    auto p = std::get_if<int32_t>(&it->second);
    return p ? *p : fallback;
}

float SqliteStore::getFloat(std::string_view key, float fallback) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) return fallback;
    auto p = std::get_if<float>(&it->second);
    return p ? *p : fallback;
}

std::string SqliteStore::getString(std::string_view key, std::string_view fallback) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) return std::string(fallback);
    auto p = std::get_if<std::string>(&it->second);
    return p ? *p : std::string(fallback);
}

void SqliteStore::setInt(std::string_view key, int32_t value) {
    put(key, value);
}
void SqliteStore::setFloat(std::string_view key, float value) {
    put(key, value);
}
void SqliteStore::setString(std::string_view key, std::string_view value) {
    put(key, std::string(value));
}

bool SqliteStore::hasKey(std::string_view key) const {
    return cache_.find(key) != cache_.end();
}

void SqliteStore::deleteKey(std::string_view key) {
    auto it = cache_.find(key);
    if (it != cache_.end()) cache_.erase(it);
    unsaved_[std::string(key)] = std::nullopt;
    if (depth_ == 0) writeUnsaved();
}

void SqliteStore::deleteAll() {
    cache_.clear();
    unsaved_.clear();
    clearAll_ = true;
    if (depth_ == 0) writeUnsaved();
}

void SqliteStore::flush() {
    // Inside a batch the flush waits for the outermost commit: writing now would put half of
    // the batch in the file.
    if (depth_ > 0) {
        flushAtCommit_ = true;
        return;
    }
    if (!writeUnsaved() || !db_) return;
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr) != SQLITE_OK)
        log_.warning("Could not flush the save file " + quoted(path_) + ": " + lastError(db_));
}

std::map<std::string, KeyValueStore::Value> SqliteStore::all() const {
    return {cache_.begin(), cache_.end()};
}

fs::path defaultStorePath(const std::function<const char*(const char*)>& env) {
    auto var = [&](const char* name) -> std::string {
        const char* v = env(name);
        return v ? v : "";
    };
    if (auto save = var("STACKISLES_SAVE"); !save.empty()) return save;
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (auto data = var("XDG_DATA_HOME"); !data.empty() && fs::path(data).is_absolute())
        return fs::path(data) / "stackisles" / "save.db";
    std::string home = var("HOME");
    if (home.empty()) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    if (home.empty()) return fs::path("stackisles") / "save.db";
    return fs::path(home) / ".local" / "share" / "stackisles" / "save.db";
}

fs::path defaultStorePath() {
    return defaultStorePath([](const char* name) { return std::getenv(name); });
}

}  // namespace pf
