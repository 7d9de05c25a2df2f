/*
 * Gathers triangles into one pending batch and passes it to submit() when texture, blend mode or
 * scissor changes, on flush(), or at endFrame(). beginFrame() drops whatever is still pending and
 * empties the scissor stack. Each pushed scissor is stored already intersected with the one
 * beneath it, so the top entry alone gives the clip.
 */
#include "engine/renderer.h"

#include <algorithm>

#include "engine/log.h"

namespace engine {

ScissorRect ScissorRect::intersect(const ScissorRect& o) const {
  if (!enabled) return o;
  if (!o.enabled) return *this;
  int left = std::max(x, o.x);
  int top = std::max(y, o.y);
  int right = std::min(x + w, o.x + o.w);
  int bottom = std::min(y + h, o.y + o.h);
  // Spans x 0..10 and 20..30 give left 20 and right 10, so the width is clamped to 0. The result
  // stays enabled and therefore clips everything.
  return {left, top, std::max(0, right - left), std::max(0, bottom - top), true};
}

Renderer::~Renderer() = default;

void Renderer::pushScissor(const ScissorRect& rect) {
  scissors_.push_back(currentScissor().intersect(rect));
}

void Renderer::popScissor() {
  if (scissors_.empty()) {
    log("Renderer::popScissor: the scissor stack is empty");
    return;
  }
  scissors_.pop_back();
}

ScissorRect Renderer::currentScissor() const {
  return scissors_.empty() ? ScissorRect{} : scissors_.back();
}

void BatchingRenderer::beginFrame(Color4B clear) {
  pending_.clear();
  submissions_ = 0;
  triangles_ = 0;
  clearScissorStack();
  onBeginFrame(clear);
}

void BatchingRenderer::drawTriangles(Texture* texture, const Vertex* vertices, int count,
                                     BlendMode blend, const ScissorRect& scissor) {
  if (count <= 0 || count % 3 != 0 || !vertices) {
    log("Renderer::drawTriangles: %d vertices is not a whole number of triangles; ignored", count);
    return;
  }
  bool sameState = !pending_.empty() && texture == pendingTexture_ && blend == pendingBlend_ &&
                   scissor == pendingScissor_;
  if (!sameState) {
    // The old batch goes out before the pending state is overwritten, because flush() submits with
    // that state.
    flush();
    pendingTexture_ = texture;
    pendingBlend_ = blend;
    pendingScissor_ = scissor;
  }
  pending_.insert(pending_.end(), vertices, vertices + count);
}

void BatchingRenderer::flush() {
  if (pending_.empty()) return;
  int count = static_cast<int>(pending_.size());
  submit(pendingTexture_, pending_.data(), count, pendingBlend_, pendingScissor_);
  ++submissions_;
  triangles_ += count / 3;
  pending_.clear();
}

void BatchingRenderer::endFrame() {
  flush();
  onEndFrame();
}

}  // namespace engine
