// Board layouts as the loader reads them from layouts/*.json.
#include "board/Layout_Loader.h"
#include "fuzz/Fuzz_Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        auto layout = game::Layout_Loader::Parse_Text(fuzz::Bytes(data, size), "layouts/fuzz.json", nullptr, nullptr);
        for (const auto& t : layout.tiles) (void)game::Layout_Loader::Tile_Position(t.q, t.r);
    } catch (const pf::ContentError&) {
    }
    return 0;
}
