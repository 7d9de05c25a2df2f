// The busiest screen: 200 sprites, 200 bitmap-font letters and 500 additive particles, drawn
// through our engine and, as the baseline, the same drawing straight on SDL (three geometry
// calls), in the same run, on a 640 x 960 frame: offscreen GL and SDL's software renderer.
// Reports p50 and p99 frame times of both (their frames taking turns) and the ratio of the p99s.
//
// Then the same for the game's real screens (game_screens.h), each in a process of its own and
// reached as the README's pictures are, at its busiest moment: the game's frames through our
// engine against each frame's own submissions replayed straight on SDL (recorded_frame.h).
// --no-screens leaves them out; --pictures DIR writes each screen's first measured frame, ours
// and replayed, as PNG, to see that both draw the same picture.
//
// It also counts, under callgrind, the instructions per frame of our update alone (scheduler,
// actions, particles; then with the scene walk into the null renderer added), which repeats
// exactly where wall clocks do not. The program runs itself under valgrind for that; without
// valgrind that part is skipped.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "bench_support.h"
#include "game_screens.h"
#include "recorded_frame.h"
#include "engine/action_composite.h"
#include "engine/action_transform.h"
#include "engine/bmfont_configuration.h"
#include "engine/file_utils.h"
#include "engine/label_bmfont.h"
#include "engine/null_renderer.h"
#include "engine/particle_system.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/sprite_batch_node.h"
#include "engine/texture_cache.h"

namespace {

using bench::Backend;

constexpr int kSprites = 200;
constexpr int kLetters = 200;
constexpr int kParticles = 500;
constexpr int kLabels = 5;
constexpr const char* kFont = "Showcard.fnt";
constexpr const char* kParticleTexture = "star.png";
constexpr int kWarmUpFrames = 120;  // the particles reach their steady count in one life (1 s)
constexpr int kTimedFrames = 600;
constexpr float kDt = 1.0f / 60;

// 40 letters, no spaces: each is one sprite.
const char* const kLine = "SCORE1234567890LEVEL42UFOSHIELDLASERBONUS";

engine::ParticleDescription particleDescription() {
  engine::ParticleDescription d;
  d.maxParticles = kParticles;
  d.emissionRate = kParticles;  // one second of life: about kParticles alive
  d.duration = -1;
  d.life = {1.0f, 0};
  d.positionVariance = {140, 200};
  d.angle = {90, 180};
  d.speed = {40, 20};
  d.gravity = {0, -20};
  d.startSize = {24, 8};
  d.endSize = {8, 4};
  d.startColor = {1, 0.8f, 0.3f, 1};
  d.endColor = {1, 0.2f, 0.1f, 0};
  d.blend = engine::ParticleDescription::Blend::Additive;
  d.texture = kParticleTexture;
  return d;
}

// --- Ours ---------------------------------------------------------------------------------------

engine::Scene* makeBusiestScene(engine::Texture* atlas) {
  engine::Scene* scene = engine::Scene::create();
  engine::SpriteBatchNode* batch = engine::SpriteBatchNode::createWithTexture(atlas, kSprites);
  scene->addChild(batch);
  for (int i = 0; i < kSprites; ++i) {
    engine::Sprite* s = engine::Sprite::createWithTexture(atlas, engine::Rect((i % 8) * 32.0f, (i / 8 % 4) * 32.0f, 32, 32));
    s->setPosition(20 + (i % 14) * 21.0f, 40 + (i / 14) * 28.0f);
    s->setColor({static_cast<std::uint8_t>(255 - i % 100), 200, static_cast<std::uint8_t>(155 + i % 100)});
    s->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f + i % 5, 360)));
    s->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(0.5f, {0, 8}), engine::MoveBy::create(0.5f, {0, -8}), nullptr)));
    batch->addChild(s);
  }
  for (int i = 0; i < kLabels; ++i) {
    engine::LabelBMFont* label = engine::LabelBMFont::create(kLine, kFont);
    if (!label) continue;
    label->setScale(0.35f);
    label->setPosition(160, 460 - i * 22.0f);
    scene->addChild(label);
  }
  engine::ParticleSystem* particles = engine::ParticleSystem::createWithDescription(particleDescription(), "busiest");
  particles->setPosition(160, 240);
  scene->addChild(particles);
  return scene;
}

