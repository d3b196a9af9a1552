// The chain of islands (islands/islands.json), read the way the game reads it: from a content
// folder, so the file-size and nesting limits are in the path too.
#include <filesystem>

#include "fuzz/Fuzz_File.h"
#include "meta/Island_Content.h"
#include "platform/content/Content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool made = std::filesystem::create_directories(fuzz::Scratch_Folder() / "islands");
    (void)made;
    fuzz::Write_Scratch("islands/islands.json", data, size);
    try {
        auto islands = game::Island_Content::Load(pf::Content({fuzz::Scratch_Folder()}));
        (void)islands.House_Data();
    } catch (const pf::ContentError&) {
    }
    return 0;
}
