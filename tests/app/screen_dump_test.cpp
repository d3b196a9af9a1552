// The dump places the board's tiles, the offer and the buttons on the screen, in window pixels,
// where the driver itself would touch them.
#include <gtest/gtest.h>

#include <memory>

#include "app/Script_Runner.h"
#include "app/Session.h"
#include "app/State_Dump.h"
#include "platform/content/Content.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Board_Content.h"
#include "shell/Scene_Index.h"
#include "tests/support/Quiet_Services.h"

namespace {

// The ASSERTs leave only this helper, so the caller goes on to its next point. The array check
// comes first because an empty offer slot is null in the dump and has no coordinates to read.
void Expect_At(const nlohmann::ordered_json& point, glm::vec2 want, const std::string& what) {
    ASSERT_TRUE(point.is_array()) << what << ": " << point.dump();
    ASSERT_EQ(point.size(), 2u) << what;
    EXPECT_NEAR(point[0].get<double>(), want.x, 0.06) << what;
    EXPECT_NEAR(point[1].get<double>(), want.y, 0.06) << what;
}

TEST(ScreenDump, TilesOfferAndButtonsAreWhereTheDriverTouchesThemInWindowPixels) {
    static auto content =
        std::make_shared<const game::Board_Content>(game::Board_Content::Load(pf::Content::standard()));
    game::Session::Setup setup;
    setup.store = std::make_shared<pf::MemoryStore>();
    setup.content = content;
    setup.seed = 5;
    setup.startScene = game::Scene_Index::Board;
    testing_support::Quiet(setup.services);
    // The setup is moved into the session, so everything, the quiet services included, has to be
    // filled in before this.
    game::Session session(std::move(setup));
    session.frames(90);
    // A high-density screen: two screen pixels to a window pixel.
    session.setWindowScale(0.5f);
    game::Script_Runner runner(session);
    const auto d = game::State_Dump(session);

    // Equal counts catch a tile missing from the dump, which the loop over dumped tiles could not
    // notice.
    ASSERT_EQ(int(d["tiles"].size()), runner.tileCount());
    ASSERT_GT(runner.tileCount(), 0);
    for (const auto& tile : d["tiles"]) {
        const int i = tile["index"].get<int>();
        auto ref = runner.tilePoint(i);
        ASSERT_TRUE(ref) << "tile " << i;
        // The driver's point goes through toScreen to screen pixels and is then halved to window
        // pixels: (540, 960) becomes (270, 480).
        Expect_At(tile["screen"], session.toScreen(*ref) * 0.5f, "tile " + std::to_string(i));
    }
    ASSERT_EQ(d["offerScreen"].size(), 3u);
    for (int s = 0; s < 3; ++s) {
        auto ref = runner.slotPoint(s);
        // A slot the driver cannot touch must be null in the dump, yet keeps its place among the
        // three entries.
        if (!ref) {
            EXPECT_TRUE(d["offerScreen"][s].is_null()) << "slot " << s;
            continue;
        }
        Expect_At(d["offerScreen"][s], session.toScreen(*ref) * 0.5f, "slot " + std::to_string(s));
    }
    // Without this an empty list would pass, as the loop would compare nothing.
    ASSERT_FALSE(d["buttons"].empty());
    for (const auto& [name, at] : d["buttons"].items()) {
        auto ref = runner.buttonPoint(name);
        ASSERT_TRUE(ref) << name << " is in the dump but `click` cannot find it";
        Expect_At(at, session.toScreen(*ref) * 0.5f, name);
    }
}

}  // namespace
