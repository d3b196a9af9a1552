// The tuning files (tuning/Chips_Data.json, Grid_Data.json, Fruits_Images.json); each input
// is offered to all three readers.
#include "board/Chips_Data.h"
#include "board/Grid_Data.h"
#include "core/Fruits_Images.h"
#include "fuzz/Fuzz_Json.h"

// Parses the bytes again for each reader and catches content errors separately, so a refusal by
// one does not keep the next from running.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::With_Json(data, size, [](const nlohmann::json& j) { (void)game::Chips_Data::Parse(j, "Chips_Data.json", {}); });
    fuzz::With_Json(data, size, [](const nlohmann::json& j) { (void)game::Grid_Data::Parse(j, "Grid_Data.json", {}); });
    fuzz::With_Json(data, size, [](const nlohmann::json& j) {
        auto f = game::Fruits_Images::Parse(j, "Fruits_Images.json");
        // Looks up the numbers 0 to 11 as colours, whatever the file lists.
        for (int c = 0; c <= 11; ++c) (void)f.Picture_For(game::Chip_Color(c));
    });
    return 0;
}
