/*
 * Serves configuration values from a local JSON file in two stages: fetch fills fetched_, and
 * activate copies that into active_, the map getValue reads. Both finish in delayed callbacks, so
 * activate should follow fetch's callback, or it may publish the older values. The settings in
 * config, apart from the delays, are read when the fetch callback runs, not when fetch is called.
 */
#include "platform/sdk/TestRemoteConfig.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/clock/WallClockService.h"
#include "platform/content/Json.h"
#include "platform/object/World.h"
#include "platform/sdk/Report.h"
#include "platform/sdk/Sdk.h"

namespace pf::sdk {

TestRemoteConfig::TestRemoteConfig(World& world) : world_(world), life_(std::make_shared<LifeToken>()) {}
TestRemoteConfig::~TestRemoteConfig() {
    life_->alive = false;
}

bool TestRemoteConfig::readFile(const std::string& path) {
    std::string error;
    auto text = readSmallFile(path, error);
    if (!text) {
        world_.log().warning(error == "cannot be read" ? "Remote config: cannot read " + path
                                                       : "Remote config: " + path + " " + error);
        return false;
    }
    auto parsed = parseJson(*text, error);
    if (!parsed) {
        world_.log().warning("Remote config: " + path + " is not valid JSON: " + error);
        return false;
    }
    nlohmann::json& j = *parsed;
    if (!j.is_object()) {
        world_.log().warning("Remote config: " + path + " must hold one JSON object of key -> value");
        return false;
    }
    // Cleared only after the text has parsed as an object, so a failed read keeps the previously
    // fetched values.
    fetched_.clear();
    // Strings are stored without their JSON quotes and other values as JSON text: "abc" becomes
    // abc, 3 becomes 3 and true becomes true.
    for (auto& [k, v] : j.items()) fetched_[k] = v.is_string() ? v.get<std::string>() : v.dump();
    return true;
}

void TestRemoteConfig::fetch(std::chrono::seconds, std::function<void(TaskResult)> onDone) {
    ++fetches_;
    reportLater(
        world_, life_, config.fetchDelay,
        [this, onDone = std::move(onDone)] {
            TaskResult r;
            switch (config.outcome) {
                case FetchOutcome::FromFile: {
                    std::string p =
                        config.path.empty() ? Sdk::of(world_).settings().remoteConfigPath : config.path;
                    bool ok = readFile(resolveDataPath(p));
                    info_.lastFetchStatus = ok ? LastFetchStatus::Success : LastFetchStatus::Failure;
                    r.isFaulted = !ok;
                    break;
                }
                case FetchOutcome::Failure:
                    info_.lastFetchStatus = LastFetchStatus::Failure;
                    r.isFaulted = true;
                    break;
                case FetchOutcome::Pending:
                    info_.lastFetchStatus = LastFetchStatus::Pending;
                    break;
                case FetchOutcome::Unfinished:
                    r.isCompleted = false;
                    break;
            }
            // Unfinished leaves lastFetchStatus from the previous fetch. Without the isCompleted
            // test, an earlier Success would give this fetch a new fetchTime.
            if (r.isCompleted && info_.lastFetchStatus == LastFetchStatus::Success)
                info_.fetchTime = WallClockService::of(world_).now();
            if (onDone) onDone(r);
        });
}

void TestRemoteConfig::activate(std::function<void(TaskResult)> onDone) {
    reportLater(
        world_, life_, config.activateDelay,
        [this, onDone = std::move(onDone)] {
            // The whole map is replaced, so keys absent from the latest fetch disappear. Copying
            // keeps fetched_ intact, and activating again without a new fetch gives the same
            // values.
            active_ = fetched_;
            if (onDone) onDone(TaskResult{});
        });
}

ConfigValue TestRemoteConfig::getValue(const std::string& key) const {
    auto it = active_.find(key);
    // A key that was never activated gives a default-constructed ConfigValue, even if it is
    // already in fetched_.
    if (it == active_.end()) return ConfigValue{};
    return ConfigValue{it->second};
}

}  // namespace pf::sdk
