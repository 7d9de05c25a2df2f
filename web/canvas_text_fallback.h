// The browser's TextFallback: a line the bundled font cannot draw is drawn by the page's own text
// drawing (a 2-D canvas), which finds fonts, shapes and orders right-to-left words as the browser
// does for any page, and its pixels become the label's. The bundled font is the first font of
// the canvas's list (registered from the packed content by prepare()), so what it has looks as
// on the desktop and a letter no font has is its missing box. Each letter is checked once against
// that box (the browser draws the same box for every letter it has no font for) and reported.
#pragma once

#include <string>

#include "engine/text_fallback.h"

namespace web {

class CanvasTextFallback : public engine::TextFallback {
 public:
  // Registers the bundled font file (a path in the page's file system) with the page's fonts.
  static void prepare(const std::string& bundledFontPath);

  Line drawLine(const std::string& utf8, TTF_Font* bundled, int pixels) override;
};

}  // namespace web
