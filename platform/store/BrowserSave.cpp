#include "platform/store/BrowserSave.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's save.js: stores one copy of a file (as a new generation) and says whether the
// last copy it tried was refused. Without a page (the tests under node) copies go nowhere.
EM_JS(void, Browser_Save_Store, (const char* path, const char* bytes, int size), {
    if (Module.stackislesSave) Module.stackislesSave.store(UTF8ToString(path), HEAPU8.slice(bytes, bytes + size));
});
EM_JS(int, Browser_Save_Refused, (), {
    return Module.stackislesSave ? Module.stackislesSave.refused() : 0;
});
#endif

namespace pf {

namespace {

std::vector<BrowserSave*>& Live() {
    static std::vector<BrowserSave*> live;
    return live;
}

}  // namespace

BrowserSave::BrowserSave(std::shared_ptr<KeyValueStore> inner, std::filesystem::path file)
    : inner_(std::move(inner)), file_(std::move(file)) {
    Live().push_back(this);
}

BrowserSave::~BrowserSave() {
    snapshot();
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void BrowserSave::snapshotAll() {
    for (BrowserSave* s : Live()) s->snapshot();
}

void BrowserSave::snapshot() {
    // Half a batch is never copied: the copy waits for its commit.
    if (!changed_ || depth_ > 0) return;
    changed_ = false;
    ++copies_;
#ifdef __EMSCRIPTEN__
    std::ifstream in(file_, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be read is left alone: the copy stored last stays the newest.
    if (!in.bad() && !bytes.empty()) Browser_Save_Store(file_.c_str(), bytes.data(), int(bytes.size()));
#endif
}

void BrowserSave::flush() {
    inner_->flush();
    snapshot();
}

void BrowserSave::commitBatch() {
    inner_->commitBatch();
    if (depth_ > 0) --depth_;
}

std::string BrowserSave::writeProblem() const {
    std::string problem = inner_->writeProblem();
#ifdef __EMSCRIPTEN__
    if (problem.empty() && Browser_Save_Refused())
        problem = "the browser refused to keep the save (private browsing, or no space left)";
#endif
    return problem;
}

}  // namespace pf
