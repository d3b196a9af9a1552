// The remote configuration file the desktop stand-in fetches, and the tuned values read from it.
#include "fuzz/Fuzz_File.h"
#include "platform/object/World.h"
#include "platform/sdk/TestRemoteConfig.h"

// Feeds the input as the file behind a fetch, activates inside the fetch callback, and steps the
// world three frames before reading the keys as integers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static pf::World world;
    // The static world keeps its log between inputs, so it is emptied first or it would grow with
    // each run.
    world.log().clear();
    pf::sdk::TestRemoteConfig rc(world);
    rc.config.path = fuzz::Write_Scratch("remote_config.json", data, size);
    rc.config.fetchDelay = 0;
    rc.config.activateDelay = 0;
    rc.fetch(std::chrono::seconds(0), [&](pf::sdk::TaskResult) { rc.activate([](pf::sdk::TaskResult) {}); });
    world.runFrames(3);
    for (const char* key : {"_LevelsIntervalForNewChip", "_SpawnMode_Level_StartingChips",
                            "_TreisInterval_ForgridOpenTopChips", "_DefaultTreeHarvestTimeInMinutes",
                            "_FirstLevelValueThreshold", "_FirstLevelThreshold_Value"})
        (void)rc.getValue(key).longValue();
    return 0;
}
