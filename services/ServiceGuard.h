#pragma once
#include <exception>
#include <string>
#include <string_view>

#include "platform/log/Log.h"

namespace game {

// A failing SDK (or a throwing reward action) must never unwind into the game's own code or into
// the SDK's callback: the failure is written to the log and the call simply ends.
template <class F>
void guarded(pf::Log& log, std::string_view where, F&& fn) noexcept {
    try {
        fn();
    } catch (const std::exception& e) {
        try {
            log.error(std::string(where) + " failed: " + e.what());
        } catch (...) {
        }
    } catch (...) {
        try {
            log.error(std::string(where) + " failed");
        } catch (...) {
        }
    }
}

}  // namespace game
