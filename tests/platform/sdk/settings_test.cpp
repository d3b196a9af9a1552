/*
 * Writes small JSON files, loads them with loadServiceSettings and checks both the resulting
 * settings and the errors left in the log. Loading does not stop at a bad field: the field keeps
 * its default and an error is logged, while the good fields around it are still taken. The fixture
 * supplies the log and the temporary file, and a last test covers how data paths are resolved.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/log/Log.h"
#include "platform/sdk/ServiceSettings.h"

namespace {

namespace fs = std::filesystem;
using pf::sdk::loadServiceSettings;
using pf::sdk::ServiceSettings;

// GoogleTest builds a new fixture for each test, so the log starts out fresh. The process id in
// the file name keeps test processes running side by side apart, and removing a file that was not
// written is no error.
struct Settings : ::testing::Test {
    pf::Log log;
    fs::path file =
        fs::temp_directory_path() / ("stackisles_services_" + std::to_string(::getpid()) + ".json");
    ~Settings() override { fs::remove(file); }
    ServiceSettings load(const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before it is loaded. Opening it truncates the file, which lets one test call load
        // repeatedly.
        std::ofstream(file) << text;
        return loadServiceSettings(file.string(), log);
    }
    std::vector<std::string> errors() {
        std::vector<std::string> out;
        for (auto& l : log.lines())
            if (l.level == pf::LogLevel::Error) out.push_back(l.text);
        return out;
    }
};

TEST_F(Settings, TheShippedFileLoadsCleanly) {
    const char* src = std::getenv("STACKISLES_SOURCE_DIR");
    std::string path = std::string(src ? src : ".") + "/" + pf::sdk::kServiceSettingsFile;
    // A missing file yields defaults without an error, so a wrong path has to be caught here and
    // not by the checks below.
    ASSERT_TRUE(fs::exists(path)) << path;
    auto s = loadServiceSettings(path, log);
    EXPECT_TRUE(errors().empty());
    EXPECT_FALSE(s.debug);
    EXPECT_FALSE(s.ads.interstitial.empty());
}

TEST_F(Settings, AMissingFileGivesTheDefaults) {
    auto s = loadServiceSettings((file.string() + ".absent"), log);
    ServiceSettings d;
    EXPECT_EQ(s.ads.rewarded, d.ads.rewarded);
    EXPECT_EQ(s.analyticsPath, d.analyticsPath);
    EXPECT_TRUE(errors().empty());
}

TEST_F(Settings, FieldsAreReadAndEachBadFieldIsNamedAndDefaulted) {
    auto s = load(R"({"debug": true, "adUnitIds": {"interstitial": "pub/inter", "rewarded": 5},
                      "consentTestDeviceId": "0123456789ABCDEF0123456789ABCDEF",
                      "remoteConfigPath": "/tmp/rc.json", "analyticsPath": ["x"]})");
    EXPECT_TRUE(s.debug);
    EXPECT_EQ(s.ads.interstitial, "pub/inter");
    EXPECT_EQ(s.ads.rewarded, ServiceSettings{}.ads.rewarded);
    EXPECT_EQ(s.consentTestDeviceId, "0123456789ABCDEF0123456789ABCDEF");
    EXPECT_EQ(s.remoteConfigPath, "/tmp/rc.json");
    EXPECT_EQ(s.analyticsPath, ServiceSettings{}.analyticsPath);
    auto e = errors();
    // Exactly two fields have the wrong type, a number and an array where strings belong. The
    // indexes below rely on errors being logged in this order.
    ASSERT_EQ(e.size(), 2u);
    EXPECT_NE(e[0].find("'adUnitIds.rewarded' must be a string"), std::string::npos);
    EXPECT_NE(e[0].find(file.string()), std::string::npos);
    EXPECT_NE(e[1].find("'analyticsPath'"), std::string::npos);
}

TEST_F(Settings, MalformedInputIsReported) {
    struct Case {
        std::string text;
        const char* mentions;
    };
    // Each row must cause exactly one error. The device id differs from the accepted one above
    // only in its lower-case letters, and 1e999 is beyond the range of a double.
    const Case cases[] = {
        {"{\"debug\": tru", "not valid JSON"},
        {"[1]", "must hold a JSON object"},
        {R"({"debug": "yes"})", "'debug' must be true or false"},
        {R"({"consentTestDeviceId": "0123456789abcdef0123456789abcdef"})", "32 upper-case hexadecimal"},
        {R"({"adUnitIds": "x"})", "'adUnitIds' must be an object"},
        {R"({"adUnitIDs": {}})", "'adUnitIDs' is not a setting (misspelt?)"},
        {R"({"adUnitIds": {"rewarded": ""}})", "'adUnitIds.rewarded' is empty"},
        {R"({"adUnitIds": {"interstitiall": "x"}})", "'adUnitIds.interstitiall' is not a setting"},
        {"{\"debug\": 1e999}", "number overflow"},
        {std::string(100000, '[') + std::string(100000, ']'), "nested deeper than 64 levels"}};
    for (auto& c : cases) {
        // The last row is 200000 characters long, so the trace is cut to 60.
        SCOPED_TRACE(c.text.substr(0, 60));
        // errors() reads the whole log, so without this the second row would already count two.
        log.clear();
        auto s = load(c.text);
        auto e = errors();
        ASSERT_EQ(e.size(), 1u);
        EXPECT_NE(e[0].find(c.mentions), std::string::npos) << e[0];
        EXPECT_TRUE(s.consentTestDeviceId.empty());
        EXPECT_FALSE(s.debug);
    }
}

TEST(DataPaths, RelativePathsLandInTheDataFolder) {
    ::setenv("STACKISLES_DATA_DIR", "/data/si", 1);
    // A relative path is joined to the folder from the environment, while an absolute one is
    // returned unchanged. The variable is unset afterwards so that later tests in this process do
    // not inherit it.
    EXPECT_EQ(pf::sdk::resolveDataPath("a.jsonl"), "/data/si/a.jsonl");
    EXPECT_EQ(pf::sdk::resolveDataPath("/abs/b.json"), "/abs/b.json");
    ::unsetenv("STACKISLES_DATA_DIR");
}

}  // namespace
