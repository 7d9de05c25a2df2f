// The drawing boundary: nodes hand textured, coloured triangles to a Renderer; backends turn them
// into pixels (SDL) or only count them (NullRenderer).
//
// Units: every Vertex position and every ScissorRect is in FRAME PIXELS of the window, origin at
// the TOP-LEFT corner, y growing DOWNWARDS (as SDL reports mouse positions and draws geometry).
// Node::visit starts from Director::designToFrameTransform(), so the world transform a node's
// draw() receives already maps its node space onto these pixels, y flip included.
// Texture coordinates u, v run 0..1 across the texture, v = 0 at the top row of the image.
#pragma once

#include <vector>

#include "engine/color.h"

namespace engine {

// Owned by the texture cache of the drawing code; the renderer only passes it to the backend.
class Texture;

struct Vertex {
  float x = 0, y = 0;  // frame pixels
  float u = 0, v = 0;  // texture coordinates 0..1
  Color4B color;
};

enum class BlendMode { Alpha, Additive, Premultiplied, None };

// Pixels outside the rectangle are left untouched while `enabled` is set.
struct ScissorRect {
  int x = 0, y = 0, w = 0, h = 0;  // frame pixels, top-left origin
  bool enabled = false;

  bool operator==(const ScissorRect& o) const {
    if (enabled != o.enabled) return false;
    return !enabled || (x == o.x && y == o.y && w == o.w && h == o.h);
  }
  bool operator!=(const ScissorRect& o) const { return !(*this == o); }
  // The overlap of two enabled rectangles (empty when they do not overlap); a disabled side
  // leaves the other unchanged.
  ScissorRect intersect(const ScissorRect& o) const;
};

class Renderer {
 public:
  virtual ~Renderer();

  // Starts a frame by clearing to `clear`; counters restart and the scissor stack empties.
  virtual void beginFrame(Color4B clear) = 0;
  // `count` vertices, a multiple of 3, copied before returning. `texture` may be null (untextured,
  // vertex colour only). A count that is not a positive multiple of 3 is logged and ignored.
  virtual void drawTriangles(Texture* texture, const Vertex* vertices, int count, BlendMode blend,
                             const ScissorRect& scissor) = 0;
  // Same, clipped to the top of the scissor stack.
  void drawTriangles(Texture* texture, const Vertex* vertices, int count, BlendMode blend) {
    drawTriangles(texture, vertices, count, blend, currentScissor());
  }
  // Ends the frame: everything drawn is submitted and shown.
  virtual void endFrame() = 0;
  // Backend submissions since beginFrame (after endFrame: those of the finished frame).
  virtual int submissionCount() const = 0;

  // Scissor stack for clipping subtrees: push intersects with the current top, pop restores it.
  // A pop on an empty stack is logged and ignored.
  void pushScissor(const ScissorRect& rect);
  void popScissor();
  // The top of the stack, or a disabled rectangle when the stack is empty.
  ScissorRect currentScissor() const;

 protected:
  void clearScissorStack() { scissors_.clear(); }

 private:
  std::vector<ScissorRect> scissors_;
};

// Merges consecutive draws that share texture, blend mode and scissor into one submission to the
// backend. Backends implement the three hooks.
class BatchingRenderer : public Renderer {
 public:
  void beginFrame(Color4B clear) override;
  void drawTriangles(Texture* texture, const Vertex* vertices, int count, BlendMode blend,
                     const ScissorRect& scissor) override;
  using Renderer::drawTriangles;
  void endFrame() override;
  int submissionCount() const override { return submissions_; }
  int triangleCount() const { return triangles_; }
  // Submits the pending batch now (for example before reading pixels back).
  void flush();

 protected:
  virtual void onBeginFrame(Color4B clear) = 0;
  // One merged batch: `count` vertices, a multiple of 3, valid only during the call.
  virtual void submit(Texture* texture, const Vertex* vertices, int count, BlendMode blend,
                      const ScissorRect& scissor) = 0;
  virtual void onEndFrame() = 0;

 private:
  Texture* pendingTexture_ = nullptr;
  BlendMode pendingBlend_ = BlendMode::Alpha;
  ScissorRect pendingScissor_;
  std::vector<Vertex> pending_;
  int submissions_ = 0;
  int triangles_ = 0;
};

}  // namespace engine

#include "engine/null_renderer.h"
