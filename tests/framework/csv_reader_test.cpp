// Splitting tables, the backslash and tab rules, the field limit, and boss tables that are
// broken in every way the board must survive.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ZQFramework.x5/ZQBossTable.h"
#include "ZQFramework.x5/ZQCSVFileReader.h"
#include "ZQFramework.x5/ZQMath.h"
#include "engine/file_utils.h"
#include "support/log_capture.h"

namespace {

using Table = ZQCSVFileReader::Table;
using Row = ZQCSVFileReader::Row;

// The second argument is only a label for messages here, since the text is passed in directly. The
// expected log line for an over-long field contains it.
Table parse(const std::string& text) {
  return ZQCSVFileReader::parseText(text, "test.csv");
}

TEST(ZQCSVFileReader, SplitsLinesAndFields) {
  struct Case {
    const char* text;
    Table table;
  };
  // A semicolon ends a field and does not open another one, so "4;;5;" has three fields and ";;"
  // has two. A line without any characters gives no row at all, which is why the blank line
  // between two rows leaves no trace.
  const Case cases[] = {
      {"1;2;3\n\n4;;5;\n", {{"1", "2", "3"}, {"4", "", "5"}}},
      {"a;b", {{"a", "b"}}},  // a last line without a line feed
      {"one\n", {{"one"}}},   // no semicolon: one field
      {";;\n", {{"", ""}}},   // empty pieces before each semicolon
      {";\n", {{""}}},
      {"\n\n\n", {}},
      {"1;2\r\n3\r\n", {{"1", "2\r"}, {"3\r"}}},  // carriage returns stay
      {" x ; y \n", {{" x ", " y "}}},            // nothing is trimmed
  };
  for (const Case& c : cases) {
    // Printing the text through PrintToString shows line feeds and carriage returns as escapes, so
    // a failing case can be told from its neighbours.
    EXPECT_EQ(parse(c.text), c.table) << testing::PrintToString(std::string(c.text));
  }
}

TEST(ZQCSVFileReader, BackslashAndTabRules) {
  struct Case {
    const char* field;
    const char* read;
  };
  // A backslash becomes a line break and the character after it becomes a blank. The four bytes a,
  // backslash, n, b therefore read as a, line break, blank, b. A tab becomes a blank too.
  const Case cases[] = {
      {"a\tb", "a b"},   {"a\\nb", "a\n b"},  // backslash n: a line break, then a space
      {"a\\", "a\n"},                         // a backslash ending the field: a line break
      {"\\\\x", "\n x"},                      // the second backslash is the character blanked
      {"\\\t", "\n "},   {"\\;b", "\n"},      // the backslash does not protect the semicolon
  };
  for (const Case& c : cases) {
    Table table = parse(c.field);
    // The field is read through index 0 twice, so an empty table has to end the test before that
    // happens.
    ASSERT_FALSE(table.empty()) << c.field;
    EXPECT_EQ(table[0][0], c.read) << testing::PrintToString(std::string(c.field));
  }
  // The loop looks at the first field only. This line checks that the text after the unprotected
  // semicolon lands in a second field, with nothing lost.
  EXPECT_EQ(parse("\\;b")[0], (Row{"\n", "b"}));
}

TEST(ZQCSVFileReader, AnOverLongFieldIsCutAtTheLimitAndLogged) {
  LogCapture log;
  std::string longField(5000, 'z');
  Table table = parse("ok;" + longField + ";ok\n");
  ASSERT_EQ(table.size(), 1u);
  ASSERT_EQ(table[0].size(), 3u);
  EXPECT_EQ(table[0][1].size(), ZQCSVFileReader::kMaxFieldBytes);
  // Cutting a field must not disturb the splitting: the rest of the long text is skipped up to its
  // semicolon, and the next field starts where it should. In the message below, rows count from 1
  // but fields from 0, so the second field is called field 1.
  EXPECT_EQ(table[0][2], "ok");
  EXPECT_TRUE(
      log.contains("ZQCSVFileReader: test.csv row 1 field 1 is 5000 bytes long, cut to 1023"));
  // Exactly the limit is kept whole, silently.
  log.lines.clear();
  EXPECT_EQ(parse(std::string(1023, 'y'))[0][0].size(), 1023u);
  EXPECT_TRUE(log.lines.empty());
}

// Table fields may still carry a carriage return or blanks, so the number is read from the front
// and the rest is ignored. Text without a leading number gives 0, and values too large for an int
// stop at its limits instead of wrapping round.
TEST(ZQCSVFileReader, IntegerValueReadsLeadingDigits) {
  EXPECT_EQ(ZQCSVFileReader::intValue("3\r"), 3);
  EXPECT_EQ(ZQCSVFileReader::intValue(" 4x"), 4);
  EXPECT_EQ(ZQCSVFileReader::intValue("x4"), 0);
  EXPECT_EQ(ZQCSVFileReader::intValue(""), 0);
  EXPECT_EQ(ZQCSVFileReader::intValue("99999999999999999999"), 2147483647);
  // The lowest int is written as a subtraction because 2147483648 does not fit an int before the
  // minus sign is applied.
  EXPECT_EQ(ZQCSVFileReader::intValue("-99999999999999999999"), -2147483647 - 1);
}

class CSVFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The two string literals are joined by the compiler, so the macro has to expand to a quoted
    // string and not to a variable.
    engine::FileUtils::sharedFileUtils()->addSearchPath(LUMIGRID_TEST_FIXTURES_DIR "/framework");
  }
  LogCapture log;
};

