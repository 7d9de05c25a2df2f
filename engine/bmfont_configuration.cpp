/*
 * Parses the text form of a bitmap font line by line into glyph and kerning tables, and caches the
 * results by full path. createWithText feeds each line to parseLine, which splits it into a tag
 * and pairs and stores what the tag carries; the required parts and the declared counts are
 * checked after the last line. Bad `common` and `page` lines end the parse, while bad lines of
 * other kinds cost only their own data. The lookups work on the finished tables, which do not
 * change after the parse.
 */
#include "engine/bmfont_configuration.h"

#include <charconv>
#include <sstream>
#include <vector>

#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine {

namespace {

// One key with its value, both as text and without the quotes; the value is empty when the key has
// no '='.
struct Pair {
  std::string key;
  std::string value;
};

// Splits `tag key=value key="quoted value" ...` into its tag and pairs.
std::string splitLine(const std::string& line, std::vector<Pair>& pairs) {
  std::size_t i = 0;
  // '\r' counts as a space, because std::getline leaves it at the end of lines from files with
  // Windows line ends.
  auto skipSpaces = [&] {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
  };
  auto isSpace = [&](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  skipSpaces();
  std::size_t start = i;
  while (i < line.size() && !isSpace(line[i])) ++i;
  std::string tag = line.substr(start, i - start);
  // Each pass consumes at least one character, so the loop ends on malformed input too. `char
  // id=65 x=10` gives the tag "char" and the pairs id/65 and x/10. Spaces around '=' are not
  // joined: `id = 65` gives "id" an empty value, which readInt then rejects.
  while (true) {
    skipSpaces();
    if (i >= line.size()) break;
    start = i;
    while (i < line.size() && line[i] != '=' && !isSpace(line[i])) ++i;
    Pair pair{line.substr(start, i - start), ""};
    if (i < line.size() && line[i] == '=') {
      ++i;
      if (i < line.size() && line[i] == '"') {
        const std::size_t close = line.find('"', i + 1);
        // A quote that is never closed takes the rest of the line as its value. There are no
        // escapes, so a value cannot contain a quote.
        const std::size_t end = close == std::string::npos ? line.size() : close;
        pair.value = line.substr(i + 1, end - i - 1);
        i = close == std::string::npos ? line.size() : close + 1;
      } else {
        start = i;
        while (i < line.size() && !isSpace(line[i])) ++i;
        pair.value = line.substr(start, i - start);
      }
    }
    pairs.push_back(std::move(pair));
  }
  return tag;
}

// The first match wins when a key is repeated. The pointer is valid only as long as `pairs` is
// unchanged.
const Pair* find(const std::vector<Pair>& pairs, const char* key) {
  for (const Pair& p : pairs) {
    if (p.key == key) return &p;
  }
  return nullptr;
}

// Reads key as a whole number into `out`. A missing optional key leaves `out` as it is.
bool readInt(const std::vector<Pair>& pairs, const char* key, bool required, long long* out, std::string* problem) {
  // Only absence is forgiven for an optional key: one that is present but malformed still fails.
  // On failure `out` keeps its value and `problem` says why.
  const Pair* p = find(pairs, key);
  if (!p) {
    if (required) *problem = std::string("no ") + key;
    return !required;
  }
  long long value = 0;
  const char* first = p->value.data();
  const char* last = first + p->value.size();
  auto result = std::from_chars(first, last, value);
  // The whole value must be used up, so "12px" and an empty value fail. The upper bound is the
  // largest 32-bit unsigned number, so ids and kerning letters fit their type once the caller has
  // ruled out negatives.
  if (result.ec != std::errc() || result.ptr != last || value < -1000000 || value > 0xFFFFFFFFLL) {
    *problem = std::string(key) + "=\"" + p->value + "\" is not a whole number in range";
    return false;
  }
  *out = value;
  return true;
}

// Packs an ordered pair into one map key: 65 and 86 give 65 * 2^32 + 86 = 279172874326, and the
// reverse order gives another key. The cast must come before the shift, since a 32-bit value
// cannot be shifted by 32.
std::uint64_t kerningKey(std::uint32_t first, std::uint32_t second) {
  return (static_cast<std::uint64_t>(first) << 32) | second;
}

// The references held here keep configurations alive between uses, until purgeCache() drops them.
std::map<std::string, RefPtr<BMFontConfiguration>>& cache() {
  static std::map<std::string, RefPtr<BMFontConfiguration>> configurations;
  return configurations;
}

}  // namespace

BMFontConfiguration* BMFontConfiguration::createWithText(const std::string& text, const std::string& fileName) {
  RefPtr<BMFontConfiguration> config = RefPtr<BMFontConfiguration>::adopt(new BMFontConfiguration());
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(lines, line)) {
    ++lineNumber;
    if (!config->parseLine(line, lineNumber, fileName)) return nullptr;
  }
  // These checks wait for the end of the text because the lines may come in any order.
  if (!config->sawCommon_) {
    log("BMFont \"%s\": no common line", fileName.c_str());
    return nullptr;
  }
  if (config->atlasFile_.empty()) {
    log("BMFont \"%s\": no page 0 with a file name", fileName.c_str());
    return nullptr;
  }
  config->checkDeclaredCounts(fileName);
  // The local RefPtr gives up its reference on return, so a second one is taken and left to the
  // autorelease pool. The caller gets an object that lives until the pool drains and must retain
  // it to keep it longer.
  config->retain();
  config->autorelease();
  return config.get();
}

