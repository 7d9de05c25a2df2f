/*
 * Paints four grey shapes into a 256 x 64 RGBA atlas and registers one sprite frame for each.
 * Every shape is a function that tells whether a point lies inside and how bright it is there;
 * paintCell samples it several times per pixel to get colour and alpha. load ties this together
 * and returns the cached atlas on later calls.
 */
#include "desktop/showcase_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/sprite_frame.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"

namespace host {
namespace {

constexpr int kCell = 64;
constexpr int kCells = 4;
constexpr int kSamples = 4;  // per axis, for smooth edges
constexpr float kPi = 3.14159265f;

// Coverage (0..1) and brightness (0..1) of a shape at a point of its cell, in cell units -1..1.
struct Shade {
  bool inside;
  float brightness;
};
using Shape = std::function<Shade(float x, float y)>;

// Even-odd test: each polygon edge crossed by a ray going right from the point flips the result,
// so an odd number of crossings means inside.
bool insideStar(float x, float y) {
  // Five points, the top one straight up: inside when within the polygon of 10 corners.
  constexpr int kCorners = 10;
  float px[kCorners], py[kCorners];
  for (int i = 0; i < kCorners; ++i) {
    // Even corners are the tips and odd ones the notches, 36 degrees apart; corner 0 is at (0,
    // 0.95).
    const float r = i % 2 == 0 ? 0.95f : 0.40f;
    const float a = kPi / 2 + i * kPi / 5;
    px[i] = r * std::cos(a);
    py[i] = r * std::sin(a);
  }
  bool inside = false;
  for (int i = 0, j = kCorners - 1; i < kCorners; j = i++) {
    // The two comparisons differ only if the edge spans y, so py[j] - py[i] is never zero in the
    // division, and a corner shared by two edges is not counted twice.
    if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i]) inside = !inside;
  }
  return inside;
}

// The order here is the order of the atlas cells and must match the names array in load.
const Shape kShapes[kCells] = {
    [](float x, float y) { return Shade{insideStar(x, y), 1.0f - 0.25f * std::hypot(x, y - 0.3f)}; },
    [](float x, float y) {
      const float r = std::hypot(x, y);
      return Shade{r <= 0.92f, 1.0f - 0.45f * std::hypot(x + 0.35f, y - 0.35f)};
    },
    [](float x, float y) {
      const float r = std::hypot(x, y);
      return Shade{r <= 0.92f && r >= 0.62f, 0.85f + 0.15f * y};
    },
    [](float x, float y) {
      // Distance to an inner square of half-width 0.62; allowing 0.28 around it rounds the corners
      // and puts the sides at 0.90.
      const float qx = std::max(std::fabs(x) - 0.62f, 0.0f), qy = std::max(std::fabs(y) - 0.62f, 0.0f);
      const bool inside = std::hypot(qx, qy) <= 0.28f;
      const bool border = std::max(std::fabs(x), std::fabs(y)) > 0.74f;
      return Shade{inside, border ? 1.0f : 0.6f};
    },
};

void paintCell(std::vector<std::uint8_t>& pixels, int cell) {
  const int width = kCell * kCells;
  for (int y = 0; y < kCell; ++y) {
    for (int x = 0; x < kCell; ++x) {
      float coverage = 0, light = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // Cell units, y up.
          const float u = ((x + (sx + 0.5f) / kSamples) / kCell) * 2 - 1;
          const float v = 1 - ((y + (sy + 0.5f) / kSamples) / kCell) * 2;
          const Shade s = kShapes[cell](u, v);
          if (s.inside) {
            coverage += 1;
            light += std::clamp(s.brightness, 0.0f, 1.0f);
          }
        }
      }
      std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + cell * kCell + x) * 4];
      // Brightness is averaged over the covered samples only, so edges fade through alpha without
      // darkening. With 4 of 16 samples inside at brightness 0.6, grey is 153 and alpha 64.
      const float grey = coverage > 0 ? light / coverage : 0;
      p[0] = p[1] = p[2] = static_cast<std::uint8_t>(std::lround(grey * 255));
      p[3] = static_cast<std::uint8_t>(std::lround(coverage / (kSamples * kSamples) * 255));
    }
  }
}

}  // namespace

engine::Texture* ShowcaseArt::load() {
  auto* textures = engine::TextureCache::sharedTextureCache();
  // A cached atlas returns before any painting, so frames are registered only along with a new
  // atlas.
  if (engine::Texture* cached = textures->textureForKey(kTextureKey)) return cached;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kCell) * kCells * kCell * 4, 0);
  for (int cell = 0; cell < kCells; ++cell) paintCell(pixels, cell);
  engine::Texture* atlas = engine::Texture::createWithPixels(kCell * kCells, kCell, pixels.data(), kTextureKey);
  textures->addTexture(kTextureKey, atlas);
  const char* names[kCells] = {kStar, kDisc, kRing, kSquare};
  for (int cell = 0; cell < kCells; ++cell) {
    engine::SpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
        engine::SpriteFrame::createWithTexture(atlas, engine::Rect(static_cast<float>(cell * kCell), 0, kCell, kCell)),
        names[cell]);
  }
  return atlas;
}

}  // namespace host
