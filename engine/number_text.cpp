/*
 * Reads a double from a character range and writes a float as its shortest round-trip text. A
 * feature test decides whether the public pair calls <charconv> or forwards to the portable pair.
 * The portable reader marks out the number by hand before strtod sees it; the portable writer
 * tries growing digit counts until one reads back unchanged.
 */
#include "engine/number_text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace engine {
namespace {

// Returns `p` itself when no digit stands there, which callers use to detect an empty run. The
// cast is needed because isdigit is undefined for negative char values.
const char* skipDigits(const char* p, const char* last) {
  while (p < last && std::isdigit(static_cast<unsigned char>(*p))) ++p;
  return p;
}

}  // namespace

#if defined(__cpp_lib_to_chars)

DecimalParse parseDecimal(const char* first, const char* last, double& value) {
  const std::from_chars_result result =
      std::from_chars(first, last, value, std::chars_format::general);
  return {result.ptr, result.ec};
}

std::string shortestFloatText(float value) {
  char buffer[32];
  const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

#else

DecimalParse parseDecimal(const char* first, const char* last, double& value) {
  return portable::parseDecimal(first, last, value);
}

std::string shortestFloatText(float value) { return portable::shortestFloatText(value); }

#endif

DecimalParse portable::parseDecimal(const char* first, const char* last, double& value) {
  // The longest prefix in the general format, found here so that strtod's wider grammar
  // (blanks, '+', hexadecimal, infinities) never applies.
  const char* p = first;
  const bool negative = p < last && *p == '-';
  if (negative) ++p;
  // Infinities and "nan", in any case, as <charconv> reads them.
  const auto word = [&](const char* w) {
    const std::size_t n = std::strlen(w);
    if (static_cast<std::size_t>(last - p) < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
      if (std::tolower(static_cast<unsigned char>(p[i])) != w[i]) return false;
    }
    return true;
  };
  // The longer word comes first; otherwise "infinity" would match as "inf" and leave "inity"
  // unread.
  for (const char* w : {"infinity", "inf", "nan"}) {
    if (word(w)) {
      const double special = w[0] == 'n' ? std::numeric_limits<double>::quiet_NaN()
                                         : std::numeric_limits<double>::infinity();
      value = negative ? -special : special;
      return {p + std::strlen(w), std::errc()};
    }
  }
  const char* digits = p;
  p = skipDigits(p, last);
  bool any = p != digits;
  if (p < last && *p == '.') {
    const char* fraction = p + 1;
    const char* after = skipDigits(fraction, last);
    // A point needs a digit on at least one side: "5." and ".5" are taken whole, a lone "." is no
    // number.
    if (any || after != fraction) {
      any = true;
      p = after;
    }
  }
  if (!any) return {first, std::errc::invalid_argument};
  if (p < last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q < last && (*q == '+' || *q == '-')) ++q;
    const char* exponent = skipDigits(q, last);
    // Without exponent digits the number stops before the 'e': "2e+" gives 2.
    if (exponent != q) p = exponent;
  }
  // The copy gives strtod the terminating null that the range may lack.
  const std::string text(first, p);
  // strtod sets errno but never clears it, so an old ERANGE would look like a failure.
  errno = 0;
  const double parsed = std::strtod(text.c_str(), nullptr);
  if (errno == ERANGE) return {p, std::errc::result_out_of_range};
  value = parsed;
  return {p, std::errc()};
}

// The fewest significant digits that read back as the same float, then whichever of the fixed
// and the scientific notation is shorter, fixed on a tie: the rule of std::to_chars.
std::string portable::shortestFloatText(float value) {
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  char buffer[64];
  int digits = 1;
  // Nine significant digits identify any finite float, so the last count needs no test.
  for (; digits < 9; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, static_cast<double>(value));
    if (std::strtof(buffer, nullptr) == value) break;
  }
  std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, static_cast<double>(value));
  const std::string scientific = buffer;
  const int exponent = std::atoi(scientific.c_str() + scientific.find('e') + 1);
  // For 1500 the loop stops at "1.5e+03": two digits, exponent 3, so no decimals and "1500" wins.
  // One million gives "1e+06", shorter than its seven fixed digits.
  std::snprintf(buffer, sizeof buffer, "%.*f", std::max(0, digits - 1 - exponent),
                static_cast<double>(value));
  return std::strlen(buffer) <= scientific.size() ? std::string(buffer) : scientific;
}

}  // namespace engine