class Ours {
 public:
  explicit Ours(engine::Renderer* renderer) : renderer_(renderer) {
    bench::setUpDirector(renderer);
    atlas_ = bench::makeSpriteAtlas();
    engine::Director::sharedDirector()->runWithScene(makeBusiestScene(atlas_.get()));
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
  }
  ~Ours() { engine::Director::sharedDirector()->reset(); }
  void frame() {
    engine::Director::sharedDirector()->mainLoop(kDt);
    if (auto* sdl = dynamic_cast<engine::SdlRenderer*>(renderer_)) sdl->finishDrawing();
  }

 private:
  engine::Renderer* renderer_;  // not owned
  engine::RefPtr<engine::Texture> atlas_;
};

// --- Raw ----------------------------------------------------------------------------------------

SDL_Texture* upload(SDL_Renderer* r, const engine::Texture& t, SDL_BlendMode blend) {
  SDL_Texture* sdl = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t.pixelsWide(), t.pixelsHigh());
  SDL_UpdateTexture(sdl, nullptr, t.pixels().data(), t.pixelsWide() * 4);
  SDL_SetTextureBlendMode(sdl, blend);
  SDL_SetTextureScaleMode(sdl, SDL_ScaleModeLinear);
  return sdl;
}

class Raw {
 public:
  // On the software renderer upright quads (letters, particles) are faster as copies, turned ones
  // (the sprites) as triangles: each is drawn in its faster form there.
  explicit Raw(Backend backend)
      : renderer_(bench::renderer(backend)->sdlRenderer()), copyUpright_(backend == Backend::Software) {
    engine::RefPtr<engine::Texture> atlas = bench::makeSpriteAtlas();
    atlas_ = upload(renderer_, *atlas, SDL_BLENDMODE_BLEND);
    engine::BMFontConfiguration* font = engine::BMFontConfiguration::cachedConfiguration(kFont);
    engine::Texture* fontPicture = engine::TextureCache::sharedTextureCache()->addImage("Showcard.png");
    engine::Texture* star = engine::TextureCache::sharedTextureCache()->addImage(kParticleTexture);
    font_ = upload(renderer_, *fontPicture, SDL_BLENDMODE_BLEND);
    star_ = upload(renderer_, *star, SDL_BLENDMODE_ADD);
    fontWidth_ = fontPicture->pixelsWide(), fontHeight_ = fontPicture->pixelsHigh();
    starWidth_ = star->pixelsWide(), starHeight_ = star->pixelsHigh();
    layOutLetters(*font, fontPicture->pixelsWide(), fontPicture->pixelsHigh());
    particles_.resize(kParticles);
    for (int i = 0; i < kParticles; ++i) respawn(particles_[i], static_cast<float>(i) / kParticles);
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
  }
  ~Raw() {
    SDL_DestroyTexture(atlas_);
    SDL_DestroyTexture(font_);
    SDL_DestroyTexture(star_);
  }
  void frame() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    drawSprites();
    if (copyUpright_) copyQuads(font_, letters_, fontWidth_, fontHeight_);
    else SDL_RenderGeometry(renderer_, font_, letters_.data(), static_cast<int>(letters_.size()), nullptr, 0);
    drawParticles();
    ++frame_;
    Uint8 pixel[4];
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
  }

 private:
  struct Particle {
    float x, y, vx, vy, age, life, size0, size1;
  };

  static void quad(std::vector<SDL_Vertex>& out, float cx, float cy, float half, float degrees, SDL_Color colour,
                   float u0, float v0, float u1, float v1) {
    const float a = degrees * static_cast<float>(M_PI) / 180, c = std::cos(a) * half, s = std::sin(a) * half;
    const SDL_Vertex tl{{cx - c + s, cy - s - c}, colour, {u0, v0}}, tr{{cx + c + s, cy + s - c}, colour, {u1, v0}};
    const SDL_Vertex bl{{cx - c - s, cy - s + c}, colour, {u0, v1}}, br{{cx + c - s, cy + s + c}, colour, {u1, v1}};
    out.insert(out.end(), {tl, bl, tr, tr, bl, br});
  }

  void layOutLetters(const engine::BMFontConfiguration& font, int tw, int th) {
    for (int row = 0; row < kLabels; ++row) {
      float pen = 0;
      for (const char* c = kLine; *c; ++c) {
        const engine::BMFontGlyph* g = font.glyph(static_cast<unsigned char>(*c));
        if (!g) continue;
        const float scale = 0.35f;  // as the labels of our side, on the 2x frame
        const float x = 40 + (pen + g->xOffset) * scale, y = 40 + row * 44.0f + g->yOffset * scale;
        const float w = g->rect.size.width * scale, h = g->rect.size.height * scale;
        const float u0 = g->rect.origin.x / tw, v0 = g->rect.origin.y / th;
        const float u1 = (g->rect.origin.x + g->rect.size.width) / tw, v1 = (g->rect.origin.y + g->rect.size.height) / th;
        const SDL_Color white{255, 255, 255, 255};
        const SDL_Vertex tl{{x, y}, white, {u0, v0}}, tr{{x + w, y}, white, {u1, v0}};
        const SDL_Vertex bl{{x, y + h}, white, {u0, v1}}, br{{x + w, y + h}, white, {u1, v1}};
        letters_.insert(letters_.end(), {tl, bl, tr, tr, bl, br});
        pen += g->xAdvance;
      }
    }
  }

  void drawSprites() {
    sprites_.clear();
    for (int i = 0; i < kSprites; ++i) {
      const float t = frame_ * kDt;
      const float bob = 8 * (std::fmod(t, 1.0f) < 0.5f ? std::fmod(t, 1.0f) * 2 : 2 - std::fmod(t, 1.0f) * 2);
      const float x = (20 + (i % 14) * 21.0f) * 2, y = (480 - 40 - (i / 14) * 28.0f - bob) * 2;
      const SDL_Color colour{static_cast<Uint8>(255 - i % 100), 200, static_cast<Uint8>(155 + i % 100), 255};
      const float u0 = (i % 8) * 32.0f / 256, v0 = (i / 8 % 4) * 32.0f / 128;
      quad(sprites_, x, y, 16, std::fmod(t * 360 / (1.0f + i % 5), 360.0f), colour, u0, v0, u0 + 0.125f, v0 + 0.25f);
    }
    SDL_RenderGeometry(renderer_, atlas_, sprites_.data(), static_cast<int>(sprites_.size()), nullptr, 0);
  }

  void respawn(Particle& p, float age) {
    std::uniform_real_distribution<float> unit(-1, 1);
    const float a = (90 + 180 * unit(random_)) * static_cast<float>(M_PI) / 180, speed = 40 + 20 * unit(random_);
    p = {320 + 280 * unit(random_), 480 + 400 * unit(random_), std::cos(a) * speed * 2, -std::sin(a) * speed * 2, age,
         1.0f, (24 + 8 * unit(random_)) * 2, (8 + 4 * unit(random_)) * 2};
  }

  void drawParticles() {
    glow_.clear();
    for (Particle& p : particles_) {
      p.age += kDt;
      if (p.age >= p.life) respawn(p, 0);
      p.vy += 40 * kDt;  // gravity, y down, frame pixels
      p.x += p.vx * kDt;
      p.y += p.vy * kDt;
      const float f = p.age / p.life;
      const SDL_Color colour{255, static_cast<Uint8>(204 - 153 * f), static_cast<Uint8>(77 - 51 * f),
                             static_cast<Uint8>(255 * (1 - f))};
      quad(glow_, p.x, p.y, (p.size0 + (p.size1 - p.size0) * f) / 2, 0, colour, 0, 0, 1, 1);
    }
    if (copyUpright_) copyQuads(star_, glow_, starWidth_, starHeight_);
    else SDL_RenderGeometry(renderer_, star_, glow_.data(), static_cast<int>(glow_.size()), nullptr, 0);
  }

  // Upright quads of six vertices (top-left, bottom-left, top-right, ...) as one copy each.
  void copyQuads(SDL_Texture* texture, const std::vector<SDL_Vertex>& quads, int tw, int th) {
    for (std::size_t i = 0; i + 5 < quads.size(); i += 6) {
      const SDL_Vertex& tl = quads[i];
      const SDL_Vertex& br = quads[i + 5];
      SDL_SetTextureColorMod(texture, tl.color.r, tl.color.g, tl.color.b);
      SDL_SetTextureAlphaMod(texture, tl.color.a);
      const SDL_Rect src{static_cast<int>(tl.tex_coord.x * tw), static_cast<int>(tl.tex_coord.y * th),
                         static_cast<int>((br.tex_coord.x - tl.tex_coord.x) * tw),
                         static_cast<int>((br.tex_coord.y - tl.tex_coord.y) * th)};
      const SDL_FRect dst{tl.position.x, tl.position.y, br.position.x - tl.position.x, br.position.y - tl.position.y};
      SDL_RenderCopyF(renderer_, texture, &src, &dst);
    }
  }

  SDL_Renderer* renderer_;
  bool copyUpright_;
  int fontWidth_ = 1, fontHeight_ = 1, starWidth_ = 1, starHeight_ = 1;
  SDL_Texture* atlas_ = nullptr;
  SDL_Texture* font_ = nullptr;
  SDL_Texture* star_ = nullptr;
  std::vector<SDL_Vertex> letters_, sprites_, glow_;
  std::vector<Particle> particles_;
  std::mt19937 random_{7};
  int frame_ = 0;
};

