/*
 * Fetches the remote configuration, activates it and copies the tuned numbers into the save store.
 * Control runs from awake through CheckRemoteConfigValues to FetchComplete, and from there to
 * apply once activation reports back. Each cycle has its own shared Task, which the callbacks mark
 * completed and the caller can poll.
 */
#include "services/FB_RC_Values_Accessor.h"

#include <fmt/format.h>

#include "platform/object/World.h"
#include "platform/sdk/Sdk.h"
#include "services/ServiceGuard.h"

namespace game {

void FB_RC_Values_Accessor::awake() {
    CheckRemoteConfigValues();
}

std::shared_ptr<const FB_RC_Values_Accessor::Task> FB_RC_Values_Accessor::CheckRemoteConfigValues() {
    auto cycle = std::make_shared<Task>();
    guarded(world().log(), "CheckRemoteConfigValues", [&] {
        // The callback may arrive after this component is gone, so it holds a Ref and tests it
        // before use.
        pf::Ref<FB_RC_Values_Accessor> self(this);
        pf::sdk::Sdk::of(world()).remoteConfig().fetch(std::chrono::seconds(0),
                                                       [self, cycle](pf::sdk::TaskResult r) {
                                                           if (self) self->FetchComplete(r, cycle);
                                                       });
    });
    return cycle;
}

void FB_RC_Values_Accessor::FetchComplete(pf::sdk::TaskResult fetchTask, const std::shared_ptr<Task>& cycle) {
    auto& log = world().log();
    guarded(log, "FetchComplete", [&] {
        if (!fetchTask.isCompleted) {
            log.error("Retrieval hasn't finished.");
            // An unfinished fetch still ends the cycle, so a caller polling the task is not left
            // waiting; a failed status below does the same.
            cycle->isCompleted = true;
            return;
        }
        auto& rc = pf::sdk::Sdk::of(world()).remoteConfig();
        auto info = rc.info();
        if (info.lastFetchStatus != pf::sdk::LastFetchStatus::Success) {
            log.error(fmt::format("{0} was unsuccessful\n{1}: {2}", "FetchComplete", "LastFetchStatus",
                                  pf::sdk::toString(info.lastFetchStatus)));
            cycle->isCompleted = true;
            return;
        }
        pf::Ref<FB_RC_Values_Accessor> self(this);
        rc.activate([self, cycle](pf::sdk::TaskResult) {
            // The activation result is not examined: apply runs either way, and the cycle ends
            // even if the component has gone.
            if (self) self->apply();
            cycle->isCompleted = true;
        });
    });
}

void FB_RC_Values_Accessor::apply() {
    auto& log = world().log();
    guarded(log, "Remote tuning", [&] {
        auto& rc = pf::sdk::Sdk::of(world()).remoteConfig();
        log.info(fmt::format("Remote data loaded and ready for use. Last fetch time {0}.",
                             pf::formatDateTime(rc.info().fetchTime)));
        auto& store = world().store();
        for (const auto& [key, lowest, highest] : kKeys) {
            // A key the service does not hold keeps its stored value (or PP's default): writing
            // the service's reading for an absent key (0) would zero a difficulty value.
            const pf::sdk::ConfigValue value = rc.getValue(key);
            if (!value.present()) continue;
            const int64_t v = value.longValue();
            // Keeps the low 32 bits before the range check: 3000000000 becomes -1294967296, which
            // is below each key's lowest value and so is refused.
            const auto low = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
            // Both bounds are allowed: for a range of 1 to 10, the values 1 and 10 are stored
            // while 0 and 11 are not.
            if (low < lowest || low > highest) {
                log.warning(fmt::format("Remote tuning: {} = {} is out of range ({}..{}); the stored value is kept.",
                                        key, low, lowest, highest));
                continue;
            }
            store.setInt(key, low);
        }
    });
}

}  // namespace game
