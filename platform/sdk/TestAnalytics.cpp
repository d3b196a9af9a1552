/*
 * Turns analytics calls into AnalyticsEvent records, keeps them in memory and appends each as a
 * JSON line when a file path is given. Both services stamp events with the world clock's real time
 * and pass them to an AnalyticsRecorder held by reference, so the recorder must outlive them.
 * Service A drops events while collection is off; its dependency check answers through a delayed
 * callback.
 */
#include "platform/sdk/TestAnalytics.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/object/World.h"
#include "platform/sdk/Report.h"

namespace pf::sdk {

AnalyticsRecorder::AnalyticsRecorder(World& world, std::function<std::string()> pathFn)
    : world_(world), pathFn_(std::move(pathFn)) {}

std::string AnalyticsRecorder::toJsonLine(const AnalyticsEvent& e) {
    nlohmann::ordered_json j;
    j["time"] = e.time;
    j["service"] = e.service;
    j["name"] = e.name;
    if (e.value) {
        j["value"] = *e.value;
    } else {
        nlohmann::ordered_json p = nlohmann::ordered_json::object();
        for (auto& [k, v] : e.params) p[k] = v;
        j["params"] = std::move(p);
    }
    // An indent of -1 keeps the event on one line. The replace handler substitutes U+FFFD for
    // invalid UTF-8, where the default handler would throw.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AnalyticsRecorder::record(AnalyticsEvent e) {
    // Stored before any file work, so the event stays in events() even when the path is empty or
    // the write fails.
    events_.push_back(std::move(e));
    std::string path = pathFn_ ? pathFn_() : std::string();
    if (path.empty()) return;
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) out << toJsonLine(events_.back()) << '\n';
    if (!out) {
        if (failedPath_ != path)
            world_.log().warning("Analytics: cannot append to " + path + "; events are kept in memory only");
        failedPath_ = path;
    }
}

TestAnalyticsA::TestAnalyticsA(World& world, AnalyticsRecorder& recorder)
    : world_(world), recorder_(recorder), life_(std::make_shared<LifeToken>()) {}
TestAnalyticsA::~TestAnalyticsA() {
    life_->alive = false;
}

void TestAnalyticsA::checkAndFixDependencies(std::function<void(DependencyStatus)> onDone) {
    reportLater(
        world_, life_, config.checkDelay,
        [this, onDone = std::move(onDone)] {
            if (onDone) onDone(config.dependencyStatus);
        });
}

void TestAnalyticsA::logEvent(const std::string& name, const EventParams& params) {
    if (!collection_) return;
    recorder_.record({world_.clock().realTime(), "A", name, params, std::nullopt});
}

void TestAnalyticsB::designEvent(const std::string& name, float value) {
    recorder_.record({world_.clock().realTime(), "B", name, {}, value});
}

}  // namespace pf::sdk
