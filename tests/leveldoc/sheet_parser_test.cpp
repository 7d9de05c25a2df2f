// The sprite-sheet parser: frames, animations and their broken forms.
#include "leveldoc/sheet_parser.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"

namespace leveldoc {
namespace {


// The text is spliced in unchanged between the brackets, so callers pass a comma-separated list
// and can include entries that are not valid sheets.
std::string document(const std::string& sheets) {
  return R"({"format": "lumigrid-sheets", "version": 1, "sheets": [)" + sheets + "]}";
}

TEST(SheetParser, ReadsSheetsFramesAndAnimations) {
  // Frame "a" leaves out the optional fields and "b" gives them, so both paths are read; "spin"
  // uses "a" twice, which must survive as a sequence of three.
  const std::string text = document(R"(
    {"name": "gp", "image": "gp.png",
     "frames": [{"name": "a", "x": 0, "y": 4, "w": 52, "h": 50},
                {"name": "b", "x": 52, "y": 0, "w": 40, "h": 30, "offset": [2, -1],
                 "originalSize": [52, 52]}],
     "animations": [{"name": "spin", "frames": ["a", "b", "a"], "delay": 0.05, "loops": 0,
                     "restoreOriginalFrame": true}]},
    {"name": "bg1", "image": "bg1.png", "frames": []})");
  LogCapture log;
  std::optional<SheetDocumentDescription> doc = parseSheetDocument(text, "gp.pshs");
  // Fatal, because the lines below dereference the optional; the size checks guard the indexing in
  // the same way.
  ASSERT_TRUE(doc);
  EXPECT_TRUE(log.lines.empty()) << log.all();
  ASSERT_EQ(doc->sheets.size(), 2u);
  const SheetDescription& gp = doc->sheets[0];
  EXPECT_EQ(gp.name, "gp");
  EXPECT_EQ(gp.image, "gp.png");
  ASSERT_EQ(gp.frames.size(), 2u);
  EXPECT_EQ(gp.frames[0].name, "a");
  EXPECT_EQ(gp.frames[0].y, 4);
  EXPECT_EQ(gp.frames[0].w, 52);
  EXPECT_EQ(gp.frames[0].h, 50);
  // An original size that was not given stays empty instead of being filled with the frame's own
  // 52 x 50.
  EXPECT_FALSE(gp.frames[0].originalSize);
  EXPECT_EQ(gp.frames[1].offset, engine::Vec2(2, -1));
  EXPECT_EQ(gp.frames[1].originalSize, engine::Size(52, 52));
  ASSERT_EQ(gp.animations.size(), 1u);
  EXPECT_EQ(gp.animations[0].frames, (std::vector<std::string>{"a", "b", "a"}));
  EXPECT_EQ(gp.animations[0].delay, 0.05f);
  EXPECT_EQ(gp.animations[0].loops, 0);
  EXPECT_TRUE(gp.animations[0].restoreOriginalFrame);
  EXPECT_EQ(doc->sheets[1].name, "bg1");
}

TEST(SheetParser, BrokenFramesAndAnimationsAreSkipped) {
  // Each entry but the first frame and the first animation has one fault, and the good ones sit
  // beside them to show that a fault costs only its own entry. The first "partly" is mixed: one
  // good frame name, one unknown name and a number.
  const std::string text = document(R"(
    {"name": "s", "image": "s.png",
     "frames": [{"name": "ok", "x": 0, "y": 0, "w": 2, "h": 2},
                {"name": "ok", "x": 0, "y": 0, "w": 2, "h": 2},
                {"name": "neg", "x": -1, "y": 0, "w": 2, "h": 2},
                {"name": "zero", "x": 0, "y": 0, "w": 0, "h": 2},
                {"name": "text", "x": "0", "y": 0, "w": 2, "h": 2},
                {"name": "frac", "x": 0.5, "y": 0, "w": 2, "h": 2},
                {"x": 0, "y": 0, "w": 2, "h": 2}],
     "animations": [{"name": "partly", "frames": ["ok", "missing", 3]},
                    {"name": "none", "frames": ["missing"]},
                    {"name": "partly", "frames": ["ok"]}]},
    {"name": "s", "image": "t.png", "frames": []},
    {"name": "noimage", "frames": []},
    "sheet")");
  LogCapture log;
  std::optional<SheetDocumentDescription> doc = parseSheetDocument(text, "bad.pshs");
  // Faults inside the list do not refuse the document: one sheet of four, one frame of seven and
  // one animation of three remain.
  ASSERT_TRUE(doc);
  ASSERT_EQ(doc->sheets.size(), 1u);
  const SheetDescription& s = doc->sheets[0];
  ASSERT_EQ(s.frames.size(), 1u);
  EXPECT_EQ(s.frames[0].name, "ok");
  ASSERT_EQ(s.animations.size(), 1u);
  EXPECT_EQ(s.animations[0].frames, (std::vector<std::string>{"ok"}));
  // Each row holds pieces that must all occur in a single log line. Entries without a usable name
  // are reported by an index counted from 0: the nameless frame is the seventh, so "#6", the
  // number 3 in "partly" is "frame #2", and the bare string after three sheets is "sheet #3".
  for (std::initializer_list<std::string> expected :
       {std::initializer_list<std::string>{"frame 'ok'", "already used"},
        {"frame 'neg'", "\"x\""},
        {"frame 'zero'", "\"w\""},
        {"frame 'text'", "\"x\""},
        {"frame 'frac'", "\"x\""},
        {"frame #6", "\"name\" is missing"},
        {"animation 'partly'", "\"missing\" is not in this sheet"},
        {"animation 'partly'", "frame #2"},
        {"animation 'none'", "no usable frames"},
        {"animation 'partly'", "already used"},
        {"sheet 's'", "already used"},
        {"sheet 'noimage'", "\"image\" is missing"},
        {"sheet #3", "must be an object"}}) {
    // Copied to a vector because an initializer list cannot grow, and the file name is required in
    // every row's line too.
    std::vector<std::string> pieces(expected);
    pieces.push_back("bad.pshs");
    bool found = false;
    for (const std::string& line : log.lines) {
      bool all = true;
      // The order of the pieces within the line does not matter, but pieces spread over two lines
      // do not count.
      for (const std::string& p : pieces) all = all && line.find(p) != std::string::npos;
      found = found || all;
    }
    EXPECT_TRUE(found) << *expected.begin() << " " << *(expected.begin() + 1) << "\n" << log.all();
  }
}

TEST(SheetParser, UnreadableDocumentsAreRefused) {
  // In turn: empty text, JSON cut short, valid JSON that is not an object, another document's
  // format, and the right format with version 9. Each must give no result and a log line naming
  // the file.
  for (const char* text : {"", "{", "null", R"({"format": "lumigrid-level", "version": 1})",
                           R"({"format": "lumigrid-sheets", "version": 9, "sheets": []})"}) {
    LogCapture log;
    EXPECT_FALSE(parseSheetDocument(text, "x.pshs")) << text;
    EXPECT_TRUE(log.has({"x.pshs"})) << text;
  }
}

}  // namespace
}  // namespace leveldoc
