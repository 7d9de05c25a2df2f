// Reader for the game's semicolon-separated tables (the boss table "boss" -> boss.csv).
//
// Rules: lines end at line feeds; empty lines are skipped; a carriage return stays at the end of
// a line's last field. Fields are split at ';' (an empty piece between two ';' is an empty field;
// a line ending in ';' has no empty last field). In a field a backslash becomes a line feed and
// the character after it a space ("a\n" in the file reads "a", LF, " "); a backslash that ends
// the field becomes a line feed; a tab becomes a space. Nothing is trimmed. A field keeps at most
// kMaxFieldBytes bytes: a longer one is cut there and logged (see docs/csv.md).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/ref.h"

class ZQCSVFileReader : public engine::Ref {
 public:
  using Row = std::vector<std::string>;
  using Table = std::vector<Row>;

  static constexpr size_t kMaxFieldBytes = 1023;

  // A new reader with a reference count of one and an empty file name; the caller releases it.
  static ZQCSVFileReader* alloc();
  ~ZQCSVFileReader() override = default;

  // The file name becomes path + ".csv"; forgets any earlier result. Returns true.
  bool initWithFilePath(const std::string& path);
  // Reads and parses the file through the resource search paths. The table is the caller's copy;
  // none (logged "Cannot open file: ...") when the file is missing, unreadable or empty.
  std::optional<Table> readFile();
  // Parses table text; `fileName` only names the source in log messages.
  static Table parseText(const std::string& text, const std::string& fileName);
  // A field's integer as the C library's atoi reads it (leading digits), clamped to int.
  static int intValue(const std::string& field);
  void printMyself() const;

  const std::string& fileName() const { return fileName_; }
  bool hasResult() const { return hasResult_; }
  const Table& result() const { return result_; }

 private:
  ZQCSVFileReader() = default;

  std::string fileName_;
  bool hasResult_ = false;
  Table result_;
};
