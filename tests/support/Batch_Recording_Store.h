#pragma once
// A memory store that notes, for every write, which batch it was made in (0: none), so a test
// can see that the writes of one step of the game reach the save in a single commit.
#include <map>
#include <string>

#include "platform/store/KeyValueStore.h"

namespace testing_support {

class Batch_Recording_Store : public pf::MemoryStore {
public:
    // Key -> batch of its last write.
    std::map<std::string, int> batchOf;

    void beginBatch() override {
        if (depth_++ == 0) current_ = ++batches_;
    }
    void commitBatch() override {
        if (--depth_ == 0) current_ = 0;
    }
    void setInt(std::string_view key, int32_t value) override {
        batchOf[std::string(key)] = current_;
        pf::MemoryStore::setInt(key, value);
    }
    void setFloat(std::string_view key, float value) override {
        batchOf[std::string(key)] = current_;
        pf::MemoryStore::setFloat(key, value);
    }
    bool inBatch() const { return depth_ > 0; }

private:
    int depth_ = 0, batches_ = 0, current_ = 0;
};

}  // namespace testing_support
