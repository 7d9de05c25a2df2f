// The desktop's TextFallback: each grapheme the bundled font lacks is drawn with a font that has
// it, found through fontconfig (the machine's fonts, as any desktop program finds them; a colour
// font first for emoji). The line is cut into runs of one font, one direction and one script, each
// shaped by SDL_ttf's HarfBuzz (so marks, conjuncts and Arabic joining come out right); runs of a
// right-to-left script are laid right to left, the line itself left to right.
//
// Fallback fonts are scaled to the bundled font's line: an outline font is opened at the size
// whose line is as tall, a bitmap font (colour emoji come at one fixed size) is drawn at its size
// and its picture scaled. Searches and open fonts are kept for the life of the process, so a text
// costs a search only the first time one of its letters is met; text the bundled font draws whole
// never comes here (LabelTTF draws it directly).
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/text_fallback.h"

typedef struct _FcCharSet FcCharSet;
typedef struct _FcConfig FcConfig;

namespace engine {

class FontconfigTextFallback : public TextFallback {
 public:
  FontconfigTextFallback() = default;
  FontconfigTextFallback(const FontconfigTextFallback&) = delete;
  FontconfigTextFallback& operator=(const FontconfigTextFallback&) = delete;
  ~FontconfigTextFallback() override;

  Line drawLine(const std::string& utf8, TTF_Font* bundled, int pixels) override;

  // The font file and face index drawLine draws `codePoint` with when the bundled font lacks it
  // ("" when no font on the machine has it).
  std::pair<std::string, int> fontFor(char32_t codePoint);

 private:
  static constexpr int kBundled = -1;  // a run drawn with the bundled font
  struct Face {
    std::string file;
    int index = 0;
    bool scalable = true;
    FcCharSet* charset = nullptr;
  };
  struct Sized {
    TTF_Font* font = nullptr;
    float scale = 1;  // of its pictures, to the bundled font's line
  };
  struct Run {
    std::u32string text;
    int face = kBundled;
    bool rightToLeft = false;  // laid out in a right-to-left stretch of the line
    bool digits = false;       // a number: drawn left to right wherever it stands
    const char* script = nullptr;
  };

  // The face that draws every code point of `cluster` (or at least its first), kBundled when the
  // bundled font does or no font does (then reported).
  int faceFor(const std::u32string& cluster, TTF_Font* bundled);
  // The first face fontconfig sorts for `codePoint` that has it; -2 when none has it.
  int search(char32_t codePoint, bool emoji);
  bool draws(int face, const std::u32string& cluster, TTF_Font* bundled) const;
  std::vector<Run> runsOf(const std::u32string& text, TTF_Font* bundled);
  Sized sized(int face, TTF_Font* bundled, int pixels);
  TTF_Font* open(const Face& face, int pixels);

  // Its own configuration, loaded at the first search and freed with it (the library's default
  // one would live until the process ends).
  FcConfig* config_ = nullptr;
  bool noConfig_ = false;
  std::vector<Face> faces_;
  std::map<std::pair<char32_t, bool>, int> faceOfCodePoint_;  // (code point, as emoji) -> face
  std::map<std::pair<int, int>, Sized> sized_;  // by face and the bundled font's pixels
};

}  // namespace engine
