// Number grouping, the two clock texts and the bounded formatting buffer.
#include "ZQFramework.x5/ZQString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Compares the texts that ZQString builds with expected ones and checks how long they last. The
// functions return pointers into buffers that they reuse, so a text holds only until the next call
// of the same operation, and a caller that needs it longer must copy it.
TEST(ZQString, LocalizedNumberGroupsThousands) {
  struct Case {
    int n;
    const char* text;
  };
  // Two commas are the limit, so the leading group can have four digits, and negative numbers get
  // none. 1005 shows that later groups keep their zeros.
  for (const Case& c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"}, Case{1005, "1,005"},
                        Case{999999, "999,999"}, Case{1000000, "1,000,000"},
                        Case{1234567890, "1234,567,890"}, Case{-1500, "-1500"},
                        Case{2147483647, "2147,483,647"}, Case{-2147483647 - 1, "-2147483648"}}) {
    EXPECT_STREQ(ZQString::localizedNumber(c.n), c.text) << c.n;
  }
}

TEST(ZQString, ClockTexts) {
  struct Case {
    int seconds;
    const char* text;
  };
  // Whole hours are dropped: 3725 s is 1 h 2 min 5 s and reads 02:05.
  for (const Case& c : {Case{0, "00:00"}, Case{59, "00:59"}, Case{60, "01:00"}, Case{3599, "59:59"},
                        Case{3725, "02:05"}}) {
    EXPECT_STREQ(ZQString::secondsConvertToMMSS(c.seconds), c.text) << c.seconds;
  }
  // The minute in progress is counted, so minutes run from 1 to 60: 7199 s is 1 h and 59 full
  // minutes, shown as 01:60.
  for (const Case& c :
       {Case{0, "00:01"}, Case{3600, "01:01"}, Case{7199, "01:60"}, Case{36000 + 59, "10:01"}}) {
    EXPECT_STREQ(ZQString::secondsConvertToHHMM(c.seconds), c.text) << c.seconds;
  }
}

TEST(ZQString, FormattingReusesOneBufferAndNeverOverrunsIt) {
  const char* first = ZQString::stringWithFormat("LOCAL_LB_SCORE_%02d", 3);
  EXPECT_STREQ(first, "LOCAL_LB_SCORE_03");
  const char* second = ZQString::stringWithFormat("FBS%s", "1234");
  EXPECT_EQ(first, second);  // the first text is replaced
  EXPECT_STREQ(first, "FBS1234");

  std::string longText(1000, 'x');
  const char* cut = ZQString::stringWithFormat("%s-%s", longText.c_str(), longText.c_str());
  // The full text would have 2001 characters; the last byte of the buffer is kept for the
  // terminator.
  EXPECT_EQ(std::strlen(cut), static_cast<size_t>(ZQString::kBufferSize - 1));
  // Outside text goes in as an argument: its percent signs are printed, not interpreted.
  EXPECT_STREQ(ZQString::stringWithFormat("%s", "%s%n%d"), "%s%n%d");
  // Each operation has its own buffer.
  const char* number = ZQString::localizedNumber(1000);
  ZQString::secondsConvertToMMSS(61);
  EXPECT_STREQ(number, "1,000");
}

}  // namespace
