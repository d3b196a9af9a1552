// Driver scripts: parsed, and every command written back as a line that parses again.
#include <cstdlib>

#include "app/Script.h"
#include "fuzz/Fuzz_Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto parsed = game::parseScript(std::string(fuzz::Bytes(data, size)));
    if (!parsed.error.empty()) return 0;
    std::string again;
    for (const auto& c : parsed.commands) again += game::formatCommand(c) + "\n";
    if (!game::parseScript(again).error.empty()) std::abort();  // --record would write a broken script
    return 0;
}
