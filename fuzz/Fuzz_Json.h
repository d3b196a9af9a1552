#pragma once
// Shared by the content fuzzers: the bytes as the game's JSON reader sees them, and a loader
// run that may refuse the input (a named content error) but must never crash or hang.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/content/Content.h"
#include "platform/content/Json.h"

namespace fuzz {

inline std::string_view Bytes(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

template <class Loader>
void With_Json(const uint8_t* data, size_t size, Loader load) {
    std::string error;
    auto json = pf::parseJson(Bytes(data, size), error);
    if (!json) return;
    try {
        load(*json);
    } catch (const pf::ContentError&) {
        // refused with a message: what a bad file should get
    }
}

}  // namespace fuzz
