// Sprites: N moving, rotating, tinted 32 x 32 pixel sprites from one atlas, drawn through our
// scene graph and renderer, against the same quads drawn straight on SDL (the faster of one
// SDL_RenderGeometry call or one rotated copy per quad), in the same run, on a 640 x 960 frame:
// offscreen GL (llvmpipe without a GPU) and SDL's software renderer.
//
// Google Benchmark times fixed sizes; after them the program searches, for each backend and each
// side, the number of sprites whose median frame stays within 16.7 ms (the sides' frames taking
// turns), and prints the ratio ours / raw. Every frame is waited for (a one-pixel read-back) so the time covers the drawing.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_support.h"
#include "engine/scene.h"
#include "engine/sprite.h"

namespace {

using bench::Backend;

constexpr int kCell = 32;       // pixels
constexpr int kWarmUpFrames = 5;
constexpr int kTimedFrames = 15;

// Where sprite i is at frame f, in design points, and how it is turned: the same for both sides.
struct Pose {
  float x, y, degrees;
};
Pose poseOf(int i, int frame) {
  const float t = static_cast<float>(frame);
  return {std::fmod(i * 37.3f + t * (1 + i % 7) * 0.9f, 320.0f), std::fmod(i * 53.1f + t * (1 + i % 5) * 0.7f, 480.0f),
          std::fmod(i * 13.0f + t * (2 + i % 4), 360.0f)};
}
engine::Color4B tintOf(int i) {
  return {static_cast<std::uint8_t>(255 - (i * 29) % 128), static_cast<std::uint8_t>(255 - (i * 47) % 128),
          static_cast<std::uint8_t>(255 - (i * 71) % 128), 255};
}
engine::Rect cellOf(int i) { return engine::Rect(static_cast<float>((i % 8) * kCell), static_cast<float>((i / 8 % 4) * kCell), kCell, kCell); }

// --- Ours: sprites in a scene, moved by a per-frame update ----------------------------------------

class SpriteField : public engine::Scene {
 public:
  static SpriteField* create(engine::Texture* atlas, int count) {
    auto* field = new SpriteField();
    field->init();
    for (int i = 0; i < count; ++i) {
      engine::Sprite* s = engine::Sprite::createWithTexture(atlas, cellOf(i));
      const engine::Color4B c = tintOf(i);
      s->setColor({c.r, c.g, c.b});
      field->addChild(s);
    }
    field->scheduleUpdate();
    field->autorelease();
    return field;
  }
  void update(float) override {
    const auto& sprites = getChildren();
    for (std::size_t i = 0; i < sprites.size(); ++i) {
      const Pose p = poseOf(static_cast<int>(i), frame_);
      sprites[i]->setPosition(p.x, p.y);
      sprites[i]->setRotation(p.degrees);
    }
    ++frame_;
  }

 private:
  int frame_ = 0;
};

class Ours {
 public:
  explicit Ours(Backend backend) : renderer_(bench::renderer(backend)) {
    bench::setUpDirector(renderer_);
    atlas_ = bench::makeSpriteAtlas();
  }
  ~Ours() { engine::Director::sharedDirector()->reset(); }
  void setCount(int n) {
    engine::Director::sharedDirector()->replaceScene(SpriteField::create(atlas_.get(), n));
    engine::Director::sharedDirector()->mainLoop(0);
  }
  void frame() {
    engine::Director::sharedDirector()->mainLoop(1.0f / 60);
    renderer_->finishDrawing();
  }

 private:
  engine::SdlRenderer* renderer_;
  engine::RefPtr<engine::Texture> atlas_;
};

// --- Raw: the same quads straight on SDL ----------------------------------------------------------

class Raw {
 public:
  enum class Mode { Geometry, Copies };
  Raw(Backend backend, Mode mode) : renderer_(bench::renderer(backend)->sdlRenderer()), mode_(mode) {
    engine::RefPtr<engine::Texture> atlas = bench::makeSpriteAtlas();
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, atlas->pixelsWide(),
                                 atlas->pixelsHigh());
    SDL_UpdateTexture(texture_, nullptr, atlas->pixels().data(), atlas->pixelsWide() * 4);
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    width_ = atlas->pixelsWide();
    height_ = atlas->pixelsHigh();
  }
  ~Raw() { SDL_DestroyTexture(texture_); }
  void setCount(int n) {
    count_ = n;
    frame_ = 0;
    vertices_.resize(static_cast<std::size_t>(n) * 4);
    indices_.resize(static_cast<std::size_t>(n) * 6);
    for (int i = 0; i < n; ++i) {
      const int base = i * 4;
      const int quad[6] = {base, base + 1, base + 2, base + 2, base + 1, base + 3};
      std::memcpy(&indices_[static_cast<std::size_t>(i) * 6], quad, sizeof quad);
    }
  }
  void frame() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (mode_ == Mode::Geometry) drawGeometry();
    else drawCopies();
    ++frame_;
    Uint8 pixel[4];
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
  }

 private:
  void drawGeometry() {
    for (int i = 0; i < count_; ++i) {
      const Pose p = poseOf(i, frame_);
      const float cx = p.x * 2, cy = (480 - p.y) * 2;  // frame pixels, y down
      const float a = p.degrees * static_cast<float>(M_PI) / 180, c = std::cos(a), s = std::sin(a);
      const engine::Color4B t = tintOf(i);
      const SDL_Color colour{t.r, t.g, t.b, t.a};
      const engine::Rect r = cellOf(i);
      const float u0 = r.origin.x / width_, u1 = (r.origin.x + kCell) / width_;
      const float v0 = r.origin.y / height_, v1 = (r.origin.y + kCell) / height_;
      // Turned clockwise on screen (y down): (x, y) -> (x cos - y sin, x sin + y cos).
      auto corner = [&](float x, float y, float u, float v) {
        return SDL_Vertex{{cx + x * c - y * s, cy + x * s + y * c}, colour, {u, v}};
      };
      SDL_Vertex* q = &vertices_[static_cast<std::size_t>(i) * 4];
      q[0] = corner(-kCell / 2.0f, -kCell / 2.0f, u0, v0);
      q[1] = corner(-kCell / 2.0f, kCell / 2.0f, u0, v1);
      q[2] = corner(kCell / 2.0f, -kCell / 2.0f, u1, v0);
      q[3] = corner(kCell / 2.0f, kCell / 2.0f, u1, v1);
    }
    SDL_RenderGeometry(renderer_, texture_, vertices_.data(), count_ * 4, indices_.data(), count_ * 6);
  }
  void drawCopies() {
    for (int i = 0; i < count_; ++i) {
      const Pose p = poseOf(i, frame_);
      const engine::Color4B t = tintOf(i);
      const engine::Rect r = cellOf(i);
      SDL_SetTextureColorMod(texture_, t.r, t.g, t.b);
      const SDL_Rect src{static_cast<int>(r.origin.x), static_cast<int>(r.origin.y), kCell, kCell};
      const SDL_FRect dst{p.x * 2 - kCell / 2.0f, (480 - p.y) * 2 - kCell / 2.0f, kCell, kCell};
      SDL_RenderCopyExF(renderer_, texture_, &src, &dst, p.degrees, nullptr, SDL_FLIP_NONE);
    }
  }

  SDL_Renderer* renderer_;
  Mode mode_;
  SDL_Texture* texture_ = nullptr;
  int width_ = 1, height_ = 1;
  int count_ = 0;
  int frame_ = 0;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

