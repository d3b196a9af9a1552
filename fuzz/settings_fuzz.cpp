// The services settings file (settings/services.json).
#include "fuzz/Fuzz_File.h"
#include "platform/log/Log.h"
#include "platform/sdk/ServiceSettings.h"

// Goes through a scratch file because the loader takes a path; the loaded settings are dropped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::Write_Scratch("services.json", data, size);
    pf::Log log;
    (void)pf::sdk::loadServiceSettings(path, log);
    return 0;
}
