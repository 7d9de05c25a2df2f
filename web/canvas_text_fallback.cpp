#include "web/canvas_text_fallback.h"

#include <SDL_ttf.h>
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/log.h"

namespace {

// The page's font list for text: the bundled font once registered, then the browser's own.
EM_JS(void, lumigrid_text_register, (const char* path), {
  try {
    const bytes = FS.readFile(UTF8ToString(path));
    const face = new FontFace('LumigridBundled', bytes);
    document.fonts.add(face);
    face.load().catch((e) => console.log('web: the bundled font does not load: ' + e));
  } catch (e) {
    console.log('web: the bundled font cannot be read: ' + e);
  }
});

// Code points of `text` the page has no font for, up to `max` of them into `out`; the count.
EM_JS(int, lumigrid_text_missing, (const char* text, int* out, int max), {
  const tool = Module.lumigridText || (Module.lumigridText = {known: new Map()});
  if (!tool.probe) {
    tool.probe = document.createElement('canvas');
    tool.probe.width = 48;
    tool.probe.height = 48;
  }
  const g = tool.probe.getContext('2d', {willReadFrequently: true});
  const picture = (letter) => {
    g.clearRect(0, 0, 48, 48);
    g.font = 'bold 32px LumigridBundled, sans-serif';
    g.fillStyle = '#fff';
    g.fillText(letter, 4, 36);
    return g.getImageData(0, 0, 48, 48).data;
  };
  // U+0378 is unassigned: no font has it, so it is drawn as the first font's missing box.
  const box = picture('\u0378');
  const same = (a, b) => { for (let i = 3; i < a.length; i += 4) if (a[i] !== b[i]) return false; return true; };
  let count = 0;
  for (const letter of UTF8ToString(text)) {
    const c = letter.codePointAt(0);
    // Spaces, joiners and selectors draw nothing of their own.
    if (c <= 0x20 || (c >= 0x200B && c <= 0x200F) || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0000 && c <= 0xE01EF)) continue;
    if (!tool.known.has(c)) tool.known.set(c, !same(picture(letter), box));
    if (!tool.known.get(c) && count < max) HEAP32[(out >> 2) + count++] = c;
  }
  return count;
});

// `text` drawn white on a line `lineHeight` tall with its baseline at `baseline`, at `pixels`
// (smaller when its letters would reach out of the line). RGBA rows from malloc; *width set.
EM_JS(void*, lumigrid_text_draw, (const char* text, int pixels, int lineHeight, int baseline, int* width), {
  const tool = Module.lumigridText || (Module.lumigridText = {known: new Map()});
  const s = UTF8ToString(text);
  if (!tool.canvas) tool.canvas = document.createElement('canvas');
  const c = tool.canvas;
  let g = c.getContext('2d', {willReadFrequently: true});
  const font = (px) => 'bold ' + px + 'px LumigridBundled, sans-serif';
  g.font = font(pixels);
  const m = g.measureText(s);
  const above = m.actualBoundingBoxAscent, below = m.actualBoundingBoxDescent;
  let fit = 1;
  if (above > baseline) fit = Math.min(fit, baseline / above);
  if (below > lineHeight - baseline) fit = Math.min(fit, (lineHeight - baseline) / below);
  const px = Math.max(1, Math.floor(pixels * fit));
  g.font = font(px);
  // A canvas has a largest side; a longer line is drawn cut (the label then cuts it shorter).
  const w = Math.min(16384, Math.max(1, Math.ceil(g.measureText(s).width)));
  let data;
  try {
    c.width = w;
    c.height = lineHeight;
    g = c.getContext('2d', {willReadFrequently: true});
    g.font = font(px);
    g.fillStyle = '#fff';
    g.textBaseline = 'alphabetic';
    g.fillText(s, 0, baseline);
    data = g.getImageData(0, 0, w, lineHeight).data;
  } catch (e) {
    console.log('web: the canvas cannot draw a line ' + w + ' px wide: ' + e);
    return 0;
  }
  const out = _malloc(data.length);
  if (!out) return 0;
  HEAPU8.set(data, out);
  HEAP32[width >> 2] = w;
  return out;
});

}  // namespace

engine::TextFallback& engine::TextFallback::platform() {
  static web::CanvasTextFallback instance;
  return instance;
}

namespace web {

void CanvasTextFallback::prepare(const std::string& bundledFontPath) { lumigrid_text_register(bundledFontPath.c_str()); }

engine::TextFallback::Line CanvasTextFallback::drawLine(const std::string& utf8, TTF_Font* bundled, int pixels) {
  std::vector<int> missing(64);
  const int count = lumigrid_text_missing(utf8.c_str(), missing.data(), static_cast<int>(missing.size()));
  for (int i = 0; i < count; ++i) reportMissing(static_cast<char32_t>(missing[i]));
  Line line;
  int width = 0;
  const int height = TTF_FontHeight(bundled);
  auto* rgba = static_cast<std::uint8_t*>(lumigrid_text_draw(utf8.c_str(), pixels, height, TTF_FontAscent(bundled), &width));
  if (!rgba) {
    engine::log("web: the page cannot draw \"%.80s\"", utf8.c_str());
    return line;
  }
  line.width = width;
  line.height = height;
  line.rgba.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
  std::free(rgba);
  return line;
}

}  // namespace web
