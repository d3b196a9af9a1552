#include "platform/content/Json.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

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

const char* kindOf(std::filesystem::file_type type) {
    using std::filesystem::file_type;
    switch (type) {
        case file_type::directory: return "a folder";
        case file_type::fifo: return "a FIFO";
        case file_type::character:
        case file_type::block: return "a device";
        case file_type::socket: return "a socket";
        default: return "a special file";
    }
}

}  // namespace

std::optional<nlohmann::json> parseJson(std::string_view text, std::string& error) {
    if (auto at = tooDeep(text)) {
        error = "nested deeper than " + std::to_string(Max_Json_Depth) + " levels at byte " + std::to_string(*at + 1);
        return std::nullopt;
    }
    // The parser stops at a NUL as if the text ended there: what follows would go unread.
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        error = "a NUL byte at byte " + std::to_string(nul + 1);
        return std::nullopt;
    }
    // A key given twice in one object would leave only the last value, unnoticed.
    std::vector<std::set<std::string>> keys;
    std::string duplicate;
    const nlohmann::json::parser_callback_t check = [&](int, nlohmann::json::parse_event_t event,
                                                        nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (event == Event::object_start) {
            keys.emplace_back();
        } else if (event == Event::object_end) {
            if (!keys.empty()) keys.pop_back();
        } else if (event == Event::key && !keys.empty() && duplicate.empty() && parsed.is_string()) {
            if (!keys.back().insert(parsed.get<std::string>()).second) duplicate = parsed.get<std::string>();
        }
        return true;
    };
    try {
        auto parsed = nlohmann::json::parse(text, check);
        if (!duplicate.empty()) {
            constexpr size_t Max_Key = 80;
            error = "the key \"" + (duplicate.size() > Max_Key ? duplicate.substr(0, Max_Key) + "..." : duplicate) +
                    "\" is given twice in one object";
            return std::nullopt;
        }
        return parsed;
    } catch (const nlohmann::json::exception& e) {
        // parse errors and numbers out of range ("1e999") alike
        error = shortMessage(e.what());
        return std::nullopt;
    }
}

std::optional<std::string> readSmallFile(const std::string& path, std::string& error, std::uintmax_t maxBytes) {
    std::error_code ec;
    // Only a regular file: a FIFO would block the read, a device (a link to /dev/zero) never end.
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) {
        error = std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec)) ? "is a dangling link"
                                                                                       : "cannot be read";
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = std::string("is ") + kindOf(status.type()) + ", not a file";
        return std::nullopt;
    }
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
