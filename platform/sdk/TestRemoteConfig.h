#pragma once
// The desktop stand-in for remote configuration: a fetch reads a local JSON object of
// key -> value (numbers or strings) after a delay.
#include <map>
#include <string>

#include "platform/sdk/RemoteConfig.h"
#include "platform/time/Life.h"

namespace pf {
class World;
}

namespace pf::sdk {

enum class FetchOutcome {
    FromFile,    // read the file: success, or failure when it is missing or malformed
    Failure,     // the service cannot be reached
    Pending,     // the fetch ends but the service reports it still pending
    Unfinished,  // the completion arrives with the task not completed
};

struct TestRemoteConfigConfig {
    double fetchDelay = 0.5;
    double activateDelay = 0.05;
    FetchOutcome outcome = FetchOutcome::FromFile;
    std::string path;  // empty: the services settings' remoteConfigPath
};

class TestRemoteConfig : public RemoteConfig {
public:
    explicit TestRemoteConfig(World& world);
    ~TestRemoteConfig() override;
    TestRemoteConfigConfig config;

    void fetch(std::chrono::seconds cacheExpiration, std::function<void(TaskResult)> onDone) override;
    FetchInfo info() const override { return info_; }
    void activate(std::function<void(TaskResult)> onDone) override;
    ConfigValue getValue(const std::string& key) const override;
    int fetches() const { return fetches_; }

private:
    bool readFile(const std::string& path);

    World& world_;
    Life life_;
    FetchInfo info_;
    std::map<std::string, std::string> fetched_, active_;
    int fetches_ = 0;
};

}  // namespace pf::sdk
