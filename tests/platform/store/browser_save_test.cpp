/*
 * Drives a BrowserSave laid over an in-memory store and follows its running copy count:
 * snapshotAll copies when something was written since the last copy and no batch is open.
 */
#include <gtest/gtest.h>

#include "platform/store/BrowserSave.h"

namespace {

// The browser's copies of the save: one per frame that changed it, never half a batch.
TEST(BrowserSave, CopiesOnlyWhatChangedAndNeverHalfABatch) {
    auto base = std::make_shared<pf::MemoryStore>();
    pf::BrowserSave save(base, "/save/save.db");
    pf::BrowserSave::snapshotAll();
    EXPECT_EQ(save.copiesTaken(), 0) << "nothing written, nothing copied";

    save.setInt("a", 1);
    save.setString("b", "x");
    EXPECT_EQ(base->getInt("a"), 1) << "writes go straight through";
    pf::BrowserSave::snapshotAll();
    EXPECT_EQ(save.copiesTaken(), 1) << "the writes of one frame make one copy";
    pf::BrowserSave::snapshotAll();
    EXPECT_EQ(save.copiesTaken(), 1);

    save.beginBatch();
    save.setInt("a", 2);
    pf::BrowserSave::snapshotAll();
    EXPECT_EQ(save.copiesTaken(), 1) << "an open batch is not copied";
    save.commitBatch();
    pf::BrowserSave::snapshotAll();
    EXPECT_EQ(save.copiesTaken(), 2);

    save.deleteKey("b");
    // The delete alone marks the save as changed, and flush takes the copy itself without waiting
    // for snapshotAll, so the count goes from 2 to 3.
    save.flush();
    EXPECT_EQ(save.copiesTaken(), 3) << "a flush copies at once (the page is being hidden)";
    EXPECT_EQ(save.writeProblem(), "");
}

}  // namespace
