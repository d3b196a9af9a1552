// Level goals (levels/goals.json): the loader, then every question the game asks of them.
#include "core/Chip_Level_Data.h"
#include "fuzz/Fuzz_Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::With_Json(data, size, [](const nlohmann::json& j) {
        auto goals = game::Chip_Level_Data::Parse(j, "levels/goals.json");
        for (int level : {0, 1, 7, 100, 2147483647, -1}) (void)goals.Level(level).Total_Score();
    });
    return 0;
}
