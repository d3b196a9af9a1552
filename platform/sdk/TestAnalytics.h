#pragma once
// Desktop stand-ins for the two analytics services. Every event is kept in an AnalyticsRecorder
// (tests, the driver's dump) and appended as one JSON line to a file in the user's data folder:
//   {"time":12.5,"service":"A","name":"QPJ_LevelStart_V1","params":{"IE_Current_Level":"3"}}
//   {"time":12.5,"service":"B","name":"LevelStart3","value":3.0}
// "time" is the engine's real time in seconds.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/Analytics.h"
#include "platform/time/Life.h"

namespace pf {
class World;
}

namespace pf::sdk {

struct AnalyticsEvent {
    double time = 0;
    std::string service;  // "A" or "B"
    std::string name;
    EventParams params;          // service A
    std::optional<float> value;  // service B
};

class AnalyticsRecorder {
public:
    // pathFn gives the file to append to (resolved at each write); empty: memory only.
    AnalyticsRecorder(World& world, std::function<std::string()> pathFn);
    void record(AnalyticsEvent e);
    const std::vector<AnalyticsEvent>& events() const { return events_; }
    void clear() { events_.clear(); }
    static std::string toJsonLine(const AnalyticsEvent& e);

private:
    World& world_;
    std::function<std::string()> pathFn_;
    std::vector<AnalyticsEvent> events_;
    std::string failedPath_;  // reported once
};

struct TestAnalyticsAConfig {
    double checkDelay = 0.1;
    DependencyStatus dependencyStatus = DependencyStatus::Available;
};

class TestAnalyticsA : public AnalyticsA {
public:
    TestAnalyticsA(World& world, AnalyticsRecorder& recorder);
    ~TestAnalyticsA() override;
    TestAnalyticsAConfig config;

    void checkAndFixDependencies(std::function<void(DependencyStatus)> onDone) override;
    std::string defaultApp() override { return "[DEFAULT]"; }
    void setAnalyticsCollectionEnabled(bool on) override { collection_ = on; }
    void logEvent(const std::string& name, const EventParams& params) override;
    void logEvent(const std::string& name) override { logEvent(name, {}); }
    bool collectionEnabled() const { return collection_; }

private:
    World& world_;
    AnalyticsRecorder& recorder_;
    Life life_;
    bool collection_ = true;
};

class TestAnalyticsB : public AnalyticsB {
public:
    TestAnalyticsB(World& world, AnalyticsRecorder& recorder) : world_(world), recorder_(recorder) {}
    void initialize() override { initialized_ = true; }
    void designEvent(const std::string& name, float value) override;
    bool initialized() const { return initialized_; }

private:
    World& world_;
    AnalyticsRecorder& recorder_;
    bool initialized_ = false;
};

}  // namespace pf::sdk
