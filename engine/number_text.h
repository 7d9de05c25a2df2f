// Decimal numbers to and from text alike on every standard library: <charconv>'s floating-point
// calls where the library has them, and where it does not (the older libc++ of the browser
// build) the C library's, in the "C" locale, held to the same rules.
#pragma once

#include <string>
#include <system_error>

namespace engine {

struct DecimalParse {
  const char* end;  // the first character not taken; `first` when there was no number
  std::errc error;  // std::errc() or result_out_of_range (then the value is left alone)
};

// As std::from_chars(first, last, value, std::chars_format::general): an optional '-', digits
// with an optional point, an optional exponent, or "inf", "infinity" or "nan" in any case; no
// blanks, '+' or hexadecimal.
DecimalParse parseDecimal(const char* first, const char* last, double& value);

// The shortest text that reads back as the same float, as std::to_chars(float) writes it.
std::string shortestFloatText(float value);

// The C library's versions of both, which the two above are where <charconv> lacks them; built
// everywhere so that tests hold them to <charconv>'s answers.
namespace portable {
DecimalParse parseDecimal(const char* first, const char* last, double& value);
std::string shortestFloatText(float value);
}  // namespace portable

}  // namespace engine
