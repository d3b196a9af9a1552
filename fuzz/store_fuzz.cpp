// The save store's loader on arbitrary files: it must open, set aside or refuse each one, and
// a store it opens must take a write.
#include "fuzz/Fuzz_File.h"
#include "platform/log/Log.h"
#include "platform/store/SqliteStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    const fs::path dir = fuzz::Scratch_Folder() / "save";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    const std::string path = (dir / "save.db").string();
    fuzz::Write_Scratch("save/save.db", data, size);
    pf::Log log;
    auto opened = pf::SqliteStore::open(path, log);
    (void)opened.store->all();
    opened.store->setInt("_CurrentLevel", 1);
    return 0;
}
