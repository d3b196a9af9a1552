/*
 * Connects the game to analytics service A and reports level starts, clears and failures to it.
 * The first component to awake registers itself, and its start checks the service's dependencies,
 * switches collection on and sends the login event. The level methods then share one helper that
 * logs a line and sends a named event.
 */
#include "services/FirebaseConnection.h"

#include <string>

#include "platform/object/World.h"
#include "platform/sdk/Sdk.h"
#include "services/ServiceGuard.h"

namespace game {

pf::Ref<FirebaseConnection> FirebaseConnection::instance;

void FirebaseConnection::awake() {
    if (instance) return;
    instance = this;
    // Remembers that this component won the registration; start tests it and does nothing on a
    // duplicate, which stays in the scene.
    registered_ = true;
    if (!gameObject().parent()) world().dontDestroyOnLoad(gameObject());
}

void FirebaseConnection::start() {
    // A duplicate from a reloaded scene stays quiet: a second start-up would send the login again.
    if (!registered_) return;
    auto& log = world().log();
    guarded(log, "Analytics A start-up", [&] {
        pf::sdk::AnalyticsA& a = pf::sdk::Sdk::of(world()).analyticsA();
        // Captures the service and the log rather than this, so the callback does not depend on
        // the component.
        a.checkAndFixDependencies([&a, &log](pf::sdk::DependencyStatus status) {
            // May arrive off the main thread on a phone: touches the SDK and the log only.
            guarded(log, "Analytics A start-up", [&] {
                if (status == pf::sdk::DependencyStatus::Available) {
                    (void)a.defaultApp();
                    // Collection is switched on before the login event, so that event is sent with
                    // it enabled.
                    a.setAnalyticsCollectionEnabled(true);
                    a.logEvent(a.loginEventName());
                } else {
                    log.error(std::string("Could not resolve all analytics dependencies: ") +
                              pf::sdk::toString(status));
                    log.info("Analytics service A is not safe to use.");
                }
            });
        });
    });
}

namespace {
// The number goes out as text. Level 7 through LevelStarted logs "Level Started7" and sends
// QPJ_LevelStart_V1 with IE_Current_Level set to "7"; the event name is also the guarded label.
void levelEvent(pf::World& w, const char* print, const char* event, int32_t level) {
    guarded(w.log(), event, [&] {
        const std::string number = std::to_string(level);
        w.log().info(print + number);
        pf::sdk::Sdk::of(w).analyticsA().logEvent(event, {{"IE_Current_Level", number}});
    });
}
}  // namespace

void FirebaseConnection::LevelStarted(int32_t LevelNumber) {
    levelEvent(world(), "Level Started", "QPJ_LevelStart_V1", LevelNumber);
}
void FirebaseConnection::LevelComplete(int32_t LevelNumber) {
    levelEvent(world(), "Level Clear", "QPJ_LevelCleared_V1", LevelNumber);
}
void FirebaseConnection::LevelFail(int32_t LevelNumber) {
    levelEvent(world(), "Level Failed", "QPJ_LevelFailed_V1", LevelNumber);
}

}  // namespace game