TEST_F(CSVFileTest, ReadsAFileThroughTheSearchPathsAndKeepsTheResult) {
  // alloc hands over an object with one reference that belongs to the caller, so each reader made
  // this way needs its own release at the end.
  ZQCSVFileReader* reader = ZQCSVFileReader::alloc();
  EXPECT_EQ(reader->referenceCount(), 1u);
  reader->initWithFilePath("twoRows");
  EXPECT_EQ(reader->fileName(), "twoRows.csv");
  // The table comes back as an optional by value. That is what allows it to be read after the
  // reader has been released.
  std::optional<Table> table = reader->readFile();
  ASSERT_TRUE(table);
  EXPECT_EQ(*table, (Table{{"1", "2", "3"}, {"4", "", "5"}}));
  EXPECT_TRUE(reader->hasResult());
  reader->printMyself();
  EXPECT_TRUE(log.contains("ZQCSVFileReader-(void)printMyself result.count:[2]"));
  EXPECT_TRUE(log.contains("Field 2:[5]"));
  reader->release();
  EXPECT_EQ((*table)[1][2], "5");  // the caller's copy outlives the reader
}

TEST_F(CSVFileTest, MissingAndEmptyFilesGiveNoTable) {
  // A file that exists but is empty is treated like one that is missing, with the same log message
  // and no stored result. Callers need to handle only one kind of failure.
  for (const char* name : {"noSuchTable", "empty"}) {
    ZQCSVFileReader* reader = ZQCSVFileReader::alloc();
    reader->initWithFilePath(name);
    EXPECT_FALSE(reader->readFile()) << name;
    EXPECT_FALSE(reader->hasResult());
    EXPECT_TRUE(log.contains(std::string("Cannot open file: ") + name + ".csv"));
    reader->release();
  }
}

// Checks that each cell lies on the board, has one of the five colours and shares its place with
// no other cell. An ASSERT leaves only this helper and not the calling test, so the caller's later
// checks still run after a failure.
void expectOnBoard(const std::vector<ZQBossTable::Cell>& cells) {
  std::set<std::pair<int, int>> places;
  for (const ZQBossTable::Cell& cell : cells) {
    ASSERT_GE(cell.column, 0);
    ASSERT_LT(cell.column, ZQBossTable::kColumns);
    ASSERT_GE(cell.row, 0);
    ASSERT_LT(cell.row, ZQBossTable::kRows);
    ASSERT_GE(cell.colourIndex, 0);
    ASSERT_LE(cell.colourIndex, 4);
    // insert reports false in its second part when the pair is already in the set, which exposes
    // two cells with the same column and row.
    EXPECT_TRUE(places.insert({cell.column, cell.row}).second) << "two values for one cell";
  }
}

TEST(ZQBossTable, ARowFillsTheLowestBoardRowsLeftToRightTopToBottom) {
  Row row;
  // The values run 1, 2, 3, 4, 5 and start again, so field i holds i % 5 + 1. The 24 fields fill
  // exactly two board rows of 12.
  for (int i = 0; i < 24; ++i) row.push_back(std::to_string(i % 5 + 1));
  std::vector<ZQBossTable::Cell> cells = ZQBossTable::cellsForRow(row, 0);
  ASSERT_EQ(cells.size(), 24u);
  expectOnBoard(cells);
  EXPECT_EQ(cells[0].column, 0);
  EXPECT_EQ(cells[0].row, 11);  // two rows at the bottom of 13: rows 11 and 12
  EXPECT_EQ(cells[0].colourIndex, 0);
  // Field 13 is 12 + 1, hence column 1 of the second filled row. Column and row follow from the
  // field's position alone, and the colour index is the field's value less one.
  EXPECT_EQ(cells[13].column, 1);
  EXPECT_EQ(cells[13].row, 12);
  EXPECT_EQ(cells[4].colourIndex, 4);  // the value 5: the boss boards' fifth colour
}

