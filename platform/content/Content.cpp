/*
 * Builds an ordered list of folders, resolves relative paths against it, and turns the first match
 * into parsed JSON plus checked field values. The list is fixed at construction: builtInCandidates
 * feeds builtInDirs, which feeds standard. Each readJson then goes through find, readSmallFile and
 * parseJson, with nothing cached, so a repeated call reads the disk again. The readers in the
 * content namespace look keys up in an object, so callers run requireObject first; on any other
 * JSON kind the lookup finds nothing and every field would pass as absent.
 */
#include "platform/content/Content.h"

#include "platform/content/Json.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace pf {

namespace fs = std::filesystem;

Content::Content(std::vector<fs::path> roots) : roots_(std::move(roots)) {}

std::vector<fs::path> Content::builtInCandidates() {
    std::vector<fs::path> out{fs::path("content")};
    std::error_code ec;
    // This link exists on Linux; where it cannot be read, ec is set and the two executable-based
    // folders are left out. For /opt/game/bin/app they are /opt/game/bin/content and
    // /opt/game/content.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.has_parent_path()) {
        out.push_back(exe.parent_path() / "content");
        if (exe.parent_path().has_parent_path()) out.push_back(exe.parent_path().parent_path() / "content");
    }
#ifdef STACKISLES_BUILTIN_CONTENT_DIR
    out.emplace_back(STACKISLES_BUILTIN_CONTENT_DIR);
#endif
    return out;
}

std::vector<fs::path> Content::builtInDirs(const std::vector<fs::path>& candidates) {
    // An empty variable counts as unset. A set one is returned without checking that the folder
    // exists, so a wrong setting shows up as a missing file rather than falling back to the
    // candidates.
    if (const char* dir = std::getenv("STACKISLES_CONTENT_DIR"); dir && *dir) return {fs::path(dir)};
    if (const char* src = std::getenv("STACKISLES_SOURCE_DIR"); src && *src)
        return {fs::path(src) / "content"};
    for (const auto& c : candidates) {
        std::error_code ec;
        if (fs::is_directory(c, ec)) return {c};
    }
    return candidates;
}

Content Content::standard(const fs::path& overrideDir) {
    std::vector<fs::path> roots;
    if (!overrideDir.empty()) roots.push_back(overrideDir);
    for (auto& d : builtInDirs()) roots.push_back(std::move(d));
    return Content(std::move(roots));
}

// Compares whole path components, so "a..b/x.json" passes while "levels/../x.json" does not. An
// empty path is refused because joining it to a root would name the folder itself.
static bool safeRelative(const fs::path& rel) {
    if (rel.empty() || rel.is_absolute() || rel.has_root_name()) return false;
    for (const auto& part : rel)
        if (part == "..") return false;
    return true;
}

std::optional<fs::path> Content::find(std::string_view relPath) const {
    const fs::path rel(relPath);
    if (!safeRelative(rel)) return std::nullopt;
    for (const auto& root : roots_) {
        std::error_code ec;
        fs::path p = root / rel;
        // Anything under the name counts, so an override that is a folder, a FIFO, a device or
        // a dangling link is reported when it is read instead of silently passed over.
        if (fs::exists(fs::symlink_status(p, ec))) return p;
    }
    return std::nullopt;
}

// A broken file in an earlier folder throws; it does not fall through to a good copy in a later
// one. A path refused by find gets the same "not found" message as a missing one.
Content::File Content::readJson(std::string_view relPath) const {
    auto found = find(relPath);
    if (!found) {
        std::string tried;
        for (const auto& r : roots_) tried += (tried.empty() ? "" : ", ") + r.string();
        throw ContentError(std::string(relPath) + ": not found in content folders (" + tried + ")");
    }
    File f;
    f.name = found->string();
    std::string error;
    auto text = readSmallFile(f.name, error);
    if (!text) throw ContentError(f.name + ": " + error);
    auto json = parseJson(*text, error);
    if (!json) throw ContentError(f.name + ": malformed JSON: " + error);
    f.json = std::move(*json);
    return f;
}

