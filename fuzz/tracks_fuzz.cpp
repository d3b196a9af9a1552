// Runner tracks (runner/tracks.json).
#include "fuzz/Fuzz_Json.h"
#include "runner/Runner_Tracks.h"

// Only input that parses as JSON reaches the track reader; a pf::ContentError counts as a refusal.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::With_Json(data, size, [](const nlohmann::json& j) { (void)game::Runner_Tracks::Parse(j, "runner/tracks.json"); });
    return 0;
}