void setSearchPaths() { engine::FileUtils::sharedFileUtils()->setSearchPaths({LUMIGRID_RESOURCES_DIR}); }

template <class Side>
void timeFrames(benchmark::State& state, Side& side) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    side.frame();
    state.SetIterationTime(bench::msSince(start) / 1000);
  }
}

void BM_Ours(benchmark::State& state, Backend backend) {
  setSearchPaths();
  Ours ours(bench::renderer(backend));
  timeFrames(state, ours);
}
void BM_Raw(benchmark::State& state, Backend backend) {
  setSearchPaths();
  Raw raw(backend);
  timeFrames(state, raw);
}
BENCHMARK_CAPTURE(BM_Ours, gl, Backend::Gl)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Raw, gl, Backend::Gl)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Ours, software, Backend::Software)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Raw, software, Backend::Software)->UseManualTime()->Unit(benchmark::kMillisecond);

void reportPercentiles() {
  setSearchPaths();
  std::printf("\nBusiest screen (%d sprites, %d letters, %d additive particles), %d frames, ms:\n", kSprites, kLetters,
              kParticles, kTimedFrames);
  std::printf("%-14s %9s %9s %9s %9s %12s\n", "backend", "ours p50", "ours p99", "raw p50", "raw p99", "p99 ratio");
  for (Backend backend : {Backend::Gl, Backend::Software}) {
    // The two sides' frames take turns, so that other work on the machine slows both alike.
    Ours oursSide(bench::renderer(backend));
    Raw rawSide(backend);
    std::vector<double> ours, raw;
    for (int i = 0; i < kTimedFrames; ++i) {
      ours.push_back(bench::timeMs([&] { oursSide.frame(); }));
      raw.push_back(bench::timeMs([&] { rawSide.frame(); }));
    }
    const double ours99 = bench::percentile(ours, 99), raw99 = bench::percentile(raw, 99);
    std::printf("%-14s %9.2f %9.2f %9.2f %9.2f %12.2f\n", bench::backendName(backend), bench::percentile(ours, 50),
                ours99, bench::percentile(raw, 50), raw99, raw99 > 0 ? ours99 / raw99 : 0.0);
  }
}

