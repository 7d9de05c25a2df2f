/*
 * Turns one line of UTF-8 text into a single RGBA picture, using other installed fonts where the
 * bundled one falls short. drawLine decodes the text and hands it to runsOf, which picks a face
 * for each grapheme through faceFor and search, then groups neighbours that can be shaped
 * together. Each run is rendered on its own at the font and scale chosen by sized, and the
 * pictures are then copied side by side onto a common baseline. Faces are passed around as indices
 * into faces_, which only grows, so the indices kept in the two lookup maps stay valid.
 */
#include "engine/fontconfig_text_fallback.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/log.h"
#include "engine/ttf_fonts.h"
#include "engine/utf8.h"

namespace engine {

namespace {

// Differs from kBundled (-1), so a test for face >= 0 rejects both. Inside search it also means
// "nothing found yet" and ends up in the cache as a remembered miss.
constexpr int kNoFace = -2;

bool in(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

// Joiners and variation selectors choose how letters are drawn; fonts need not list them.
bool isFormatOnly(char32_t c) { return in(c, 0x200C, 0x200D) || in(c, 0xFE00, 0xFE0F); }

// The cluster must not be empty. U+FE0F asks for the emoji form, so U+2764 counts as an emoji when
// that selector follows it and as text when it stands alone.
bool isEmoji(const std::u32string& cluster) {
  const char32_t c = cluster.front();
  return in(c, 0x1F000, 0x1FAFF) || cluster.find(0xFE0F) != std::u32string::npos;
}

// Spaces, punctuation and digits take the direction of what surrounds them.
bool isNeutral(char32_t c) {
  // ASCII digits are neutral here, but Arabic-Indic digits are not: they keep the direction
  // isRightToLeft gives them.
  return c < 0x80 ? !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) : in(c, 0x2000, 0x206F) || c == 0x3000;
}

// European and Arabic-Indic digits: a number reads left to right in a line of any direction.
bool isDigit(char32_t c) { return in(c, '0', '9') || in(c, 0x0660, 0x0669) || in(c, 0x06F0, 0x06F9); }

// A stop, comma or colon between two digits is part of their number.
bool isNumberSeparator(char32_t c) { return c == '.' || c == ',' || c == ':'; }

// The ISO 15924 name HarfBuzz shapes a letter's script by; null for letters of every script.
const char* scriptOf(char32_t c) {
  struct Range {
    char32_t first, last;
    const char* script;
  };
  static constexpr Range kRanges[] = {
      {0x0041, 0x024F, "Latn"}, {0x0370, 0x03FF, "Grek"}, {0x0400, 0x052F, "Cyrl"}, {0x0530, 0x058F, "Armn"},
      {0x0590, 0x05FF, "Hebr"}, {0x0600, 0x06FF, "Arab"}, {0x0700, 0x074F, "Syrc"}, {0x0750, 0x077F, "Arab"},
      {0x0780, 0x07BF, "Thaa"}, {0x08A0, 0x08FF, "Arab"}, {0x0900, 0x097F, "Deva"}, {0x0980, 0x09FF, "Beng"},
      {0x0A00, 0x0A7F, "Guru"}, {0x0A80, 0x0AFF, "Gujr"}, {0x0B00, 0x0B7F, "Orya"}, {0x0B80, 0x0BFF, "Taml"},
      {0x0C00, 0x0C7F, "Telu"}, {0x0C80, 0x0CFF, "Knda"}, {0x0D00, 0x0D7F, "Mlym"}, {0x0D80, 0x0DFF, "Sinh"},
      {0x0E00, 0x0E7F, "Thai"}, {0x0E80, 0x0EFF, "Laoo"}, {0x0F00, 0x0FFF, "Tibt"}, {0x1000, 0x109F, "Mymr"},
      {0x10A0, 0x10FF, "Geor"}, {0x1100, 0x11FF, "Hang"}, {0x1200, 0x139F, "Ethi"}, {0x1780, 0x17FF, "Khmr"},
      {0x1E00, 0x1EFF, "Latn"}, {0x1F00, 0x1FFF, "Grek"}, {0x3040, 0x309F, "Hira"}, {0x30A0, 0x30FF, "Kana"},
      {0x3130, 0x318F, "Hang"}, {0x3400, 0x4DBF, "Hani"}, {0x4E00, 0x9FFF, "Hani"}, {0xAC00, 0xD7AF, "Hang"},
      {0xF900, 0xFAFF, "Hani"}, {0xFB1D, 0xFB4F, "Hebr"}, {0xFB50, 0xFDFF, "Arab"}, {0xFE70, 0xFEFF, "Arab"},
      {0x20000, 0x3FFFF, "Hani"},
  };
  // These six signs, from '[' to '`', lie inside the first range of the table but belong to no
  // script, so they must be caught before the loop.
  if (c >= 0x5B && c <= 0x60) return nullptr;
  for (const Range& r : kRanges) {
    if (in(c, r.first, r.last)) return r.script;
  }
  return nullptr;
}

// `surface` as RGBA rows (freed), stretched to `width` x `height` when that differs.
SDL_Surface* rgbaOf(SDL_Surface* surface, int width, int height) {
  // The conversion makes a new surface, so the source can be freed at once, even when the
  // conversion failed. Callers must not touch the surface they passed in afterwards.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba || (rgba->w == width && rgba->h == height)) return rgba;
  SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                       SDL_PIXELFORMAT_RGBA32);
  // The stretch needs both surfaces in the same 32-bit format, which is why the conversion comes
  // first. A failure gives null, and neither surface leaks.
  if (scaled && SDL_SoftStretchLinear(rgba, nullptr, scaled, nullptr) != 0) {
    SDL_FreeSurface(scaled);
    scaled = nullptr;
  }
  SDL_FreeSurface(rgba);
  return scaled;
}

}  // namespace