// Returns false only when the whole font must be rejected; a line that is merely skipped returns
// true.
bool BMFontConfiguration::parseLine(const std::string& line, int lineNumber, const std::string& fileName) {
  std::vector<Pair> pairs;
  const std::string tag = splitLine(line, pairs);
  std::string problem;
  if (tag == "info") {
    if (const Pair* face = find(pairs, "face")) face_ = face->value;
    long long size = 0;
    // A malformed size is ignored without a log, and size_ keeps its value.
    if (readInt(pairs, "size", false, &size, &problem)) size_ = static_cast<int>(size);
    return true;  // info only describes the font; nothing in it is needed to draw
  }
  if (tag == "common") {
    long long lineHeight = 0, base = 0, pages = 1;
    if (!readInt(pairs, "lineHeight", true, &lineHeight, &problem) || !readInt(pairs, "base", false, &base, &problem) ||
        !readInt(pairs, "pages", false, &pages, &problem) || lineHeight <= 0) {
      // An empty `problem` means that all the numbers were read, so the height itself was the
      // reason.
      if (problem.empty()) problem = "lineHeight is not positive";
      log("BMFont \"%s\" line %d: common: %s", fileName.c_str(), lineNumber, problem.c_str());
      return false;
    }
    lineHeight_ = static_cast<int>(lineHeight);
    base_ = static_cast<int>(base);
    if (pages > 1) log("BMFont \"%s\": %lld pages; only page 0 is used", fileName.c_str(), pages);
    sawCommon_ = true;
    return true;
  }
  if (tag == "page") {
    long long id = -1;
    const Pair* file = find(pairs, "file");
    if (!readInt(pairs, "id", true, &id, &problem) || !file || file->value.empty()) {
      log("BMFont \"%s\" line %d: page: %s", fileName.c_str(), lineNumber, problem.empty() ? "no file" : problem.c_str());
      return false;
    }
    // Pages other than 0 are still validated, so a broken one rejects the font although its image
    // would not be used.
    if (id == 0) atlasFile_ = file->value;
    return true;
  }
  if (tag == "chars" || tag == "kernings") {
    long long count = -1;
    if (!readInt(pairs, "count", false, &count, &problem)) {
      log("BMFont \"%s\" line %d: %s: %s", fileName.c_str(), lineNumber, tag.c_str(), problem.c_str());
    }
    (tag == "chars" ? declaredChars_ : declaredKernings_) = count;
    return true;
  }
  if (tag == "char") {
    // Counted before any check, so that a skipped line is not mistaken for one lost to a cut file.
    ++charLines_;
    long long id = 0, x = 0, y = 0, w = 0, h = 0, xo = 0, yo = 0, xa = 0, page = 0;
    const bool ok = readInt(pairs, "id", true, &id, &problem) && readInt(pairs, "x", true, &x, &problem) &&
                    readInt(pairs, "y", true, &y, &problem) && readInt(pairs, "width", true, &w, &problem) &&
                    readInt(pairs, "height", true, &h, &problem) && readInt(pairs, "xoffset", false, &xo, &problem) &&
                    readInt(pairs, "yoffset", false, &yo, &problem) && readInt(pairs, "xadvance", false, &xa, &problem) &&
                    readInt(pairs, "page", false, &page, &problem);
    if (!ok || id < 0 || x < 0 || y < 0 || w < 0 || h < 0) {
      log("BMFont \"%s\" line %d: char skipped: %s", fileName.c_str(), lineNumber,
          problem.empty() ? "negative id or rectangle" : problem.c_str());
      return true;
    }
    if (page != 0) {
      log("BMFont \"%s\" line %d: char %lld is on page %lld; left out", fileName.c_str(), lineNumber, id, page);
      return true;
    }
    BMFontGlyph glyph;
    glyph.id = static_cast<std::uint32_t>(id);
    glyph.rect = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
    glyph.xOffset = static_cast<int>(xo);
    glyph.yOffset = static_cast<int>(yo);
    glyph.xAdvance = static_cast<int>(xa);
    // A repeated id replaces the earlier glyph.
    glyphs_[glyph.id] = glyph;
    return true;
  }
  if (tag == "kerning") {
    // Counted before the checks, as for `char` lines.
    ++kerningLines_;
    long long first = 0, second = 0, amount = 0;
    if (!readInt(pairs, "first", true, &first, &problem) || !readInt(pairs, "second", true, &second, &problem) ||
        !readInt(pairs, "amount", true, &amount, &problem) || first < 0 || second < 0) {
      log("BMFont \"%s\" line %d: kerning skipped: %s", fileName.c_str(), lineNumber,
          problem.empty() ? "negative letter" : problem.c_str());
      return true;
    }
    kerning_[kerningKey(static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(second))] = static_cast<int>(amount);
    return true;
  }
  return true;  // blank lines and unknown tags carry nothing we use
}