// --- The game's real screens --------------------------------------------------------------------

constexpr int kScreenFrames = 240;       // measured frames of each screen on each backend
constexpr int kScreenWarmUpFrames = 30;  // drawn before the screen's moment: every texture uploaded

// A copy of the screen's prepared data folder in `dir`, or nothing there for a fresh one.
void prepareDataFolder(const bench::GameScreen& screen, const std::string& dir) {
  if (screen.dataDir.empty()) return;
  std::error_code ignored;
  std::filesystem::copy(screen.dataDir, dir, std::filesystem::copy_options::recursive, ignored);
}

std::string pictureName(const std::string& folder, const bench::GameScreen& screen, Backend backend) {
  std::string name;  // "leaderboard, top ten" -> "leaderboard-top-ten"
  for (char c : screen.name) {
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    else if (!name.empty() && name.back() != '-') name += '-';
  }
  return folder + "/" + name + (backend == Backend::Gl ? "-gl" : "-software");
}

// What a screen's process is told: which screen, the autoplayed game's moments and folders.
struct ScreenJob {
  int index = 0;
  bench::AutoplayMoments moments;
  std::string gameDir, friendsDir, scratch, pictures;

  std::vector<std::string> words() const {
    return {std::to_string(index), std::to_string(moments.tutorialStar), std::to_string(moments.levelOver),
            std::to_string(moments.gameOver), std::to_string(moments.shop), gameDir, friendsDir, scratch,
            pictures.empty() ? "-" : pictures};
  }
  static constexpr int kWords = 9;
  static ScreenJob from(char** w) {
    ScreenJob job;
    job.index = std::atoi(w[0]);
    job.moments = {std::atoll(w[1]), std::atoll(w[2]), std::atoll(w[3]), std::atoll(w[4])};
    job.gameDir = w[5], job.friendsDir = w[6], job.scratch = w[7];
    if (std::strcmp(w[8], "-") != 0) job.pictures = w[8];
    return job;
  }
};