TEST(ZQBossTable, BrokenRowsAreLoggedAndStayOnTheBoard) {
  LogCapture log;
  ZQMath::setSeed(1);
  Row tooLong(200, "2");
  std::vector<ZQBossTable::Cell> cells = ZQBossTable::cellsForRow(tooLong, 0);
  // The board has 13 rows of 12 cells, 156 in all. With that many fields used the filling starts
  // at row 0, and the other 44 fields are dropped.
  EXPECT_EQ(cells.size(), 156u);
  expectOnBoard(cells);
  EXPECT_EQ(cells.front().row, 0);
  EXPECT_TRUE(log.containsText("has 200 fields, only the first 156 are used"));

  // Fields 2, 3 and 4 are outside 1 to 5 or not a number, while field 5 is the highest valid
  // value. The last two of the 14 fields do not complete a board row, so their contents no longer
  // matter.
  Row ragged{"1", "2", "9", "0", "x", "5", "3", "3", "3", "3", "3", "3", "4", "4\r"};
  cells = ZQBossTable::cellsForRow(ragged, 1);
  ASSERT_EQ(cells.size(), 12u);
  expectOnBoard(cells);
  EXPECT_TRUE(
      log.containsText("row 2 has 14 fields, not whole rows of 12: the last 2 are dropped"));
  EXPECT_TRUE(log.containsText("row 2 field 2 is \"9\", not 1 to 5"));
  EXPECT_TRUE(log.containsText("row 2 field 4 is \"x\", not 1 to 5"));
  // The replacement colours are not fixed values, so only their range is checked. They stay at 3
  // or below and do not introduce the fifth colour, which a table has to ask for explicitly.
  for (int i : {2, 3, 4})
    EXPECT_LE(cells[static_cast<size_t>(i)].colourIndex, 3);  // normal colours
  EXPECT_EQ(cells[5].colourIndex, 4);

  // Two fields are less than one row of 12, so no cell is produced. The empty result is what tells
  // the caller to use a normal board.
  EXPECT_TRUE(ZQBossTable::cellsForRow(Row{"1", "2"}, 2).empty());
  EXPECT_TRUE(log.containsText("row 3 has no full board row, a normal board is used"));
  EXPECT_TRUE(ZQBossTable::cellsForRow(Row{}, 3).empty());
}

TEST(ZQBossTable, AMissingRowIsReplacedByARandomOne) {
  ZQMath::setSeed(5);
  Table three{Row(12, "1"), Row(12, "2"), Row(12, "3")};
  // Bosses count from 1 and rows from 0, so boss 2 reads index 1.
  EXPECT_EQ(ZQBossTable::rowIndexForBoss(three, 2), 1);  // level 10
  std::set<int> picked;
  // Boss 4 and boss -3 both lie outside the three rows and get a random row. With 200 draws,
  // missing one of three rows is practically impossible, and the seed makes the outcome repeat.
  for (int i = 0; i < 200; ++i) {
    int index = ZQBossTable::rowIndexForBoss(three, 4);  // level 20
    ASSERT_GE(index, 0);
    ASSERT_LT(index, 3);
    picked.insert(index);
    index = ZQBossTable::rowIndexForBoss(three, -3);
    ASSERT_GE(index, 0);
    ASSERT_LT(index, 3);
  }
  EXPECT_EQ(picked.size(), 3u);
  LogCapture log;
  // With no rows there is nothing to draw from, so -1 is returned. A caller has to test for it
  // before using the result as an index.
  EXPECT_EQ(ZQBossTable::rowIndexForBoss(Table{}, 1), -1);
  EXPECT_TRUE(log.containsText("has no rows"));
}

TEST_F(CSVFileTest, BossTablesThatAreMissingEmptyOrBlankGiveANormalBoard) {
  EXPECT_TRUE(ZQBossTable::cellsForBoss(1, "noSuchTable").empty());
  EXPECT_TRUE(ZQBossTable::cellsForBoss(1, "empty").empty());
  EXPECT_TRUE(ZQBossTable::cellsForBoss(1, "onlyBlank").empty());
  EXPECT_TRUE(log.containsText("no boss table, boss 1 is played on a normal board"));
  EXPECT_TRUE(log.containsText("has no rows"));
  std::vector<ZQBossTable::Cell> cells = ZQBossTable::cellsForBoss(2, "bossFlawed");
  // A flawed table is still used as far as it goes: the 12 cells are one whole board row.
  EXPECT_EQ(cells.size(), 12u);
  expectOnBoard(cells);
}

}  // namespace
