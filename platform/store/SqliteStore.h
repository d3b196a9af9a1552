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
// come from a copy loaded at open. A write the file refuses (disk full, log file gone) stays
// in that copy and in a list of unsaved values, is reported once in the log and through
// writeProblem(), and is written again with the next change.
class SqliteStore : public KeyValueStore {
public:
    struct OpenResult {
        // Always set: the file store, or a memory store when no file could be used.
        std::shared_ptr<KeyValueStore> store;
        // False when `store` is the memory fallback (nothing will survive the run).
        bool persistent = false;
        // Where an unusable file was moved to; empty when nothing was set aside.
        std::filesystem::path setAside;
    };

    // Opens (or creates, with its folders) the store at `path`. A file that is not a valid
    // store is moved to "<path>.corrupt-<timestamp>" and a fresh store takes its place.
    // A file that cannot be opened (permissions, a folder in place of its log, a lock, a save
    // from a newer game) is left exactly where it is and the run keeps its progress in memory.
    static OpenResult open(const std::filesystem::path& path, Log& log);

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
    bool prepare(std::string& error);
    bool load(std::string& error);
    void put(std::string_view key, Value value);
    std::string failure() const;
    bool step(sqlite3_stmt* st, std::string& reason);
    bool writeRow(const std::string& key, const std::optional<Value>& value, std::string& reason);
    // Writes every unsaved value in one transaction; false (and problem_ set) when refused.
    bool writeUnsaved();

    sqlite3* db_ = nullptr;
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
