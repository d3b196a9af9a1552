/*
 * Starts analytics service B from the first component to awake and forwards the level flow's
 * reports to it as design events, with each SDK call wrapped in guarded.
 */
#include "services/AnalyticsMediator.h"

#include "platform/object/World.h"
#include "platform/sdk/Sdk.h"
#include "services/ServiceGuard.h"

namespace game {

pf::Ref<AnalyticsMediator> AnalyticsMediator::instance;

void AnalyticsMediator::awake() {
    if (instance) {
        world().destroy(&gameObject());
        return;
    }
    guarded(world().log(), "Analytics B start-up",
            [&] { pf::sdk::Sdk::of(world()).analyticsB().initialize(); });
    instance = this;
    // A parented object is left out of this registration, which is made for a root object alone.
    if (!gameObject().parent()) world().dontDestroyOnLoad(gameObject());
    world().log().error("Done_Initialization");
}

void AnalyticsMediator::LogGA_Event(const std::string& info, float Value) {
    guarded(world().log(), "LogGA_Event",
            [&] { pf::sdk::Sdk::of(world()).analyticsB().designEvent(info, Value); });
}

}  // namespace game