// In a screen's own process: reaches the screen, then measures its frames on both backends, a
// frame on one and the next on the other (so both see the same stretch of the game). Each frame
// goes through our engine into a FrameRecorder in front of the backend's SdlRenderer, and then
// the recording of that very frame is replayed straight on SDL: the two take turns, so that the
// machine's other work slows both alike. Prints the screen's two lines of the table.
int measureScreen(const ScreenJob& job) {
  bench::QuietLog log;
  bench::fetchNoPictures();
  const std::vector<bench::GameScreen> screens = bench::gameScreens(job.moments, job.gameDir, job.friendsDir);
  if (job.index < 0 || job.index >= static_cast<int>(screens.size())) return 2;
  const bench::GameScreen& screen = screens[static_cast<std::size_t>(job.index)];
  const std::string dataDir = job.scratch + "/screen-" + std::to_string(job.index);
  prepareDataFolder(screen, dataDir);
  bench::HostedRun run(screen, dataDir);
  if (!run.runTo(screen.frame - kScreenWarmUpFrames)) {
    std::printf("%-22s not reached: %s\n", screen.name.c_str(), run.error().c_str());
    log.printLast();
    return 1;
  }
  constexpr Backend kBackends[2] = {Backend::Gl, Backend::Software};
  bench::FrameRecorder recorder;
  engine::Director::sharedDirector()->setRenderer(&recorder);
  while (run.frameIndex() < screen.frame) {
    recorder.setTarget(bench::renderer(kBackends[run.frameIndex() % 2]));
    if (!run.runTo(run.frameIndex() + 1)) break;
  }
  bench::RawReplay raws[2] = {bench::RawReplay(Backend::Gl), bench::RawReplay(Backend::Software)};
  for (bench::RawReplay& raw : raws) {
    raw.prepare(recorder.frame());
    raw.frame();
  }
  std::vector<double> ours[2], raw[2];
  long batches[2] = {0, 0}, triangles[2] = {0, 0};
  for (int i = 0; i < 2 * kScreenFrames; ++i) {
    const int b = i % 2;
    engine::SdlRenderer* sdl = bench::renderer(kBackends[b]);
    recorder.setTarget(sdl);
    ours[b].push_back(bench::timeMs([&] {
      run.frame(screen.keepPlaying);
      sdl->finishDrawing();
    }));
    const bool picture = i < 2 && !job.pictures.empty();
    if (picture) sdl->savePng(pictureName(job.pictures, screen, kBackends[b]) + "-ours.png");
    raws[b].prepare(recorder.frame());
    raw[b].push_back(bench::timeMs([&] { raws[b].frame(); }));
    if (picture) sdl->savePng(pictureName(job.pictures, screen, kBackends[b]) + "-raw.png");
    batches[b] += static_cast<long>(recorder.frame().submissions.size());
    triangles[b] += recorder.frame().triangles();
  }
  for (int b = 0; b < 2; ++b) {
    const double ours99 = bench::percentile(ours[b], 99), raw99 = bench::percentile(raw[b], 99);
    std::printf("%-22s %-14s %9.2f %9.2f %9.2f %9.2f %10.2f %8ld %9ld\n", screen.name.c_str(),
                bench::backendName(kBackends[b]), bench::percentile(ours[b], 50), ours99,
                bench::percentile(raw[b], 50), raw99, raw99 > 0 ? ours99 / raw99 : 0.0, batches[b] / kScreenFrames,
                triangles[b] / kScreenFrames);
  }
  std::fflush(stdout);
  return 0;
}

