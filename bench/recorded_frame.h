// A frame's drawing recorded as our engine draws it and replayed straight on SDL: the raw baseline
// of a real screen.
//
// FrameRecorder stands between the Director and an SdlRenderer: it hands every submission of the
// engine's batching on to the SdlRenderer and keeps a copy (texture, blend mode, scissor,
// vertices). RawReplay turns a recorded frame into plain SDL calls outside any timing - its own
// copies of the textures, SDL_Vertex arrays - and then draws it with nothing but those calls:
// what the same picture costs on SDL when nothing decides what to draw. On SDL's software
// renderer an upright quad is one copy (SDL's fast path there; a quarter turn too, which SDL's
// triangles draw wrong) and everything else triangles, as a program written straight on SDL
// would draw it.
#pragma once

#include <SDL.h>

#include <cmath>
#include <map>
#include <vector>

#include "bench_support.h"
#include "engine/ref.h"
#include "engine/renderer.h"
#include "engine/sdl_renderer.h"
#include "engine/sdl_quad_copy.h"
#include "engine/texture.h"

namespace bench {

struct RecordedFrame {
  struct Submission {
    engine::RefPtr<engine::Texture> texture;  // null: vertex colour only
    engine::BlendMode blend;
    engine::ScissorRect scissor;
    std::size_t first;  // in vertices
    int count;
  };
  engine::Color4B clear;
  std::vector<Submission> submissions;
  std::vector<engine::Vertex> vertices;

  int triangles() const { return static_cast<int>(vertices.size() / 3); }
};

class FrameRecorder : public engine::BatchingRenderer {
 public:
  // Where the frames go on to (not owned; null: nowhere).
  void setTarget(engine::SdlRenderer* target) { target_ = target; }
  // The last frame drawn through this recorder.
  const RecordedFrame& frame() const { return frame_; }

 protected:
  void onBeginFrame(engine::Color4B clear) override {
    frame_.clear = clear;
    frame_.submissions.clear();
    frame_.vertices.clear();
    if (target_) target_->beginFrame(clear);
  }
  void submit(engine::Texture* texture, const engine::Vertex* vertices, int count, engine::BlendMode blend,
              const engine::ScissorRect& scissor) override {
    if (target_) target_->drawTriangles(texture, vertices, count, blend, scissor);
    frame_.submissions.push_back({texture, blend, scissor, frame_.vertices.size(), count});
    frame_.vertices.insert(frame_.vertices.end(), vertices, vertices + count);
  }
  void onEndFrame() override {
    if (target_) target_->endFrame();
  }

 private:
  engine::SdlRenderer* target_ = nullptr;
  RecordedFrame frame_;
};

class RawReplay {
 public:
  static constexpr engine::Color4B kWhite{255, 255, 255, 255};

  explicit RawReplay(Backend backend)
      : renderer_(bench::renderer(backend)->sdlRenderer()), software_(backend == Backend::Software) {}
  ~RawReplay() {
    for (auto& entry : textures_)
      if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
  }
  RawReplay(const RawReplay&) = delete;
  RawReplay& operator=(const RawReplay&) = delete;

  // Makes `frame` the one frame() draws: textures uploaded (again where their pixels changed),
  // vertices converted, quads told from triangles.
  void prepare(const RecordedFrame& frame) {
    frame_.clear = frame.clear;
    frame_.draws.clear();
    for (const RecordedFrame::Submission& s : frame.submissions) {
      // SDL takes an empty clip rectangle as none: a subtree clipped to nothing draws nothing.
      if (s.scissor.enabled && (s.scissor.w <= 0 || s.scissor.h <= 0)) continue;
      Draw draw;
      draw.texture = upload(s.texture.get());
      if (s.texture && !draw.texture) continue;
      if (draw.texture) draw.state = &states_[draw.texture];
      draw.blend = sdlBlendOf(s.blend);
      draw.scissor = s.scissor;
      const engine::Vertex* v = frame.vertices.data() + s.first;
      if (software_ && draw.texture) {
        splitIntoCopies(*s.texture, v, s.count, draw);
      } else {
        appendTriangles(v, s.count, draw);
      }
      frame_.draws.push_back(std::move(draw));
    }
  }

  // The prepared frame: clear, every draw, and a one-pixel read that waits for the drawing to
  // finish.
  void frame() {
    const Frame& f = frame_;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, f.clear.r, f.clear.g, f.clear.b, f.clear.a);
    SDL_RenderClear(renderer_);
    engine::ScissorRect clip;
    for (const Draw& d : f.draws) {
      if (d.scissor != clip) {
        clip = d.scissor;
        const SDL_Rect rect{clip.x, clip.y, clip.w, clip.h};
        SDL_RenderSetClipRect(renderer_, clip.enabled ? &rect : nullptr);
      }
      applyBlend(d);
      for (const Piece& piece : d.pieces) {
        if (piece.copy) {
          drawCopy(d, d.copies[piece.index]);
        } else {
          const Run& run = d.runs[piece.index];
          if (d.state) modulate(d, kWhite);  // triangles carry their own colours
          SDL_RenderGeometry(renderer_, d.texture, d.vertices.data() + run.first, run.count, nullptr, 0);
        }
      }
    }
    Uint8 pixel[4];
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
  }

