/*
 * Checks the text's shape by hand, then lets strtod compute the value, because strtod alone would
 * also take leading spaces, '+' and hexadecimal. The result is written only on success.
 */
#include "platform/content/Number.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace pf {

namespace {

bool Is_Digit(char c) {
    return c >= '0' && c <= '9';
}

// Only text is lowered, so word must already be lower case.
bool Same_Letters(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
    return true;
}

// The digits, point and exponent of a decimal number, and nothing else.
bool Is_Decimal(std::string_view s) {
    // Digits on both sides of the point share one count: "5." and ".5" pass, "." does not.
    size_t i = 0, digits = 0;
    while (i < s.size() && Is_Digit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.')
        for (++i; i < s.size() && Is_Digit(s[i]); ++i) ++digits;
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        const size_t from = i;
        while (i < s.size() && Is_Digit(s[i])) ++i;
        if (i == from) return false;
    }
    return i == s.size();
}

}  // namespace

bool parseDouble(std::string_view text, double& out) {
    std::string_view body = text;
    if (!body.empty() && body.front() == '-') body.remove_prefix(1);
    const bool special = Same_Letters(body, "inf") || Same_Letters(body, "infinity") ||
                         Same_Letters(body, "nan");
    if (!special && !Is_Decimal(body)) return false;
    const std::string copy(text);
    // strtod never clears errno, so an old ERANGE would reject a good number. "1e999" sets it;
    // "inf" does not and passes.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
    out = v;
    return true;
}

}  // namespace pf
