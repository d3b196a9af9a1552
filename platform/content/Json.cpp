#include "platform/content/Json.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace pf {

namespace {

// The position of the first bracket nested deeper than the limit, if any. Brackets inside
// strings do not count.
std::optional<size_t> tooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > Max_Json_Depth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

// The library's message without its tag, cut short: it quotes the token it stopped at, which
// may be the whole of a huge number.
std::string shortMessage(const char* what) {
    std::string m = what;
    if (m.rfind("[json.exception.", 0) == 0)
        if (auto close = m.find("] "); close != std::string::npos) m.erase(0, close + 2);
    constexpr size_t Max_Length = 160;
    if (m.size() > Max_Length) m = m.substr(0, Max_Length) + "...";
    return m;
}

}  // namespace

std::optional<nlohmann::json> parseJson(std::string_view text, std::string& error) {
    if (auto at = tooDeep(text)) {
        error = "nested deeper than " + std::to_string(Max_Json_Depth) + " levels at byte " + std::to_string(*at + 1);
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // parse errors and numbers out of range ("1e999") alike
        error = shortMessage(e.what());
        return std::nullopt;
    }
}

std::optional<std::string> readSmallFile(const std::string& path, std::string& error, std::uintmax_t maxBytes) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > maxBytes) {
        error = "is " + std::to_string(size) + " bytes; at most " + std::to_string(maxBytes) + " are read";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return std::nullopt;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    if (in.bad()) {
        error = "cannot be read";
        return std::nullopt;
    }
    return buf.str();
}

}  // namespace pf
