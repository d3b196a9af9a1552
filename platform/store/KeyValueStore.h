#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace pf {

// The persistent key-value store: 32-bit integers, floats and strings under string keys.
// Reading a key that is missing or holds another type gives the default.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual int32_t getInt(std::string_view key, int32_t fallback = 0) const = 0;
    virtual void setInt(std::string_view key, int32_t value) = 0;
    virtual float getFloat(std::string_view key, float fallback = 0) const = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual std::string getString(std::string_view key, std::string_view fallback = {}) const = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    virtual bool hasKey(std::string_view key) const = 0;
    virtual void deleteKey(std::string_view key) = 0;
    virtual void deleteAll() = 0;
    // Every write is already durable; flush exists for callers that ask for it explicitly.
    virtual void flush() {}

    // Writes made between beginBatch and the matching commitBatch reach storage together or
    // not at all (batches nest; the outermost commit writes). Use StoreBatch rather than
    // calling these directly.
    virtual void beginBatch() {}
    virtual void commitBatch() {}
    // Empty while every write so far has reached storage; otherwise why the last attempt
    // failed. The values are still held and are written again with the next change.
    virtual std::string writeProblem() const { return {}; }

    using Value = std::variant<int32_t, float, std::string>;
    // Every key and value, sorted by key (for the driver's dump and for tests).
    virtual std::map<std::string, Value> all() const = 0;
};

// Groups the writes of one step of the game (a level pass, a purchase) into one commit.
//   { pf::StoreBatch batch(store); store.setInt(a, 1); store.setInt(b, 2); }
class StoreBatch {
public:
    explicit StoreBatch(KeyValueStore& store) : store_(store) { store_.beginBatch(); }
    ~StoreBatch() { store_.commitBatch(); }
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;

private:
    KeyValueStore& store_;
};

// A store that lives in memory only: tests, and a fallback when no file can be used.
class MemoryStore : public KeyValueStore {
public:
    int32_t getInt(std::string_view key, int32_t fallback = 0) const override {
        auto it = values_.find(std::string(key));
        if (it == values_.end()) return fallback;
        if (auto p = std::get_if<int32_t>(&it->second)) return *p;
        return fallback;
    }
    void setInt(std::string_view key, int32_t value) override { values_[std::string(key)] = value; }
    float getFloat(std::string_view key, float fallback = 0) const override {
        auto it = values_.find(std::string(key));
        if (it == values_.end()) return fallback;
        if (auto p = std::get_if<float>(&it->second)) return *p;
        return fallback;
    }
    void setFloat(std::string_view key, float value) override { values_[std::string(key)] = value; }
    std::string getString(std::string_view key, std::string_view fallback = {}) const override {
        auto it = values_.find(std::string(key));
        if (it == values_.end()) return std::string(fallback);
        if (auto p = std::get_if<std::string>(&it->second)) return *p;
        return std::string(fallback);
    }
    void setString(std::string_view key, std::string_view value) override {
        values_[std::string(key)] = std::string(value);
    }
    bool hasKey(std::string_view key) const override { return values_.count(std::string(key)) > 0; }
    void deleteKey(std::string_view key) override { values_.erase(std::string(key)); }
    void deleteAll() override { values_.clear(); }
    std::map<std::string, Value> all() const override { return values_; }

private:
    std::map<std::string, Value> values_;
};

}  // namespace pf