// A file cut short still parses (every line before the cut is whole), but loses letters that
// labels would draw as gaps much later: the counts the file declares reveal it at load time.
void BMFontConfiguration::checkDeclaredCounts(const std::string& fileName) const {
  // A mismatch is only logged and the font stays usable: `chars count=95` with 60 char lines gives
  // a message and 60 lines' worth of glyphs. A negative count means that there is nothing to
  // compare.
  if (declaredChars_ >= 0 && declaredChars_ != charLines_) {
    log("BMFont \"%s\": declares %lld chars but holds %lld char lines (the file may be cut short)",
        fileName.c_str(), declaredChars_, charLines_);
  }
  if (declaredKernings_ >= 0 && declaredKernings_ != kerningLines_) {
    log("BMFont \"%s\": declares %lld kernings but holds %lld kerning lines (the file may be cut short)",
        fileName.c_str(), declaredKernings_, kerningLines_);
  }
}

// Null when the font lacks the letter. The pointer leads into this object's table, so it must not
// outlive the configuration.
const BMFontGlyph* BMFontConfiguration::glyph(std::uint32_t id) const {
  auto it = glyphs_.find(id);
  return it == glyphs_.end() ? nullptr : &it->second;
}

int BMFontConfiguration::kerning(std::uint32_t first, std::uint32_t second) const {
  // Fonts without kerning skip the key and hash work for each pair of letters.
  if (kerning_.empty()) return 0;
  auto it = kerning_.find(kerningKey(first, second));
  return it == kerning_.end() ? 0 : it->second;
}

BMFontConfiguration* BMFontConfiguration::cachedConfiguration(const std::string& fntFile) {
  const std::string fullPath = FileUtils::sharedFileUtils()->fullPathForFilename(fntFile);
  if (fullPath.empty()) return nullptr;  // logged by FileUtils
  // The full path is the key, so different names that resolve to the same file share one
  // configuration.
  auto it = cache().find(fullPath);
  if (it != cache().end()) return it->second.get();
  std::string text;
  if (!FileUtils::sharedFileUtils()->getFileData(fullPath, text)) {
    log("BMFont \"%s\": cannot read the file", fullPath.c_str());
    return nullptr;
  }
  BMFontConfiguration* config = createWithText(text, fullPath);
  // Failures are not cached: the next call reads the file and logs the problem again.
  if (!config) return nullptr;
  config->fullPath_ = fullPath;
  // The cache takes its own reference here; without it the configuration would go when the
  // autorelease pool drains.
  cache()[fullPath] = config;
  return config;
}

// Configurations retained elsewhere live on, but the next request for the same file reads it again
// and gives a separate object.
void BMFontConfiguration::purgeCache() { cache().clear(); }

}  // namespace engine
