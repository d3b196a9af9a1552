#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pf {

// The save store on SQLite: one table, write-ahead log, each write (or batch of writes) its
// own committed transaction, so a killed process keeps every write that had returned. Reads
// come from a copy loaded at open. A write the file refuses (disk full, log file gone, the
// file deleted or replaced since it was opened) stays in that copy and in a list of unsaved
// values, is reported once in the log and through writeProblem(), and is written again with
// the next change.
//
// One process at a time writes a save: the open file holds an exclusive lock (flock) for the
// store's life, so a second copy of the game on the same save is refused rather than
// silently overwriting the first one's progress.
class SqliteStore : public KeyValueStore {
public:
    struct OpenResult {
        // Always set: the file store, or a store kept in memory when the file cannot be
        // written (it then reports why through writeProblem() from the start).
        std::shared_ptr<KeyValueStore> store;
        // False when nothing written to `store` will survive the run.
        bool persistent = false;
        // Where an unusable file was moved to; empty when nothing was set aside.
        std::filesystem::path setAside;
        // Set when the save is in use by another copy of the game: the caller should stop
        // (`store` is then an empty memory store).
        std::string refused;
    };

    // Opens (or creates, with its folders) the store at `path`. A file that is not a valid
    // store is moved to "<path>.corrupt-<timestamp>" and a fresh store takes its place.
    // A valid save that can be read but not written (read-only storage, a log beside it that
    // cannot be opened, a full disk, a lock held by another program) is opened read-only:
    // the run goes on from its progress, keeps its writes in memory and reports the problem.
    // A file that cannot even be read (permissions, a folder or a dangling link in its place,
    // a save from a newer game) is left exactly where it is and the run starts from nothing,
    // in memory only. Neither is ever moved or changed.
    static OpenResult open(const std::filesystem::path& path, Log& log);

    // A store whose writes stay in memory, reporting `problem` as its write problem from the
    // start (the fallback when the save file cannot be written).
    static std::shared_ptr<SqliteStore> memoryOnly(std::filesystem::path path, Log& log, std::string problem);

    // Stored as the file's user_version; a file with a higher number is never written.
    static constexpr int Format_Version = 1;

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int32_t getInt(std::string_view key, int32_t fallback = 0) const override;
    void setInt(std::string_view key, int32_t value) override;
    float getFloat(std::string_view key, float fallback = 0) const override;
    void setFloat(std::string_view key, float value) override;
    std::string getString(std::string_view key, std::string_view fallback = {}) const override;
    void setString(std::string_view key, std::string_view value) override;
    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    // Checkpoints the log into the main file and syncs it to storage.
    void flush() override;
    void beginBatch() override;
    void commitBatch() override;
    std::string writeProblem() const override { return problem_; }
    std::map<std::string, Value> all() const override;

    const std::filesystem::path& path() const { return path_; }

private:
    SqliteStore(sqlite3* db, std::filesystem::path path, Log& log);
    static OpenResult openReadOnly(const std::filesystem::path& path, const std::string& why, Log& log);
    // Empty while the file at path_ is still the one that was opened.
    std::string identityProblem() const;
    bool prepare(std::string& error);
    bool load(std::string& error);
    void put(std::string_view key, Value value);
    std::string failure() const;
    bool step(sqlite3_stmt* st, std::string& reason);
    bool writeRow(const std::string& key, const std::optional<Value>& value, std::string& reason);
    // Writes every unsaved value in one transaction; false (and problem_ set) when refused.
    bool writeUnsaved();

    sqlite3* db_ = nullptr;  // null: a memory-only store, nothing is ever written
    // The open save file: holds the lock and tells whether path_ still names this file.
    int lockFd_ = -1;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    std::filesystem::path path_;
    Log& log_;
    std::map<std::string, Value, std::less<>> cache_;
    // Written to the copy but not yet to the file; nullopt is a deletion.
    std::map<std::string, std::optional<Value>, std::less<>> unsaved_;
    bool clearAll_ = false;
    int depth_ = 0;
    bool flushAtCommit_ = false;  // a flush was asked for inside the open batch
    std::string problem_;
};

// Where the save lives: $STACKISLES_SAVE if set, else $XDG_DATA_HOME/stackisles/save.db,
// else ~/.local/share/stackisles/save.db. `env` looks a variable up (nullptr when unset).
std::filesystem::path defaultStorePath(const std::function<const char*(const char*)>& env);
std::filesystem::path defaultStorePath();

}  // namespace pf