// Runs `self --measure-screen WORDS...` and waits for it; true when it measured the screen.
bool runScreenProcess(const char* self, const ScreenJob& job) {
  std::fflush(stdout);
  const std::vector<std::string> words = job.words();
  const pid_t child = fork();
  if (child == 0) {
    std::vector<char*> argv = {const_cast<char*>(self), const_cast<char*>("--measure-screen")};
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    execv("/proc/self/exe", argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void reportGameScreens(const char* self, const std::string& pictures) {
  const auto start = std::chrono::steady_clock::now();
  bench::ScratchFolder scratch;
  ScreenJob job;
  job.scratch = scratch.path();
  job.pictures = pictures;
  job.gameDir = scratch.fresh("game");
  job.moments = bench::playAutoplayedGame(LUMIGRID_HOST_PROGRAM, job.gameDir);
  if (!job.moments.complete()) {
    std::printf("\nThe game's screens: the autoplayed game (%s) did not reach the tutorial's star, a level end, a "
                "game over and the shop; not measured\n",
                LUMIGRID_HOST_PROGRAM);
    return;
  }
  job.friendsDir = scratch.fresh("friends");
  const bool friendPictures =
      bench::makeFriendPictures(job.friendsDir, LUMIGRID_SOURCE_DIR "/docs/examples/social-circle.json");
  std::printf("\nThe game's screens at the README's moments, %d frames each on each backend, ms. Ours: the game's\n"
              "frame through our engine (update, scene walk, drawing); raw: that frame's submissions replayed\n"
              "straight on SDL. Batches and triangles: per frame.\n",
              kScreenFrames);
  if (!friendPictures) std::printf("(no python3 with pycairo and Pillow: the friends' view without their pictures)\n");
  std::printf("%-22s %-14s %9s %9s %9s %9s %10s %8s %9s\n", "screen", "backend", "ours p50", "ours p99", "raw p50",
              "raw p99", "p99 ratio", "batches", "triangles");
  const std::size_t count = bench::gameScreens(job.moments, job.gameDir, job.friendsDir).size();
  for (std::size_t i = 0; i < count; ++i) {
    job.index = static_cast<int>(i);
    if (!runScreenProcess(self, job)) std::printf("(screen %zu was not measured)\n", i + 1);
  }
  std::printf("(the screens took %.0f s)\n", bench::msSince(start) / 1000);
}

// --- Instructions per frame under callgrind --------------------------------------------------------

// The frames callgrind counts (--toggle-collect names this function).
extern "C" __attribute__((noinline)) void lumigridMeasuredFrames(int frames) {
  for (int i = 0; i < frames; ++i) engine::Director::sharedDirector()->mainLoop(kDt);
}

// In the child run under valgrind: the busiest scene with no renderer (update only) or the null
// renderer (update and scene walk).
int runMeasured(int frames, bool walk) {
  setSearchPaths();
  engine::NullRenderer null;
  Ours ours(walk ? static_cast<engine::Renderer*>(&null) : nullptr);
  lumigridMeasuredFrames(frames);
  return 0;
}

// Runs this program under callgrind; returns instructions per frame, or a negative number.
double instructionsPerFrame(const char* self, int frames, bool walk) {
  const std::string out = "/tmp/lumigrid-busiest-" + std::to_string(getpid()) + (walk ? "-walk" : "-update") + ".out";
  const pid_t child = fork();
  if (child == 0) {
    const std::string file = "--callgrind-out-file=" + out;
    const std::string count = std::to_string(frames);
    execlp("valgrind", "valgrind", "--tool=callgrind", "--toggle-collect=lumigridMeasuredFrames", file.c_str(),
           "--quiet", self, walk ? "--measure-walk" : "--measure-update", count.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  std::ifstream in(out);
  std::string line;
  double total = -1;
  while (std::getline(in, line)) {
    if (line.rfind("summary:", 0) == 0 || line.rfind("totals:", 0) == 0) total = std::stod(line.substr(line.find(':') + 1));
  }
  std::remove(out.c_str());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || total < 0) return -1;
  return total / frames;
}

void reportInstructions(const char* self) {
  constexpr int kFrames = 120;
  const double update = instructionsPerFrame(self, kFrames, false);
  const double walk = instructionsPerFrame(self, kFrames, true);
  if (update < 0 || walk < 0) {
    std::printf("\ncallgrind: valgrind did not run; no instruction counts\n");
    return;
  }
  std::printf("\nInstructions per frame under callgrind (%d frames after %d of warm-up):\n", kFrames, kWarmUpFrames);
  std::printf("  update (scheduler, actions, particles):        %12.0f\n", update);
  std::printf("  update + scene walk into the null renderer:    %12.0f\n", walk);
}

}  // namespace

int main(int argc, char** argv) {
  bench::useHeadlessDrivers();
  if (argc == 2 + ScreenJob::kWords && std::strcmp(argv[1], "--measure-screen") == 0) {
    return measureScreen(ScreenJob::from(argv + 2));
  }
  if (argc == 3 && (std::strcmp(argv[1], "--measure-update") == 0 || std::strcmp(argv[1], "--measure-walk") == 0)) {
    return runMeasured(std::atoi(argv[2]), std::strcmp(argv[1], "--measure-walk") == 0);
  }
  const bool report = !bench::takeFlag(argc, argv, "--no-report");
  const bool screens = !bench::takeFlag(argc, argv, "--no-screens");
  std::string pictures;  // --pictures DIR: each screen's first measured frame, ours and raw, as PNG
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--pictures") != 0) continue;
    pictures = argv[i + 1];
    std::memmove(&argv[i], &argv[i + 2], sizeof(char*) * static_cast<std::size_t>(argc - i - 1));
    argc -= 2;
    break;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  if (report) {
    reportPercentiles();
    if (screens) reportGameScreens(argv[0], pictures);
    reportInstructions(argv[0]);
  }
  benchmark::Shutdown();
  return 0;
}
