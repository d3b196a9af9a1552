#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/store/KeyValueStore.h"

namespace pf {

// The save in a browser. The page's files live in memory, so after the writes of a frame have
// been committed the save file is copied whole into the browser's own storage (IndexedDB; the
// page's save.js writes each copy as a new generation and drops the one before only once the
// new one is stored), and the page puts the newest copy back in place before the game starts.
// A copy the browser refuses (private browsing, no space) is reported through writeProblem(),
// which shows the player the "not being saved" strip, until a copy gets through.
//
// Outside a browser the copies go nowhere: the wrapper only counts them (for tests).
class BrowserSave : public KeyValueStore {
public:
    BrowserSave(std::shared_ptr<KeyValueStore> inner, std::filesystem::path file);
    ~BrowserSave() override;
    BrowserSave(const BrowserSave&) = delete;
    BrowserSave& operator=(const BrowserSave&) = delete;

    // Copies every changed save out, outside any open batch (each frame, and when the page is
    // hidden or closed).
    static void snapshotAll();
    void snapshot();
    bool changed() const { return changed_; }
    int copiesTaken() const { return copies_; }

    int32_t getInt(std::string_view key, int32_t fallback = 0) const override {
        return inner_->getInt(key, fallback);
    }
    void setInt(std::string_view key, int32_t value) override { inner_->setInt(key, value), wrote(); }
    float getFloat(std::string_view key, float fallback = 0) const override { return inner_->getFloat(key, fallback); }
    void setFloat(std::string_view key, float value) override { inner_->setFloat(key, value), wrote(); }
    std::string getString(std::string_view key, std::string_view fallback = {}) const override {
        return inner_->getString(key, fallback);
    }
    void setString(std::string_view key, std::string_view value) override { inner_->setString(key, value), wrote(); }
    bool hasKey(std::string_view key) const override { return inner_->hasKey(key); }
    void deleteKey(std::string_view key) override { inner_->deleteKey(key), wrote(); }
    void deleteAll() override { inner_->deleteAll(), wrote(); }
    void flush() override;
    void beginBatch() override { inner_->beginBatch(), ++depth_; }
    void commitBatch() override;
    std::string writeProblem() const override;
    std::map<std::string, Value> all() const override { return inner_->all(); }

private:
    void wrote() { changed_ = true; }

    std::shared_ptr<KeyValueStore> inner_;
    std::filesystem::path file_;
    int depth_ = 0;
    bool changed_ = false;
    int copies_ = 0;
};

}  // namespace pf
