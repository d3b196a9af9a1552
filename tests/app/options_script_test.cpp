/*
 * Exercises the text inputs of the app, its command line and its driver scripts, purely through
 * what parseOptions and parseScript return. Both hand back an error string beside the parsed
 * value, and an empty string means success. Refused inputs are compared with the whole message, so
 * a change of wording in a parser has to be matched here. Accepted scripts are also written out
 * with formatCommand and parsed again, which keeps the writer and the reader in step.
 */
#include <gtest/gtest.h>

#include "app/Options.h"
#include "app/Script.h"

namespace {

struct BadArgs {
    std::vector<std::string> args;
    std::string error;
};

TEST(Options, BadArgumentsNameTheArgument) {
    // The arguments carry no program name. A following word that starts with two dashes is not
    // taken as a value ("--save --headless"), while "-3" is taken and then refused as a number.
    // "-h" and "--help" count as the same option, and "--levels" is known only after "report".
    const BadArgs cases[] = {
        {{"--seed", "x1"}, "--seed: 'x1' is not a non-negative integer"},
        {{"--seed"}, "--seed needs a value"},
        {{"--level", "0"}, "--level: '0' is not a level number (1 to 2147483646)"},
        {{"--level", "2147483647"}, "--level: '2147483647' is not a level number (1 to 2147483646)"},
        {{"--save", "a.db", "--headless", "--save", "b.db"}, "'--save' is given twice"},
        {{"--headless", "--headless"}, "'--headless' is given twice"},
        {{"-h", "--help"}, "'--help' is given twice"},
        {{"--bot", "smart"}, "--bot: 'smart' is not a bot (greedy, random or expert)"},
        {{"--frames", "-3"}, "--frames: '-3' is not a frame count"},
        {{"--size", "20x20"}, "--size: '20x20' is not WIDTHxHEIGHT (64..8192)"},
        {{"--fly"}, "unknown argument '--fly'"},
        {{"--levels", "1-5"}, "unknown argument '--levels'"},
        {{"report", "--levels", "5-2"}, "--levels: '5-2' is not a range A-B of levels"},
        {{"--save", "--headless"}, "--save needs a value"},
        {{"--clock", "2025-06-01"}, "--clock: '2025-06-01' is not a date and time \"yyyy-MM-dd HH:mm:ss\""},
        {{"--clock", "2025-13-01 10:00:00"},
         "--clock: '2025-13-01 10:00:00' is not a date and time \"yyyy-MM-dd HH:mm:ss\""},
    };
    for (const auto& c : cases) EXPECT_EQ(game::parseOptions(c.args).error, c.error) << c.args[0];
}

TEST(Options, GoodArguments) {
    auto r =
        game::parseOptions({"--headless", "--seed", "42", "--level", "3", "--script", "-", "--dump", "-"});
    // Checked with ASSERT because seed and level are dereferenced below, which needs them to be
    // set.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(*r.options.seed, 42u);
    EXPECT_EQ(*r.options.level, 3);
    EXPECT_EQ(r.options.scriptPath, "-");
    EXPECT_EQ(r.options.dumpPath, "-");
    // Nothing in the arguments asks for symbols, so this pins the default; "--no-symbols" turns it
    // off.
    EXPECT_TRUE(r.options.chipSymbols);
    EXPECT_FALSE(game::parseOptions({"--no-symbols"}).options.chipSymbols);
    EXPECT_EQ(game::parseOptions({"--clock", "2025-06-01 23:59:30"}).options.clock,
              (pf::LocalDateTime{2025, 6, 1, 23, 59, 30}));
    auto rep =
        game::parseOptions({"report", "--levels", "1-50", "--runs", "20", "--seed", "7", "--out", "d"});
    ASSERT_EQ(rep.error, "");
    EXPECT_TRUE(rep.options.report);
    EXPECT_EQ(rep.options.reportTo, 50);
    // After "report" the same "--seed" flag fills reportSeed.
    EXPECT_EQ(rep.options.reportSeed, 7u);
}

TEST(Script, ParsesEveryCommandAndRoundTrips) {
    const char* src =
        "# a level\n"
        "wait 1.5\nframes 10\npress 540 960\nmove 500 900 # trailing comment\nrelease\ntap 10 20\n"
        "drag-offer 1 7\ndrag-tile 3 4\ntap-tile 2\nclick Retry_Button\nswipe -120\nkey back\n"
        "set CurrentLevel 4\noffer 2 1,1,3\nload-scene 1\ndump\ndump out.json\n";
    auto r = game::parseScript(src);
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.commands.size(), 17u);
    EXPECT_EQ(r.commands[0].line, 2);
    EXPECT_EQ(r.commands[13].colours, (std::vector<int>{1, 1, 3}));
    std::string again;
    for (auto& c : r.commands) again += game::formatCommand(c) + "\n";
    auto r2 = game::parseScript(again);
    ASSERT_EQ(r2.error, "");
    // Compared as formatted text rather than with the source, which has comments that the commands
    // do not keep.
    for (size_t i = 0; i < r.commands.size(); ++i)
        EXPECT_EQ(game::formatCommand(r.commands[i]), game::formatCommand(r2.commands[i]));
}

