// The dump's "pp" and the driver's `set` both stand on the values PP declares.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "app/PP_Keys.h"
#include "app/Session.h"
#include "app/State_Dump.h"
#include "core/PP.h"
#include "platform/content/Content.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Board_Content.h"
#include "shell/Scene_Index.h"
#include "tests/support/Quiet_Services.h"

namespace {

using game::PP;

struct Board_Session {
    std::shared_ptr<pf::MemoryStore> store = std::make_shared<pf::MemoryStore>();
    std::unique_ptr<game::Session> session;

    Board_Session() {
        static auto content =
            std::make_shared<const game::Board_Content>(game::Board_Content::Load(pf::Content::standard()));
        game::Session::Setup setup;
        setup.store = store;
        setup.content = content;
        setup.seed = 5;
        setup.startScene = game::Scene_Index::Board;
        testing_support::Quiet(setup.services);
        session = std::make_unique<game::Session>(std::move(setup));
        session->frames(1);
    }
    nlohmann::ordered_json Pp() { return game::State_Dump(*session)["pp"]; }
};

TEST(DumpKeys, EveryDeclaredValueIsDumpedUnderItsKeyAtItsValue) {
    Board_Session run;
    PP::PlayerCash(345);
    const auto pp = run.Pp();
    std::set<std::string_view> keys;
    ASSERT_FALSE(PP::Values().empty());
    for (const PP::Value* v : PP::Values()) {
        SCOPED_TRACE(std::string(v->key));
        EXPECT_TRUE(keys.insert(v->key).second) << "two values share a key";
        ASSERT_TRUE(pp.contains(std::string(v->key)));
        EXPECT_EQ(pp[std::string(v->key)], (*v)());
    }
    EXPECT_EQ(pp["_PlayerCash"], 345);
}

// Keys made while playing have no declaration: they show as stored, each in its own type, and
// a declared key holding a row of the wrong type shows that row rather than a made-up number.
TEST(DumpKeys, KeysMadeWhilePlayingAreDumpedAsStored) {
    Board_Session run;
    auto& store = PP::store();
    store.setInt(PP::Island_House_Key(1, 3), 7);
    store.setFloat(PP::Island_Key(1), 1.0f);
    store.setString("0_2", "2026-12-24 10:00:00");
    store.setString(PP::PlayerBalls.key, "lots");
    const auto pp = run.Pp();
    EXPECT_EQ(pp["Island_1_House_3"], 7);
    ASSERT_TRUE(pp["Island_1"].is_number_float());
    EXPECT_FLOAT_EQ(pp["Island_1"].get<float>(), 1.0f);
    EXPECT_EQ(pp["0_2"], "2026-12-24 10:00:00");
    EXPECT_EQ(pp["_PlayerBalls"], "lots");
}

TEST(DumpKeys, ScriptKeysNameAValueByItsPropertyOrAStoreKeyAsIs) {
    struct Case {
        const char* script;
        const char* store;
    };
    for (const Case c : {Case{"CurrentLevel", "_CurrentLevel"},
                         Case{"FirstLevelThreshold", "_FirstLevelValueThreshold"},
                         Case{"FirstLevelThreshold_Value", "_FirstLevelThreshold_Value"},
                         Case{"_PlayerCash", "_PlayerCash"},
                         Case{"Island_1_House_3", "Island_1_House_3"}}) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(game::Store_Key_For(c.script), c.store);
    }
    // Every declared value answers to its property name.
    for (const PP::Value* v : PP::Values()) EXPECT_EQ(game::Store_Key_For(v->name), v->key);
}

}  // namespace
