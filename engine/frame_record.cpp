/*
 * Records a frame as flat vectors that refer to each other by index. Recording begins with
 * start(), which empties the vectors and sets the frame size; each add() then copies one batch's
 * vertices and cuts them into items carrying a hash and a clipped pixel box. sameItem() later
 * compares an item of this record with one of another, using the hash as a quick filter and the
 * stored bytes as proof.
 */
#include "engine/frame_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/texture.h"

namespace engine {

// Another size could mean padding, whose indeterminate bytes would make equal vertices hash and
// compare as different.
static_assert(sizeof(Vertex) == 20, "items are hashed and compared as the bytes of their vertices");

// An empty box adds nothing; without the early returns a default box at 0,0 would stretch the
// union to the frame's corner.
PixelBox PixelBox::united(const PixelBox& o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

// Disjoint boxes give crossed edges, so every empty result is turned into the same all-zero box
// and operator== treats them alike.
PixelBox PixelBox::intersected(const PixelBox& o) const {
  PixelBox r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  return r.empty() ? PixelBox{} : r;
}

ScissorRect PixelBox::clip(const ScissorRect& scissor) const {
  const ScissorRect own{x0, y0, x1 - x0, y1 - y0, true};
  return own.intersect(scissor);
}

namespace {

// A quick 64-bit hash of 4-byte words (the floats and colours of vertices).
constexpr std::uint64_t kHashStart = 0x9e3779b97f4a7c15ull;
std::uint64_t mix(std::uint64_t hash, std::uint64_t word) {
  hash ^= word + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
  return hash * 0xff51afd7ed558ccdull;
}
// Copying each word out avoids misaligned reads. A tail shorter than 4 bytes would be skipped, but
// both callers pass whole words.
std::uint64_t hashWords(std::uint64_t hash, const void* data, std::size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i + 4 <= bytes; i += 4) {
    std::uint32_t word;
    std::memcpy(&word, p + i, 4);
    hash = mix(hash, word);
  }
  return hash;
}

// The texture is compared by address without being read; the version tells apart two states of its
// pixels.
bool sameBatch(const FrameRecord::Batch& a, const FrameRecord::Batch& b) {
  return a.texture == b.texture && a.version == b.version && a.linearFilter == b.linearFilter &&
         a.blend == b.blend && a.scissor == b.scissor;
}

}  // namespace

void FrameRecord::start(int width, int height, Color4B clear) {
  holdsFrame_ = true;
  width_ = width;
  height_ = height;
  clear_ = clear;
  batches_.clear();
  items_.clear();
  vertices_.clear();
}

void FrameRecord::add(Texture* texture, const Vertex* vertices, int count, BlendMode blend,
                      const ScissorRect& scissor) {
  // The offsets are taken before anything is appended, so they point at this batch's first vertex
  // and item; itemCount stays 0 until the loop has run.
  Batch batch{texture, texture ? texture->version() : 0, texture && texture->linearFilter(), blend, scissor,
              vertices_.size(), count, items_.size(), 0};
  std::uint64_t state = mix(kHashStart, reinterpret_cast<std::uintptr_t>(texture));
  state = mix(state, batch.version);
  // The filter takes bit 0 and the blend mode the bits above it, so neither can hide a change in
  // the other.
  state = mix(state, (batch.linearFilter ? 1u : 0u) | (static_cast<unsigned>(blend) << 1));
  if (scissor.enabled) {
    const int rect[4] = {scissor.x, scissor.y, scissor.w, scissor.h};
    state = hashWords(state, rect, sizeof rect);
  }
  const std::size_t first = vertices_.size();
  vertices_.insert(vertices_.end(), vertices, vertices + count);
  const std::size_t batchIndex = batches_.size();
  for (int i = 0; i < count;) {
    // Quads are taken while six vertices remain, then a single triangle: 15 vertices give items of
    // 6, 6 and 3.
    const int n = i + 6 <= count ? 6 : 3;
    const Vertex* v = vertices + i;
    // Each hash continues from the batch state, so equal vertices under another texture or scissor
    // normally hash differently.
    items_.push_back({hashWords(state, v, sizeof(Vertex) * n), boxOf(v, n, scissor), batchIndex, first + i, n});
    i += n;
  }
  batch.itemCount = items_.size() - batch.firstItem;
  batches_.push_back(batch);
}

// Needs at least one vertex, and start() must have set the frame size that bounds the result.
PixelBox FrameRecord::boxOf(const Vertex* vertices, int count, const ScissorRect& scissor) const {
  float minX = vertices[0].x, maxX = minX, minY = vertices[0].y, maxY = minY;
  for (int i = 1; i < count; ++i) {
    minX = std::min(minX, vertices[i].x), maxX = std::max(maxX, vertices[i].x);
    minY = std::min(minY, vertices[i].y), maxY = std::max(maxY, vertices[i].y);
  }
  PixelBox frame = frameBox();
  if (scissor.enabled) frame = frame.intersected({scissor.x, scissor.y, scissor.x + scissor.w, scissor.y + scissor.h});
  // A vertex that is not a number could touch anything.
  if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY)) return frame;
  // A pixel is drawn when its centre is inside; one pixel of margin besides. Clamped before the
  // conversion, so that far-away vertices do not overflow an int.
  const auto low = [](float v, int size) { return static_cast<int>(std::floor(std::clamp(v, -2.0f, size + 2.0f))) - 1; };
  const auto high = [](float v, int size) { return static_cast<int>(std::ceil(std::clamp(v, -2.0f, size + 2.0f))) + 1; };
  // With x from 10.2 to 20.5 the edges become 9 and 22. In a frame 800 wide, x from 900 to 950
  // clamps to 801 and 803, which the intersection then reduces to an empty box.
  const PixelBox box{low(minX, width_), low(minY, height_), high(maxX, width_), high(maxY, height_)};
  return box.intersected(frame);
}

// Cheap tests come first. The counts must match before memcmp, since its length is taken from one
// side only, and the byte comparison rules out hash collisions.
bool FrameRecord::sameItem(const Item& mine, const FrameRecord& other, const Item& theirs) const {
  return mine.hash == theirs.hash && mine.count == theirs.count && mine.box == theirs.box &&
         sameBatch(batches_[mine.batch], other.batches_[theirs.batch]) &&
         std::memcmp(vertices(mine.firstVertex), other.vertices(theirs.firstVertex), sizeof(Vertex) * mine.count) == 0;
}

}  // namespace engine