TextFallback& TextFallback::platform() {
  static FontconfigTextFallback instance;
  return instance;
}

FontconfigTextFallback::~FontconfigTextFallback() {
  // Each face holds its own reference to its character set, taken in search, and gives it back
  // here.
  for (Face& face : faces_) FcCharSetDestroy(face.charset);
  if (config_) FcConfigDestroy(config_);
}

std::pair<std::string, int> FontconfigTextFallback::fontFor(char32_t codePoint) {
  // The code point is judged alone, without a selector after it, so U+2764 is looked up here as
  // text.
  const int face = search(codePoint, isEmoji(std::u32string(1, codePoint)));
  return face >= 0 ? std::make_pair(faces_[face].file, faces_[face].index) : std::make_pair(std::string(), 0);
}

int FontconfigTextFallback::search(char32_t codePoint, bool emoji) {
  const std::pair<char32_t, bool> key{codePoint, emoji};  // an emoji asks for a colour font first
  auto known = faceOfCodePoint_.find(key);
  if (known != faceOfCodePoint_.end()) return known->second;
  int found = kNoFace;
  // Loading is tried once. noConfig_ remembers a failure, so later searches neither load again nor
  // repeat the log line.
  if (!config_ && !noConfig_ && !(config_ = FcInitLoadConfigAndFonts())) {
    noConfig_ = true;
    log("TextFallback: fontconfig finds no configuration; only the bundled font draws");
  }
  if (!config_) return faceOfCodePoint_[key] = kNoFace;
  FcPattern* pattern = FcPatternCreate();
  FcCharSet* wanted = FcCharSetCreate();
  FcCharSetAddChar(wanted, codePoint);
  FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(emoji ? "emoji" : "sans-serif"));
  FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
  if (emoji) FcPatternAddBool(pattern, FC_COLOR, FcTrue);
  // The configuration's rules go in before the defaults, because the defaults fill only what is
  // still unset and the sort expects a pattern that went through both.
  FcConfigSubstitute(config_, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // FcFalse keeps fonts that add no coverage over earlier ones; the loop below does its own test
  // for the code point.
  FcFontSet* sorted = FcFontSort(config_, pattern, FcFalse, nullptr, &result);
  for (int i = 0; sorted && i < sorted->nfont && found == kNoFace; ++i) {
    FcPattern* font = sorted->fonts[i];
    FcCharSet* charset = nullptr;
    FcChar8* file = nullptr;
    FcChar8* format = nullptr;
    // The wanted character set only influences the order of the fonts, so each candidate must
    // still be asked whether it has the code point.
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch || !FcCharSetHasChar(charset, codePoint) ||
        FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) {
      continue;
    }
    // SDL_ttf opens TrueType and OpenType (CFF) files; other formats fontconfig lists are skipped.
    if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
        std::strcmp(reinterpret_cast<const char*>(format), "TrueType") != 0 &&
        std::strcmp(reinterpret_cast<const char*>(format), "CFF") != 0) {
      continue;
    }
    Face face;
    face.file = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(font, FC_INDEX, 0, &face.index);
    FcBool scalable = FcTrue;
    FcPatternGetBool(font, FC_SCALABLE, 0, &scalable);
    face.scalable = scalable != FcFalse;
    // One file and index gets one entry in faces_, however many code points lead to it. That lets
    // runsOf compare faces as plain numbers and sized share opened fonts.
    for (std::size_t k = 0; k < faces_.size() && found == kNoFace; ++k) {
      if (faces_[k].file == face.file && faces_[k].index == face.index) found = static_cast<int>(k);
    }
    if (found == kNoFace) {
      // The character set belongs to the font's pattern, so the face takes its own reference
      // before the sorted set is destroyed.
      face.charset = FcCharSetCopy(charset);
      faces_.push_back(face);
      found = static_cast<int>(faces_.size() - 1);
    }
  }
  if (sorted) FcFontSetDestroy(sorted);
  FcCharSetDestroy(wanted);
  FcPatternDestroy(pattern);
  // Misses are stored too, so a letter no font has costs one search.
  faceOfCodePoint_[key] = found;
  return found;
}