TEST(Script, ClockLinesMoveOrStartTheWallClock) {
    auto r = game::parseScript("clock 2025-06-01 10:00:00\nclock +3600\nwait 1\nclock -60\n");
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.commands.size(), 4u);
    // A start time travels in text, a shift in a as signed seconds.
    EXPECT_EQ(r.commands[0].text, "2025-06-01 10:00:00");
    EXPECT_EQ(r.commands[1].a, 3600);
    EXPECT_EQ(r.commands[3].a, -60);
    // Index 2 is the "wait". Each clock line is parsed as a script of its own, so the start time
    // is again at the top, where it is allowed.
    for (size_t i : {0u, 1u, 3u}) {
        auto again = game::parseScript(game::formatCommand(r.commands[i]) + "\n");
        ASSERT_EQ(again.error, "") << i;
        EXPECT_EQ(again.commands[0].a, r.commands[i].a);
        EXPECT_EQ(again.commands[0].text, r.commands[i].text);
    }
}

TEST(Script, BadLinesNameTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"wait 1\nhop 3\n", "line 2: unknown command 'hop'"},
        {"press 2000 10\n", "line 1: press: point (2000, 10) is outside the 1080x1920 screen"},
        {"\n\noffer 1 1,11\n", "line 3: offer: colour '11' is not a colour number 1..10"},
        {"drag-offer 3 1\n", "line 1: drag-offer: slot '3' is not 0, 1 or 2"},
        {"set Coins 99999999999\n", "line 1: set: '99999999999' is not a 32-bit integer"},
        {"wait -1\n", "line 1: wait: '-1' is not a number of seconds (0..36000)"},
        {"key home\n", "line 1: usage: key back"},
        {"release now\n", "line 1: usage: release [X Y]"},
        {"clock 3600\n",
         "line 1: usage: clock +SECONDS, clock -SECONDS (whole seconds, up to 1000000000) or clock yyyy-MM-dd HH:mm:ss"},
        {"clock +1.5\n",
         "line 1: usage: clock +SECONDS, clock -SECONDS (whole seconds, up to 1000000000) or clock yyyy-MM-dd HH:mm:ss"},
        {"clock 2025-06-31 10:00:00\n", "line 1: clock: '2025-06-31 10:00:00' is not a date and time yyyy-MM-dd HH:mm:ss"},
        {"wait 1\nclock 2025-06-01 10:00:00\n",
         "line 2: clock: a start only before the first frame (put it at the top)"},
    };
    for (auto& [src, err] : cases) {
        auto r = game::parseScript(src);
        EXPECT_EQ(r.error, err) << src;
        // An error leaves no commands at all, even when an earlier line was good, as with "wait 1"
        // before "hop 3".
        EXPECT_TRUE(r.commands.empty());
    }
}

}  // namespace