 private:
  struct Run {
    int first, count;  // in Draw::vertices
  };
  struct Piece {
    bool copy;
    std::size_t index;  // in Draw::copies or Draw::runs
  };
  // What was last set on one of the textures, so that it is set again only when it changes.
  struct TextureState {
    SDL_BlendMode blend = SDL_BLENDMODE_INVALID;
    engine::Color4B modulation{0, 0, 0, 0};  // not yet set
  };
  struct Draw {
    SDL_Texture* texture = nullptr;
    TextureState* state = nullptr;  // of the texture, in states_
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    engine::ScissorRect scissor;
    std::vector<SDL_Vertex> vertices;
    std::vector<Run> runs;
    std::vector<engine::QuadCopy> copies;
    std::vector<Piece> pieces;  // runs and copies in drawing order
  };
  struct Frame {
    engine::Color4B clear;
    std::vector<Draw> draws;
  };
  struct Uploaded {
    engine::RefPtr<engine::Texture> source;
    SDL_Texture* texture = nullptr;
    unsigned version = 0;
  };


  static SDL_BlendMode sdlBlendOf(engine::BlendMode blend) {
    switch (blend) {
      case engine::BlendMode::Alpha: return SDL_BLENDMODE_BLEND;
      case engine::BlendMode::Additive: return SDL_BLENDMODE_ADD;
      case engine::BlendMode::Premultiplied:
        return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                          SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                          SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
      case engine::BlendMode::None: return SDL_BLENDMODE_NONE;
    }
    return SDL_BLENDMODE_BLEND;
  }

  // The SDL copy of `t`, made or updated now. The textures are held for the replay's life, so
  // that no other texture can come to the same address.
  SDL_Texture* upload(engine::Texture* t) {
    if (!t) return nullptr;
    Uploaded& u = textures_[t];
    if (!u.source) {
      u.source = t;
      u.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t->pixelsWide(),
                                    t->pixelsHigh());
      if (u.texture) SDL_SetTextureScaleMode(u.texture, t->linearFilter() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    if (u.texture && u.version != t->version()) {
      SDL_UpdateTexture(u.texture, nullptr, t->pixels().data(), t->pixelsWide() * 4);
      u.version = t->version();
    }
    return u.texture;
  }

  // The blend mode of the draw, set only when it changes (the software renderer has no custom
  // modes: straight alpha is the nearest).
  void applyBlend(const Draw& d) {
    if (!d.texture) {
      SDL_SetRenderDrawBlendMode(renderer_, d.blend);
      return;
    }
    if (d.state->blend == d.blend) return;
    if (SDL_SetTextureBlendMode(d.texture, d.blend) != 0) SDL_SetTextureBlendMode(d.texture, SDL_BLENDMODE_BLEND);
    d.state->blend = d.blend;
  }

  void modulate(const Draw& d, engine::Color4B colour) {
    if (d.state->modulation == colour) return;
    SDL_SetTextureColorMod(d.texture, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(d.texture, colour.a);
    d.state->modulation = colour;
  }

  void drawCopy(const Draw& d, const engine::QuadCopy& q) {
    modulate(d, q.color);
    const SDL_Rect src{q.srcX, q.srcY, q.srcW, q.srcH};
    const SDL_FRect dst{q.dstX, q.dstY, q.dstW, q.dstH};
    if (std::fabs(q.angleDegreesClockwise) < 0.01f) {
      SDL_RenderCopyF(renderer_, d.texture, &src, &dst);
    } else {
      SDL_RenderCopyExF(renderer_, d.texture, &src, &dst, q.angleDegreesClockwise, nullptr, SDL_FLIP_NONE);
    }
  }

  static void appendTriangles(const engine::Vertex* v, int count, Draw& draw) {
    const int first = static_cast<int>(draw.vertices.size());
    for (int i = 0; i < count; ++i) {
      const engine::Color4B& c = v[i].color;
      draw.vertices.push_back({{v[i].x, v[i].y}, {c.r, c.g, c.b, c.a}, {v[i].u, v[i].v}});
    }
    draw.runs.push_back({first, count});
    draw.pieces.push_back({false, draw.runs.size() - 1});
  }

  // Upright (or quarter-turned) unmirrored quads become copies; runs of anything else triangles.
  static void splitIntoCopies(const engine::Texture& texture, const engine::Vertex* v, int count, Draw& draw) {
    int runStart = 0, i = 0;
    engine::QuadCopy quad;
    while (i < count) {
      if (i + 6 <= count && engine::recogniseQuadCopy(v + i, texture.pixelsWide(), texture.pixelsHigh(), &quad) &&
          copiesWell(quad)) {
        if (i > runStart) appendTriangles(v + runStart, i - runStart, draw);
        draw.copies.push_back(quad);
        draw.pieces.push_back({true, draw.copies.size() - 1});
        i += 6;
        runStart = i;
      } else {
        i += 3;
      }
    }
    if (count > runStart) appendTriangles(v + runStart, count - runStart, draw);
  }

  static bool copiesWell(const engine::QuadCopy& q) {
    if (q.flipHorizontal || q.flipVertical) return false;
    const float angle = std::fabs(std::fmod(q.angleDegreesClockwise, 180.0f));
    return angle < 0.01f || std::fabs(angle - 90) < 0.01f;
  }

  SDL_Renderer* renderer_;
  bool software_;
  Frame frame_;
  std::map<engine::Texture*, Uploaded> textures_;
  std::map<SDL_Texture*, TextureState> states_;  // nodes stay put: Draw::state points into it
};

}  // namespace bench