// `face` must be kBundled or an index into faces_, never kNoFace. A cluster of nothing but joiners
// and selectors counts as drawable.
bool FontconfigTextFallback::draws(int face, const std::u32string& cluster, TTF_Font* bundled) const {
  for (char32_t c : cluster) {
    if (isFormatOnly(c)) continue;
    const bool has = face == kBundled ? TTF_GlyphIsProvided32(bundled, c) != 0 : FcCharSetHasChar(faces_[face].charset, c);
    if (!has) return false;
  }
  return true;
}

int FontconfigTextFallback::faceFor(const std::u32string& cluster, TTF_Font* bundled) {
  // An emoji skips the bundled font even if that font has a glyph for it, so that a colour font
  // gets the first chance.
  if (!isEmoji(cluster) && draws(kBundled, cluster, bundled)) return kBundled;
  const int face = search(cluster.front(), isEmoji(cluster));
  if (face >= 0) return face;
  // An emoji without a fallback may still be drawable by the bundled font, and then nothing is
  // reported. kNoFace never leaves this method, so callers need not check for it.
  if (!draws(kBundled, cluster, bundled)) reportMissing(cluster.front());
  return kBundled;
}

std::vector<FontconfigTextFallback::Run> FontconfigTextFallback::runsOf(const std::u32string& text, TTF_Font* bundled) {
  // Graphemes with their face and direction; neutrals between two right-to-left graphemes are
  // right to left too, the others follow the line (left to right).
  struct Grapheme {
    std::u32string text;
    int face;
    bool neutral, rightToLeft;
    bool digit;  // numbers read left to right even inside right-to-left words
  };
  std::vector<Grapheme> graphemes;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t end = graphemeEnd(text, i);
    std::u32string cluster = text.substr(i, end - i);
    // Moves on before the control character test, whose `continue` would otherwise loop on the
    // same cluster.
    i = end;
    if (cluster.front() < 0x20) continue;  // control characters draw nothing
    const bool neutral = isNeutral(cluster.front());
    int face = faceFor(cluster, bundled);
    // A space or a stop that the font of the letters before it draws stays in their run.
    if (neutral && !graphemes.empty() && graphemes.back().face != face && draws(graphemes.back().face, cluster, bundled)) {
      face = graphemes.back().face;
    }
    graphemes.push_back({cluster, face, neutral, isRightToLeft(cluster.front()), isDigit(cluster.front())});
  }
  // Writing i + 1 < size() instead of i < size() - 1 keeps an empty line from wrapping round. In
  // "12.5" the stop becomes a digit and the number stays one run; in "1..2" neither stop has
  // digits on both sides, so both remain punctuation.
  for (std::size_t i = 1; i + 1 < graphemes.size(); ++i) {
    if (isNumberSeparator(graphemes[i].text.front()) && graphemes[i - 1].digit && graphemes[i + 1].digit) {
      graphemes[i].digit = true;
    }
  }
  for (std::size_t i = 0; i < graphemes.size(); ++i) {
    if (!graphemes[i].neutral) continue;
    std::size_t j = i;
    while (j < graphemes.size() && graphemes[j].neutral) ++j;
    // A stretch of neutrals touching either end of the line has only one neighbour and so reads
    // left to right.
    const bool between = i > 0 && j < graphemes.size() && graphemes[i - 1].rightToLeft && graphemes[j].rightToLeft;
    for (std::size_t k = i; k < j; ++k) graphemes[k].rightToLeft = between;
    // j is past i here, so after the loop's own increment the scan resumes at the first grapheme
    // that is not neutral.
    i = j - 1;
  }
  std::vector<Run> runs;
  const char* script = nullptr;
  for (const Grapheme& g : graphemes) {
    // Once set, script never returns to null, so the strcmp below, reached only when the last run
    // has a script, gets two valid strings.
    if (const char* own = scriptOf(g.text.front())) script = own;
    // Letters of every script (spaces, digits) take the script of the letters before them.
    const bool sameRun = !runs.empty() && runs.back().face == g.face && runs.back().rightToLeft == g.rightToLeft &&
                         runs.back().digits == g.digit && (!runs.back().script || std::strcmp(runs.back().script, script) == 0);
    if (!sameRun) runs.push_back({{}, g.face, g.rightToLeft, g.digit, script});
    // A run opened by signs without a script adopts the first one that joins it: in "(ab" the
    // bracket starts a run with none, and 'a' makes it "Latn".
    if (!runs.back().script) runs.back().script = script;
    runs.back().text += g.text;
  }
  // Right-to-left runs that follow each other are laid out in the opposite order.
  for (std::size_t i = 0; i < runs.size();) {
    std::size_t j = i;
    while (j < runs.size() && runs[j].rightToLeft) ++j;
    // Two Hebrew words around "12" give the runs word, 12, word, and the reversal puts the second
    // word leftmost. Only the order of the runs changes; the text inside each stays as typed for
    // the shaper.
    std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i), runs.begin() + static_cast<std::ptrdiff_t>(j));
    i = j > i ? j : i + 1;
  }
  return runs;
}

