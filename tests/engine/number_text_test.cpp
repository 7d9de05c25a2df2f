// The C library's number reading and writing, which the browser build uses, against <charconv>'s.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/number_text.h"

namespace {

// Compares how far each parser read, whether it succeeded and what value it stored. Charconv's
// rules are stricter than strtod's: a leading plus or space fails, "0x1f" stops after the 0, and
// "2e" reads just the 2 because no exponent digits follow.
TEST(NumberTextTest, PortableReadingAgreesWithCharconv) {
  const char* const texts[] = {
      "0",    "-0",     "12",     "12.5",    ".5",    "5.",     "-3.25e2", "1e-3", "1E+4",
      "2e",   "2e+",    "7x",     "0x1f",    "+4",    " 4",     "inf",     "-INFINITY", "nan", "-",
      ".",    "",       "1e999",  "-1e999",  "1e-999", "3.4028235e38", "12 apples", "1.5.5",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const std::string s = text;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    // None of the texts means -7, so finding it afterwards shows that the parser did not write its
    // output.
    double expected = -7;
    const std::from_chars_result want =
        std::from_chars(first, last, expected, std::chars_format::general);
    double got = -7;
    const engine::DecimalParse have = engine::portable::parseDecimal(first, last, got);
    EXPECT_EQ(have.end - first, want.ptr - first);
    EXPECT_EQ(have.error == std::errc(), want.ec == std::errc());
    if (want.ec == std::errc()) {
      // NaN is not equal to itself, so it needs a check of its own.
      if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(got));
      } else {
        EXPECT_EQ(got, expected);
      }
    }
    if (want.ec == std::errc::result_out_of_range) {
      EXPECT_EQ(have.error, std::errc::result_out_of_range);
      EXPECT_EQ(got, -7);  // left alone
    }
  }
}

TEST(NumberTextTest, PortableWritingIsTheShortestTextCharconvWrites) {
  const float values[] = {0.0f,    1.0f,      -2.5f,   0.1f,    1.0f / 3,  100.0f,
                          1e6f,    123456.0f, 1e-5f,   0.0001f, 16777216.0f, 3.14159274f,
                          1e30f,   -7.25e-12f, std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::min(), 1234567.0f};
  for (float value : values) {
    SCOPED_TRACE(value);
    char buffer[32];
    // Without a format, to_chars picks the shorter of plain and exponent notation: 1e6f gives
    // "1e+06", while 1234567 stays "1234567". It writes no terminating zero, so the text ends at
    // want.ptr.
    const std::to_chars_result want = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string text = engine::portable::shortestFloatText(value);
    EXPECT_EQ(text, std::string(buffer, want.ptr));
    // Short text is useful only if nothing is lost: reading it back must give exactly the same
    // float.
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), value);
  }
}

}  // namespace
