#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/store/KeyValueStore.h"

namespace game {

// Holds a scripted run's writes in memory over the real save store, so that a script that
// fails half-way (a tile that is not on the board, a button that is not there) leaves the
// player's save exactly as it was. Reads see the held writes; settle() hands them on once the
// script has run through, and from then on every write goes straight to the store.
class Pending_Store : public pf::KeyValueStore {
public:
    explicit Pending_Store(std::shared_ptr<pf::KeyValueStore> base) : base_(std::move(base)) {}

    int32_t getInt(std::string_view key, int32_t fallback = 0) const override;
    void setInt(std::string_view key, int32_t value) override;
    float getFloat(std::string_view key, float fallback = 0) const override;
    void setFloat(std::string_view key, float value) override;
    std::string getString(std::string_view key, std::string_view fallback = {}) const override;
    void setString(std::string_view key, std::string_view value) override;
    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    std::map<std::string, Value> all() const override;
    void flush() override;
    void beginBatch() override;
    void commitBatch() override;

    // Writes what is held in one batch to `base` (the store it was made over when null),
    // flushes it, and from then on passes every write straight through to it.
    void settle(std::shared_ptr<pf::KeyValueStore> base = nullptr);
    bool settled() const { return through_; }
    bool hasPending() const { return cleared_ || !pending_.empty(); }
    // Nothing reaches the file before the commit; the base store's trouble is still the run's.
    std::string writeProblem() const override { return base_->writeProblem(); }

private:
    std::shared_ptr<pf::KeyValueStore> base_;
    bool through_ = false;
    // nullopt: deleted in this run.
    std::map<std::string, std::optional<Value>, std::less<>> pending_;
    bool cleared_ = false;
};

}  // namespace game