TTF_Font* FontconfigTextFallback::open(const Face& face, int pixels) {
  return TtfFonts::shared().open(face.file, pixels, face.index);
}

FontconfigTextFallback::Sized FontconfigTextFallback::sized(int face, TTF_Font* bundled, int pixels) {
  if (face == kBundled) return {bundled, 1};
  const auto key = std::make_pair(face, pixels);
  auto it = sized_.find(key);
  if (it != sized_.end()) return it->second;
  const float line = static_cast<float>(TTF_FontHeight(bundled));
  Sized result;
  // If the font cannot be opened, the result keeps a null font and is cached like that, so opening
  // is not retried; drawLine then uses the bundled font.
  if (TTF_Font* first = open(faces_[face], pixels)) {
    // The size whose line is no taller than the bundled font's; a font of fixed sizes (colour
    // emoji) keeps its own, and its pictures are scaled to the line instead.
    const float ratio = line / static_cast<float>(std::max(1, TTF_FontHeight(first)));
    // With a line of 48, a font 60 tall at 40 pixels gives a ratio of 0.8 and is opened again at
    // 32. Rounding down keeps it from outgrowing the line.
    const int fitting = std::max(1, static_cast<int>(std::floor(static_cast<float>(pixels) * ratio)));
    TTF_Font* font = faces_[face].scalable && fitting != pixels ? open(faces_[face], fitting) : first;
    if (!font) font = first;
    const float left = line / static_cast<float>(std::max(1, TTF_FontHeight(font)));
    // A fixed-size font 128 tall on a line of 48 gets 0.375. Differences under about 5 % are left
    // alone, sparing the picture a blurring stretch, and nothing is ever enlarged.
    result = {font, left < 0.95f ? left : 1.0f};
  }
  sized_[key] = result;
  return result;
}

