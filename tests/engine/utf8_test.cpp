// Cutting a text to a length that can be shown: where the cut falls and what it costs.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/utf8.h"

namespace {

TEST(Utf8Test, EllipsizeCutsBetweenCodePointsAndKeepsShortTexts) {
  const std::string e = engine::kEllipsis;
  struct Case {
    std::string text;
    std::size_t max;
    std::string shown;
  };
  const Case cases[] = {
      {"", 5, ""},
      {"Ann", 3, "Ann"},
      {"Anna", 3, "An" + e},
      {"Anna", 1, e},
      {"Anna", 0, ""},
      // Two-, three- and four-byte letters are never split.
      {"\u00e9\u00e9\u00e9\u00e9", 3, "\u00e9\u00e9" + e},
      {"\u65e5\u672c\u8a9e\u6587", 3, "\u65e5\u672c" + e},
      {"\U0001F600\U0001F600\U0001F600", 2, "\U0001F600" + e},
      {"\U0001F600\U0001F600", 2, "\U0001F600\U0001F600"},
      // A malformed byte counts as one code point and is kept as it was.
      {"\xff\xfe" "abc", 3, "\xff\xfe" + e},
      {"a\x80\x80\x80\x80z", 3, "a\x80" + e},
      {"\xe6\x97\xa5\x80xyz", 3, "\xe6\x97\xa5\x80x" + e},
      {"ab\xe6\x97", 3, "ab\xe6\x97"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " / " + std::to_string(c.max));
    EXPECT_EQ(engine::ellipsize(c.text, c.max), c.shown);
  }
}

TEST(Utf8Test, EllipsizeNeverCutsInsideAGrapheme) {
  const std::string e = engine::kEllipsis;
  struct Case {
    const char* what;
    std::string text;
    std::size_t max;
    std::string shown;
  };
  const Case cases[] = {
      {"a letter and its combining accent", "e\u0301e\u0301e\u0301", 4, "e\u0301" + e},
      {"Devanagari conjuncts with their vowel sign", "\u0915\u094d\u0937\u0924\u094d\u0930\u093f\u092f", 6,
       "\u0915\u094d\u0937" + e},
      {"Thai vowel marks above", "\u0e01\u0e34\u0e01\u0e34\u0e01", 4, "\u0e01\u0e34" + e},
      {"flags of two regional indicators", "\U0001F1EF\U0001F1F5\U0001F1F0\U0001F1F7\U0001F1EB\U0001F1F7", 4,
       "\U0001F1EF\U0001F1F5" + e},
      {"an emoji sequence joined by U+200D", "\U0001F468\u200d\U0001F469\u200d\U0001F467xy", 3, e},
      {"an emoji with its skin tone", "\U0001F44B\U0001F3FD\U0001F44B\U0001F3FD", 3, "\U0001F44B\U0001F3FD" + e},
      {"letters that stand alone", "\u0e2a\u0e21\u0e0a\u0e32\u0e22", 3, "\u0e2a\u0e21" + e},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(engine::ellipsize(c.text, c.max), c.shown);
  }
  // graphemeEnd walks the same graphemes.
  const std::u32string word = engine::decodeUtf8("\u0915\u094d\u0937\u0924\u094d\u0930\u093f\u092f");
  EXPECT_EQ(engine::graphemeEnd(word, 0), 3u);
  EXPECT_EQ(engine::graphemeEnd(word, 3), 7u);
  EXPECT_EQ(engine::graphemeEnd(word, 7), 8u);
  EXPECT_EQ(engine::encodeUtf8(word), "\u0915\u094d\u0937\u0924\u094d\u0930\u093f\u092f");
}

TEST(Utf8Test, EllipsizeReadsOnlyWhatItKeeps) {
  const std::string huge(64 * 1024 * 1024, 'x');
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(engine::ellipsize(huge, 24).size(), 23u + 3u);
  // A thousand cuts that each read the 64 MB text would take tens of seconds.
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
}

}  // namespace
