#pragma once
// A driver session started on the board with the shipped content and a memory store, with a
// script runner beside it: the driver tests run script lines and read the dump through it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/Script.h"
#include "app/Script_Runner.h"
#include "app/Session.h"
#include "app/State_Dump.h"
#include "platform/content/Content.h"
#include "scenes/Board_Content.h"
#include "shell/Scene_Index.h"
#include "tests/support/game/Headless_Game.h"
#include "tests/support/Quiet_Services.h"

namespace app_testing {

using game::Standard_Content;

struct Board_Run {
    std::unique_ptr<game::Session> session;
    std::unique_ptr<game::Script_Runner> runner;

    explicit Board_Run(uint64_t seed = 5) {
        game::Session::Setup setup;
        setup.store = std::make_shared<pf::MemoryStore>();
        setup.content = Standard_Content();
        setup.seed = seed;
        setup.startScene = game::Scene_Index::Board;
        testing_support::Quiet(setup.services);
        session = std::make_unique<game::Session>(std::move(setup));
        runner = std::make_unique<game::Script_Runner>(*session);
        session->frames(1);
    }
    void script(const std::string& text) {
        const auto parsed = game::parseScript(text);
        ASSERT_TRUE(parsed.error.empty()) << parsed.error;
        std::string error;
        ASSERT_TRUE(runner->run(parsed.commands, error)) << error;
    }
    nlohmann::ordered_json runnerDump() { return game::State_Dump(*session)["runner"]; }
};

}  // namespace app_testing