TextFallback::Line FontconfigTextFallback::drawLine(const std::string& utf8, TTF_Font* bundled, int pixels) {
  struct Piece {
    SDL_Surface* rgba;
    int top;
  };
  const int lineHeight = TTF_FontHeight(bundled);
  const int baseline = TTF_FontAscent(bundled);
  std::vector<Piece> pieces;
  int width = 0;
  for (const Run& run : runsOf(decodeUtf8(utf8), bundled)) {
    Sized font = sized(run.face, bundled, pixels);
    if (!font.font) font = {bundled, 1};
    // A number inside a right-to-left stretch has both flags set: its place in the line was
    // reversed with its neighbours, but its digits are still shaped left to right.
    TTF_SetFontDirection(font.font, run.rightToLeft && !run.digits ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font.font, run.script ? run.script : "Zyyy");
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font.font, encodeUtf8(run.text).c_str(), SDL_Color{255, 255, 255, 255});
    // The font is shared with other users and later lines, so direction and script are put back
    // before any early exit from this pass.
    TTF_SetFontDirection(font.font, TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font.font, "Zzzz");
    if (!drawn) {
      log("TextFallback: cannot draw \"%.80s\": %s", encodeUtf8(run.text).c_str(), TTF_GetError());
      continue;
    }
    const int w = static_cast<int>(std::lround(drawn->w * font.scale));
    const int h = static_cast<int>(std::lround(drawn->h * font.scale));
    // Takes over `drawn`, so its size is read first. A 136 x 128 picture at scale 0.375 becomes 51
    // x 48.
    SDL_Surface* rgba = rgbaOf(drawn, w, h);
    if (!rgba) continue;
    // Lines up the baselines: with a bundled ascent of 38 and a scaled ascent of 30, the picture
    // starts at row 8. A larger ascent makes this negative, and the copy loop clips it.
    const int top = baseline - static_cast<int>(std::lround(TTF_FontAscent(font.font) * font.scale));
    pieces.push_back({rgba, top});
    width += rgba->w;
  }
  Line line;
  if (width > 0) {
    line.width = width;
    line.height = lineHeight;
    // Zero bytes are transparent pixels, so whatever no piece covers stays clear. The cast comes
    // first so that the product is not computed in int.
    line.rgba.assign(static_cast<std::size_t>(width) * lineHeight * 4, 0);
  }
  int left = 0;
  for (const Piece& piece : pieces) {
    SDL_Surface* s = piece.rgba;
    for (int row = 0; row < s->h; ++row) {
      const int y = piece.top + row;
      // Rows above or below the line are cut off; writing them would run outside the buffer.
      if (y < 0 || y >= lineHeight) continue;
      const auto* src = static_cast<const std::uint8_t*>(s->pixels) + row * s->pitch;
      // A plain copy without blending is enough because each piece has its own columns. Rows are
      // copied one at a time since a surface's pitch may be wider than its pixels.
      std::memcpy(line.rgba.data() + (static_cast<std::size_t>(y) * width + left) * 4, src,
                  static_cast<std::size_t>(s->w) * 4);
    }
    left += s->w;
    SDL_FreeSurface(s);
  }
  return line;
}

}  // namespace engine
