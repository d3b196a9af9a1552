#pragma once
#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

// Thrown while loading content; the message starts with the file (and the entry) at fault.
// Loaders catch it at their boundary and report it as an error line.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads data files from an ordered list of content folders: the first folder holding a file
// wins, so an override folder placed first replaces single files of the built-in content.
class Content {
public:
    explicit Content(std::vector<std::filesystem::path> roots);

    // `overrideDir` (when not empty), then the built-in folder.
    static Content standard(const std::filesystem::path& overrideDir = {});
    // $STACKISLES_CONTENT_DIR if set, else $STACKISLES_SOURCE_DIR/content if set, else the
    // first existing folder of `candidates`. With none existing, every candidate stays a
    // content root, so a missing file's message names each folder that was tried.
    static std::vector<std::filesystem::path> builtInDirs(
        const std::vector<std::filesystem::path>& candidates = builtInCandidates());
    // Where the built-in content may be, in order: "content" in the working directory, beside
    // the executable, beside the executable's folder, and the source tree's folder the build
    // was made from.
    static std::vector<std::filesystem::path> builtInCandidates();

    const std::vector<std::filesystem::path>& roots() const { return roots_; }

    // Where `relPath` (e.g. "levels/goals.json") is found; empty when no folder holds it. The
    // first folder holding anything under that name wins, a folder, a FIFO or a dangling link
    // too: reading it then says what is in the way.
    // A path that is absolute or climbs out with ".." is never looked up.
    std::optional<std::filesystem::path> find(std::string_view relPath) const;
    bool has(std::string_view relPath) const { return find(relPath).has_value(); }

    // Parsed JSON of the first file found. Errors name the file: missing, unreadable, malformed.
    struct File {
        std::string name;  // the path as found, for error messages
        nlohmann::json json;
    };
    File readJson(std::string_view relPath) const;

private:
    std::vector<std::filesystem::path> roots_;
};

// Field readers for plain records: a present field must have the right type, an absent one
// leaves the default in place. `where` prefixes every message ("goals.json: entry 3").
namespace content {

void requireObject(const nlohmann::json& j, const std::string& where);
void requireArray(const nlohmann::json& j, const std::string& where);
// Rejects a field not in `known` (a misspelt key would otherwise silently read as default).
void rejectUnknownFields(const nlohmann::json& obj, std::initializer_list<std::string_view> known,
                         const std::string& where);

void read(const nlohmann::json& obj, std::string_view key, int& out, const std::string& where);
void read(const nlohmann::json& obj, std::string_view key, float& out, const std::string& where);
void read(const nlohmann::json& obj, std::string_view key, bool& out, const std::string& where);
void read(const nlohmann::json& obj, std::string_view key, std::string& out, const std::string& where);
void read(const nlohmann::json& obj, std::string_view key, std::vector<int>& out, const std::string& where);

// Integer value of a JSON number that must be whole and fit 32 bits.
int toInt(const nlohmann::json& v, const std::string& where);

}  // namespace content

}  // namespace pf