namespace content {

using nlohmann::json;

// Numbers come last because they have several storage kinds (signed, unsigned, floating), which
// all share one wording.
static const char* typeName(const json& v) {
    if (v.is_object()) return "an object";
    if (v.is_array()) return "a list";
    if (v.is_string()) return "a text";
    if (v.is_boolean()) return "true/false";
    if (v.is_null()) return "null";
    return "a number";
}

static ContentError wrongType(const std::string& where, std::string_view key, const char* expected,
                              const json& v) {
    return ContentError(where + ": " + std::string(key) + " must be " + expected + ", not " + typeName(v));
}

void requireObject(const json& j, const std::string& where) {
    if (!j.is_object()) throw ContentError(where + ": expected an object, not " + typeName(j));
}

void requireArray(const json& j, const std::string& where) {
    if (!j.is_array()) throw ContentError(where + ": expected a list, not " + typeName(j));
}

// Needs an object: asking for the key of a list's element makes the library throw its own
// exception, not a ContentError.
void rejectUnknownFields(const json& obj, std::initializer_list<std::string_view> known,
                         const std::string& where) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool ok = false;
        for (auto k : known) ok = ok || it.key() == k;
        if (!ok) throw ContentError(where + ": unknown field \"" + it.key() + "\"");
    }
}

int toInt(const json& v, const std::string& where) {
    if (!v.is_number()) throw ContentError(where + " must be a whole number, not " + typeName(v));
    // Must come before the is_number_integer test, which is also true for unsigned values. Read as
    // signed, 18446744073709551615 would wrap to -1 and pass the range check.
    if (v.is_number_unsigned()) {
        if (v.get<json::number_unsigned_t>() > json::number_unsigned_t(std::numeric_limits<int>::max()))
            throw ContentError(where + " is out of range: " + v.dump());
        return int(v.get<json::number_unsigned_t>());
    }
    if (v.is_number_integer()) {
        const auto i = v.get<json::number_integer_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            throw ContentError(where + " is out of range: " + v.dump());
        return int(i);
    }
    // Numbers written with a point or exponent land here: 3.0 and 1e3 give 3 and 1000, 2.5 is
    // refused. The range is checked before the cast because converting an out-of-range double to
    // int is undefined.
    const double d = v.get<double>();
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
        throw ContentError(where + " must be a whole number: " + v.dump());
    return int(d);
}

// Only a missing key keeps the default; a key present with null is a type error. The same holds
// for the other overloads.
void read(const json& obj, std::string_view key, int& out, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (!it->is_number()) throw wrongType(where, key, "a whole number", *it);
    out = toInt(*it, where + ": " + std::string(key));
}

void read(const json& obj, std::string_view key, float& out, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (!it->is_number()) throw wrongType(where, key, "a number", *it);
    // Checked as a double, since narrowing a value beyond float's range is undefined: 1e39 is
    // refused here.
    const double d = it->get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        throw ContentError(where + ": " + std::string(key) + " is out of range: " + it->dump());
    out = float(d);
}

void read(const json& obj, std::string_view key, bool& out, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (!it->is_boolean()) throw wrongType(where, key, "true or false", *it);
    out = it->get<bool>();
}

void read(const json& obj, std::string_view key, std::string& out, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (!it->is_string()) throw wrongType(where, key, "a text", *it);
    out = it->get<std::string>();
}

void read(const json& obj, std::string_view key, std::vector<int>& out, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (!it->is_array()) throw wrongType(where, key, "a list of whole numbers", *it);
    // Filled aside so that a bad element leaves out untouched. A present list replaces the default
    // whole, and [] empties it. Positions count from 1: [4, 2.5] reports value 2.
    std::vector<int> values;
    for (size_t i = 0; i < it->size(); ++i)
        values.push_back(
            toInt((*it)[i], where + ": " + std::string(key) + " value " + std::to_string(i + 1)));
    out = std::move(values);
}

}  // namespace content

}  // namespace pf
