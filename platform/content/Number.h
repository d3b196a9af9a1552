#pragma once
#include <string_view>

namespace pf {

// Reads a decimal number that is the whole of `text` ("-12.5", "3e4", "inf"), as
// std::from_chars would, on every platform (some standard libraries have no floating-point
// from_chars): no leading space or '+', no hexadecimal; false when the text is not such a
// number or is out of a double's range.
bool parseDouble(std::string_view text, double& out);

}  // namespace pf
