#include "scenes/Save_Notice.h"

#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "tests/support/Harness.h"

namespace {

// A store whose writes the disk refuses until told otherwise.
class Refusing_Store : public pf::MemoryStore {
public:
    // Empty means that writes go through; other text is the reason they fail.
    std::string problem;
    std::string writeProblem() const override { return problem; }
};

TEST(Save_Notice, ShownWhileWritesAreRefused) {
    testing_support::Harness h;
    auto store = std::make_shared<Refusing_Store>();
    h.world.setStore(store);
    auto& notice = game::installSaveNotice(h.world);
    // Installing twice gives back the same notice, which the compared addresses prove.
    EXPECT_EQ(&game::installSaveNotice(h.world), &notice) << "one notice per world";
    h.frames(2);
    ASSERT_TRUE(notice.Strip);
    EXPECT_FALSE(notice.Strip->activeInHierarchy());

    store->problem = "disk I/O error";
    h.frames(1);
    EXPECT_TRUE(notice.Strip->activeInHierarchy());
    EXPECT_EQ(notice.Label->text, "Progress is not being saved");
    EXPECT_FALSE(notice.Strip->getComponent<pf::Image>()->raycastTarget) << "taps pass to the game beneath";

    store->problem.clear();
    h.frames(1);
    EXPECT_FALSE(notice.Strip->activeInHierarchy());
}

TEST(Save_Notice, ShownFromTheStartWhenTheSaveCouldOnlyBeRead) {
    testing_support::Harness h;
    auto store = std::make_shared<Refusing_Store>();
    store->problem = "Read-only file system";
    h.world.setStore(store);
    auto& notice = game::installSaveNotice(h.world);
    ASSERT_TRUE(notice.Strip);
    // No frame has been run here, so the strip must be raised by the installation itself.
    EXPECT_TRUE(notice.Strip->activeSelf()) << "up before the first frame is drawn";
}

}  // namespace
