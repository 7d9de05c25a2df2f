// One frame's drawing as a backend receives it, kept so that the next frame can be compared with
// it (FrameDamage) and so that any part of it can be drawn again: the clear colour, the merged
// batches (texture, blend mode, scissor, vertices) and, inside each batch, its items - runs of two
// triangles (a sprite's quad) or one - each with the frame pixels it can touch.
//
// Units are frame pixels, origin at the top-left corner (as in renderer.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/color.h"
#include "engine/renderer.h"

namespace engine {

// A rectangle of whole frame pixels, [x0, x1) x [y0, y1).
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  bool empty() const { return x1 <= x0 || y1 <= y0; }
  long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
  bool overlaps(const PixelBox& o) const {
    return !empty() && !o.empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
  PixelBox united(const PixelBox& o) const;
  PixelBox intersected(const PixelBox& o) const;
  // An enabled scissor of this box intersected with `scissor`.
  ScissorRect clip(const ScissorRect& scissor) const;
  bool operator==(const PixelBox& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
};

class FrameRecord {
 public:
  struct Batch {
    Texture* texture;  // not owned; alive only until the frame has been drawn, never read after
    unsigned version;  // of the texture's pixels when drawn
    bool linearFilter;
    BlendMode blend;
    ScissorRect scissor;
    std::size_t firstVertex;
    int count;
    std::size_t firstItem;
    std::size_t itemCount;
  };
  struct Item {
    std::uint64_t hash;  // of the batch's state and the item's vertices
    PixelBox box;        // the pixels it can touch (a pixel of margin); empty when none
    std::size_t batch;
    std::size_t firstVertex;
    int count;  // 6 or 3 vertices
  };

  // Starts recording a frame of `width` x `height` pixels cleared to `clear`.
  void start(int width, int height, Color4B clear);
  // Forgets the frame: a record that holds none compares as different everywhere.
  void forget() { holdsFrame_ = false; }
  // One batch, `count` vertices (a multiple of 3), copied.
  void add(Texture* texture, const Vertex* vertices, int count, BlendMode blend, const ScissorRect& scissor);

  bool holdsFrame() const { return holdsFrame_; }
  int width() const { return width_; }
  int height() const { return height_; }
  Color4B clearColor() const { return clear_; }
  PixelBox frameBox() const { return {0, 0, width_, height_}; }
  const std::vector<Batch>& batches() const { return batches_; }
  const std::vector<Item>& items() const { return items_; }
  const Vertex* vertices(std::size_t first) const { return vertices_.data() + first; }

  // Whether `mine` (of this record) draws exactly what `theirs` (of `other`) draws.
  bool sameItem(const Item& mine, const FrameRecord& other, const Item& theirs) const;

 private:
  PixelBox boxOf(const Vertex* vertices, int count, const ScissorRect& scissor) const;

  bool holdsFrame_ = false;
  int width_ = 0;
  int height_ = 0;
  Color4B clear_;
  std::vector<Batch> batches_;
  std::vector<Item> items_;
  std::vector<Vertex> vertices_;
};

}  // namespace engine
