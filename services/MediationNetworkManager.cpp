/*
 * Starts the ads SDK and, once it reports back, logs which adapters are ready.
 */
#include "services/MediationNetworkManager.h"

#include "platform/object/World.h"
#include "platform/sdk/Sdk.h"
#include "services/ServiceGuard.h"

namespace game {

void MediationNetworkManager::start() {
    auto& log = world().log();
    guarded(log, "Ads start-up", [&] {
        // The callback holds the world's log by reference and not this component, so only the log
        // must outlive it.
        pf::sdk::Sdk::of(world()).ads().initialize([&log](const pf::sdk::InitializationStatus& status) {
            // The outer guard cannot keep a throw here from unwinding through the SDK's own
            // frames.
            guarded(log, "Ads start-up", [&] {
                for (const auto& [name, state] : status.adapters) {
                    if (state == pf::sdk::AdapterState::NotReady)
                        log.info("Adapter: " + name + " not ready.");
                    else if (state == pf::sdk::AdapterState::Ready)
                        log.info("Adapter: " + name + " is initialized.");
                }
            });
        });
    });
}

}  // namespace game