template <class Side>
void timeFrames(benchmark::State& state, Side& side) {
  side.setCount(static_cast<int>(state.range(0)));
  for (int i = 0; i < kWarmUpFrames; ++i) side.frame();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    side.frame();
    state.SetIterationTime(bench::msSince(start) / 1000);
  }
  state.counters["sprites"] = static_cast<double>(state.range(0));
}

void BM_Ours(benchmark::State& state, Backend backend) {
  Ours ours(backend);
  timeFrames(state, ours);
}
void BM_RawGeometry(benchmark::State& state, Backend backend) {
  Raw raw(backend, Raw::Mode::Geometry);
  timeFrames(state, raw);
}
void BM_RawCopies(benchmark::State& state, Backend backend) {
  Raw raw(backend, Raw::Mode::Copies);
  timeFrames(state, raw);
}

BENCHMARK_CAPTURE(BM_Ours, gl, Backend::Gl)->Arg(1000)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawGeometry, gl, Backend::Gl)->Arg(1000)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawCopies, gl, Backend::Gl)->Arg(1000)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Ours, software, Backend::Software)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawGeometry, software, Backend::Software)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawCopies, software, Backend::Software)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The three sides of one backend, searched side by side: at every step each side times its own
// candidate count, their frames taking turns, so that other work on the machine slows all three
// alike instead of whichever side happens to run then.
void reportCapacity(Backend backend) {
  Ours ours(backend);
  Raw geometry(backend, Raw::Mode::Geometry);
  Raw copies(backend, Raw::Mode::Copies);
  bench::CapacitySearch search[3];
  std::vector<double> times[3];
  while (!search[0].done() || !search[1].done() || !search[2].done()) {
    ours.setCount(search[0].candidate());
    geometry.setCount(search[1].candidate());
    copies.setCount(search[2].candidate());
    for (int i = 0; i < kWarmUpFrames; ++i) {
      ours.frame();
      geometry.frame();
      copies.frame();
    }
    for (auto& t : times) t.clear();
    for (int i = 0; i < kTimedFrames; ++i) {
      times[0].push_back(bench::timeMs([&] { ours.frame(); }));
      times[1].push_back(bench::timeMs([&] { geometry.frame(); }));
      times[2].push_back(bench::timeMs([&] { copies.frame(); }));
    }
    for (int side = 0; side < 3; ++side) {
      if (!search[side].done()) search[side].record(bench::percentile(times[side], 50) <= bench::kFrameBudgetMs);
    }
  }
  const int raw = std::max(search[1].capacity(), search[2].capacity());
  std::printf("%-14s %10d %14d %12d %10.2f\n", bench::backendName(backend), search[0].capacity(),
              search[1].capacity(), search[2].capacity(), raw > 0 ? static_cast<double>(search[0].capacity()) / raw : 0.0);
}

void reportCapacities() {
  std::printf("\nSprites within %.1f ms (median of %d frames, 640 x 960):\n", bench::kFrameBudgetMs, kTimedFrames);
  std::printf("%-14s %10s %14s %12s %10s\n", "backend", "ours", "raw geometry", "raw copies", "ours/raw");
  for (Backend backend : {Backend::Gl, Backend::Software}) reportCapacity(backend);
}

}  // namespace

int main(int argc, char** argv) {
  bench::useHeadlessDrivers();
  const bool capacities = !bench::takeFlag(argc, argv, "--no-capacity");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  if (capacities) reportCapacities();
  benchmark::Shutdown();
  return 0;
}
