// The engine's text interface for what the bundled font cannot draw. LabelTTF draws a text with
// its own font while that font has every letter of it; any other text goes line by line to the
// platform's backend, which finds the letters elsewhere: on the desktop the fonts fontconfig
// finds on the machine (FontconfigTextFallback), in the browser the page's own text drawing
// (CanvasTextFallback, in web/). Exactly one backend is linked in and answers platform().
#pragma once

#include <cstdint>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class TextFallback {
 public:
  // An RGBA picture of one line, rows from the top: white ink (colour where a font has colour),
  // as tall as the bundled font's line, its baseline on the bundled font's baseline.
  struct Line {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
  };

  virtual ~TextFallback() = default;

  // Draws `utf8` (one line, no '\n'), its letters at the size of `bundled` opened at `pixels`;
  // what the bundled font has is drawn with it. Right-to-left words (Arabic, Hebrew) read right
  // to left inside the left-to-right line. A letter no font draws is drawn as the bundled font's
  // missing box and reported once (reportMissing). An empty Line when nothing could be drawn.
  virtual Line drawLine(const std::string& utf8, TTF_Font* bundled, int pixels) = 0;

  // The backend of this platform.
  static TextFallback& platform();

  // Logs "no font draws U+XXXX" the first time `codePoint` is met in this process.
  static void reportMissing(char32_t codePoint);
  // Whether `codePoint` belongs to a script written right to left.
  static bool isRightToLeft(char32_t codePoint);
};

}  // namespace engine
