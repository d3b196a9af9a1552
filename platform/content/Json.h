#pragma once
// Parsing of every JSON file the game reads (content, settings, remote configuration), with
// limits that keep a hostile or broken file from taking the game down: the nesting depth (a
// deep value would overflow the stack when it is printed or walked) and the file's size.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace pf {

inline constexpr int Max_Json_Depth = 64;
inline constexpr std::uintmax_t Max_Json_File_Bytes = 1u << 20;

// The parsed value, or nullopt with `error` set to a short reason ("nested deeper than 64
// levels at byte 65"). A NUL byte anywhere and a key given twice in one object are errors too. Messages never repeat the input at length (a 10 MB number stays out of
// them).
std::optional<nlohmann::json> parseJson(std::string_view text, std::string& error);

// Reads a whole regular file of at most `maxBytes`; nullopt with `error` ("cannot be read", "is
// 2000000 bytes; at most 1048576 are read", "is a FIFO, not a file") when it cannot.
std::optional<std::string> readSmallFile(const std::string& path, std::string& error,
                                         std::uintmax_t maxBytes = Max_Json_File_Bytes);

}  // namespace pf
