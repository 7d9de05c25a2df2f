// A backend that draws nothing and counts what it would have submitted: for tests, benchmarks and
// headless runs without pixels.
#pragma once

#include "engine/renderer.h"

namespace engine {

class NullRenderer : public BatchingRenderer {
 public:
  int frameCount() const { return frames_; }
  Color4B lastClearColor() const { return clear_; }
  // Totals over every frame since construction.
  long totalSubmissions() const { return totalSubmissions_; }
  long totalTriangles() const { return totalTriangles_; }

 protected:
  void onBeginFrame(Color4B clear) override { clear_ = clear; }
  void submit(Texture*, const Vertex*, int count, BlendMode, const ScissorRect&) override {
    ++totalSubmissions_;
    totalTriangles_ += count / 3;
  }
  void onEndFrame() override { ++frames_; }

 private:
  Color4B clear_;
  int frames_ = 0;
  long totalSubmissions_ = 0;
  long totalTriangles_ = 0;
};

}  // namespace engine
