/*
 * Turns a semicolon-separated resource file into rows of text fields. A reader is first given its
 * name by initWithFilePath; readFile then loads the bytes and passes them to parseText, which cuts
 * lines, while splitLine cuts fields and appendField limits and unescapes each one. Parsing
 * touches no member, so parseText also works without a reader.
 */
#include "ZQFramework.x5/ZQCSVFileReader.h"

#include <climits>
#include <cstdlib>
#include <new>

#include "engine/file_utils.h"
#include "engine/log.h"

namespace {

// Backslash and tab rules of one field, in place.
void unescapeField(std::string& field) {
  // The extra step past the replaced character means that the second of two backslashes becomes a
  // space, not another line feed. The length never changes, so the limit applied beforehand still
  // holds.
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\') {
      field[i] = '\n';
      if (i + 1 < field.size()) field[++i] = ' ';
    } else if (field[i] == '\t') {
      field[i] = ' ';
    }
  }
}

void appendField(ZQCSVFileReader::Row& row, std::string piece, size_t rowIndex,
                 const std::string& fileName) {
  if (piece.size() > ZQCSVFileReader::kMaxFieldBytes) {
    // The field is not stored yet, so row.size() is its zero-based index, while the row number
    // counts from one and leaves out skipped empty lines.
    engine::log("ZQCSVFileReader: %s row %zu field %zu is %zu bytes long, cut to %zu",
                fileName.c_str(), rowIndex + 1, row.size(), piece.size(),
                ZQCSVFileReader::kMaxFieldBytes);
    piece.resize(ZQCSVFileReader::kMaxFieldBytes);
  }
  unescapeField(piece);
  row.push_back(std::move(piece));
}

ZQCSVFileReader::Row splitLine(const std::string& line, size_t rowIndex,
                               const std::string& fileName) {
  ZQCSVFileReader::Row row;
  size_t start = 0;
  for (size_t semicolon = line.find(';'); semicolon != std::string::npos;
       semicolon = line.find(';', start)) {
    appendField(row, line.substr(start, semicolon - start), rowIndex, fileName);
    start = semicolon + 1;
  }
  // A non-empty line thus yields at least one field: ";" gives one empty field, "a;b" gives two.
  if (start < line.size()) appendField(row, line.substr(start), rowIndex, fileName);
  return row;
}

}  // namespace

ZQCSVFileReader* ZQCSVFileReader::alloc() {
  return new ZQCSVFileReader();
}

bool ZQCSVFileReader::initWithFilePath(const std::string& path) {
  fileName_ = path + ".csv";
  hasResult_ = false;
  result_.clear();
  return true;
}

ZQCSVFileReader::Table ZQCSVFileReader::parseText(const std::string& text,
                                                  const std::string& fileName) {
  Table table;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) {
      // Out of memory (a huge table) ends the table at the row that could not be made.
      ZQCSVFileReader::Row row;
      try {
        row = splitLine(text.substr(start, end - start), table.size(), fileName);
      } catch (const std::bad_alloc&) {
        engine::log("ZQCSVFileReader-(NSMutableArray*)readFile when creating object:arrayOfFields");
        return table;
      }
      try {
        table.push_back(std::move(row));
      } catch (const std::bad_alloc&) {
        engine::log("ZQCSVFileReader-(NSMutableArray*)readFile when creating object:arrayOfRows");
        return table;
      }
    }
    start = end + 1;
  }
  return table;
}

// A failed read returns before the members change, so an earlier result stays. A file holding only
// line feeds is no failure: it gives an empty table.
std::optional<ZQCSVFileReader::Table> ZQCSVFileReader::readFile() {
  engine::FileUtils* files = engine::FileUtils::sharedFileUtils();
  std::string path = files->fullPathForFilename(fileName_);
  std::optional<std::string> text;
  if (!path.empty()) text = files->getFileData(path);
  if (!text || text->empty()) {
    engine::log("Cannot open file: %s", fileName_.c_str());
    return std::nullopt;
  }
  Table table = parseText(*text, fileName_);
  hasResult_ = true;
  result_ = table;
  return table;
}

int ZQCSVFileReader::intValue(const std::string& field) {
  // Text without leading digits gives 0 and "12abc" gives 12. The clamps matter where long is
  // wider than int: "3000000000" then becomes INT_MAX.
  long value = std::strtol(field.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

void ZQCSVFileReader::printMyself() const {
  if (!hasResult_) return;
  engine::log("ZQCSVFileReader-(void)printMyself result.count:[%d]",
              static_cast<int>(result_.size()));
  for (const Row& row : result_) {
    for (size_t i = 0; i < row.size(); ++i) {
      engine::log("Field %0d:[%s]", static_cast<int>(i), row[i].c_str());
    }
  }
}
