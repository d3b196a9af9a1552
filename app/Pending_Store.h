#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/store/KeyValueStore.h"

namespace game {

// Holds a scripted run's writes in memory over the real save store, so that a script that
// fails half-way (a tile that is not on the board, a button that is not there) leaves the
// player's save exactly as it was. Reads see the held writes; commit() hands them on.
class Pending_Store : public pf::KeyValueStore {
public:
    explicit Pending_Store(std::shared_ptr<pf::KeyValueStore> base) : base_(std::move(base)) {}

    int32_t getInt(std::string_view key, int32_t fallback = 0) const override;
    void setInt(std::string_view key, int32_t value) override { pending_[std::string(key)] = value; }
    float getFloat(std::string_view key, float fallback = 0) const override;
    void setFloat(std::string_view key, float value) override { pending_[std::string(key)] = value; }
    std::string getString(std::string_view key, std::string_view fallback = {}) const override;
    void setString(std::string_view key, std::string_view value) override {
        pending_[std::string(key)] = std::string(value);
    }
    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override { pending_[std::string(key)] = std::nullopt; }
    void deleteAll() override;
    std::map<std::string, Value> all() const override;

    // Writes what is held to the base store (then flushes it) and holds nothing more.
    void commit() { commitTo(*base_); }
    // The same into another store (the save file opened only now, over an empty base).
    void commitTo(pf::KeyValueStore& target);
    bool hasPending() const { return cleared_ || !pending_.empty(); }
    // Nothing reaches the file before the commit; the base store's trouble is still the run's.
    std::string writeProblem() const override { return base_->writeProblem(); }

private:
    void commitInto(pf::KeyValueStore& target);

    std::shared_ptr<pf::KeyValueStore> base_;
    // nullopt: deleted in this run.
    std::map<std::string, std::optional<Value>, std::less<>> pending_;
    bool cleared_ = false;
};

}  // namespace game
