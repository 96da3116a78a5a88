#pragma once

#include <string>
#include <string_view>

namespace zelk {

// Windows-1252 text as UTF-8, and the Greek code page 1253 the results grid uses.
std::string AnsiToUtf8(std::string_view text);
// UTF-8 text as Windows-1252, the inverse of AnsiToUtf8: a character the code page does
// not have, or a byte that is not UTF-8, becomes "?".
std::string Utf8ToAnsi(std::string_view text);
std::string GreekToUtf8(std::string_view text);

}  // namespace zelk
