// Open TrueType fonts by file, face and pixel size, kept for the life of the process: labels are
// drawn again whenever their text changes, and opening a font file each time would dominate that.
// The bundled font's labels and the fallback fonts of other scripts share them.
#pragma once

#include <map>
#include <string>
#include <tuple>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class TtfFonts {
 public:
  static TtfFonts& shared();
  ~TtfFonts();

  // The font's face `face` of the file at `fullPath` at `pixels` (SDL_ttf started when it is not);
  // null when it cannot be opened, logged the first time.
  TTF_Font* open(const std::string& fullPath, int pixels, long face = 0);

 private:
  TtfFonts() = default;
  std::map<std::tuple<std::string, long, int>, TTF_Font*> fonts_;  // null: cannot be opened
};

}  // namespace engine
