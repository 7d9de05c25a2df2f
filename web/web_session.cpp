#include "web/web_session.h"

#include <SDL.h>

#include <json/json.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <sstream>

#include "AppDelegate.h"
#include "ZQFramework.x5/ZQMath.h"
#include "engine/audio_backend_sdl.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/keypad_dispatcher.h"
#include "engine/late_content.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/sdl_renderer.h"
#include "engine/texture_cache.h"
#include "engine/touch_dispatcher.h"
#include "engine/user_store.h"

namespace web {
namespace {

// The one finger the game sees.
constexpr int kTouchId = 0;
// Art is drawn at twice the point size (the content scale factor), so the canvas is too.
constexpr int kPixelsPerPoint = 2;
constexpr int kDesignWidth = 320;

// The files the page fetches after the start (written by the build into the packed content): the
// game stands in for each until the page says it is in.
void expectLateContent(const std::string& catalogPath) {
  if (catalogPath.empty()) return;
  std::string text;
  if (!engine::FileUtils::sharedFileUtils()->getFileData(catalogPath, text)) return;  // logged
  Json::Value catalog;
  Json::CharReaderBuilder reader;
  std::string errors;
  std::istringstream in(text);
  if (!Json::parseFromStream(reader, in, &catalog, &errors) || !catalog["files"].isArray()) {
    engine::log("web: %s is no list of files (%s); every file is taken as there", catalogPath.c_str(),
                errors.c_str());
    return;
  }
  for (const Json::Value& file : catalog["files"]) {
    if (!file["name"].isString() || !file["width"].isInt() || !file["height"].isInt()) {
      engine::log("web: %s: an entry without name, width and height; ignored", catalogPath.c_str());
      continue;
    }
    engine::LateContent::shared().expect(file["name"].asString(), file["width"].asInt(),
                                         file["height"].asInt());
  }
}

void seedRandomSources(uint32_t seed) {
  srand48(static_cast<long>(seed));
  std::srand(seed);
  engine::ParticleSystem::setDefaultSeed(seed);
  ZQMath::setSeed(static_cast<int>(seed));
}

}  // namespace

WebSession::WebSession() = default;

WebSession::~WebSession() {
  pads_.reset();
  engine::UserStore::shared().flush();
  engine::Director::sharedDirector()->setRenderer(nullptr);
  renderer_.reset();
  engine::AudioEngine::end();
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

// The steps of the start, in their order; each returns false, logged, when the game cannot run.
const std::array<bool (WebSession::*)(), WebSession::kStartSteps> WebSession::kStart = {
    &WebSession::openContent, &WebSession::openStore,  &WebSession::openWindow,
    &WebSession::openPads,    &WebSession::openRenderer, &WebSession::openSound,
    &WebSession::launch,      &WebSession::decodeFirstPictures};

WebSession::StartState WebSession::startStep() {
  if (step_ == kStartSteps) return StartState::Started;
  if (step_ < 0 || !(this->*kStart[step_])()) {
    step_ = -1;
    return StartState::Failed;
  }
  // The first scene's pictures are decoded one a step, until none waits.
  const bool again = kStart[step_] == &WebSession::decodeFirstPictures &&
                     engine::TextureCache::sharedTextureCache()->waitingToDecode() > 0;
  if (!again) ++step_;
  return step_ == kStartSteps ? StartState::Started : StartState::Going;
}

bool WebSession::openContent() {
  if (settings_.designHeight != 480 && settings_.designHeight != 568) {
    engine::log("web: design height %d is neither 480 nor 568; using 480", settings_.designHeight);
  }
  designHeight_ = settings_.designHeight == 568 ? 568 : 480;
  engine::FileUtils* files = engine::FileUtils::sharedFileUtils();
  files->setWritablePath(settings_.dataDir);
  files->addSearchPath(settings_.resourcesDir);
  expectLateContent(settings_.lateContentList);
  seedRandomSources(settings_.seed);
  return true;
}

bool WebSession::openStore() {
  engine::UserStore::shared().open(settings_.dataDir + engine::UserStore::kFileName);
  return true;
}

bool WebSession::openWindow() {
  // SDL listens for keys on the canvas only, so the page's own keys (reload, zoom) still work.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    engine::log("web: SDL video does not start: %s", SDL_GetError());
    return false;
  }
  window_ = SDL_CreateWindow("Lumigrid", 0, 0, kDesignWidth * kPixelsPerPoint,
                             designHeight_ * kPixelsPerPoint, 0);
  if (!window_) {
    engine::log("web: no canvas window: %s", SDL_GetError());
    return false;
  }
  return true;
}

// Game controllers are welcome, not needed.
bool WebSession::openPads() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    pads_ = std::make_unique<host::PadKeys>(*this, true);
  } else {
    engine::log("web: no game controllers: %s", SDL_GetError());
  }
  return true;
}

// The renderer asks for vsync: here that means the browser's animation frames. Without it SDL
// sets a swap interval of 0, which Emscripten takes as "run the main loop on setTimeout(0)": the
// game would then play some 250 frames a second, off the display's beat, and everything it counts
// in frames (a held direction's repeat) would come several times too soon.
bool WebSession::openRenderer() {
  renderer_ = engine::SdlRenderer::createForWindow(window_, true);
  if (!renderer_) return false;  // logged by the renderer
  engine::Director* director = engine::Director::sharedDirector();
  director->setRenderer(renderer_.get());
  director->setFrameSize(static_cast<float>(renderer_->outputWidth()),
                         static_cast<float>(renderer_->outputHeight()));
  return true;
}

// Browsers hold sound back until the first gesture on the page; SDL resumes its audio context
// then, and the page asks again on every touch until it runs.
bool WebSession::openSound() {
  if (std::unique_ptr<engine::SdlMixerAudioBackend> sound = engine::SdlMixerAudioBackend::open()) {
    engine::AudioEngine::sharedEngine()->setBackend(std::move(sound));
  }
  return true;
}

// One of the first scene's pictures. Once none waits, pictures are decoded when asked for: a
// later screen whose parts came in one by one over its first frames would show them so.
bool WebSession::decodeFirstPictures() {
  engine::TextureCache* cache = engine::TextureCache::sharedTextureCache();
  cache->decodeNext();
  if (cache->waitingToDecode() == 0) cache->setDecodeLater(false);
  return true;
}

bool WebSession::launch() {
  // The first scene's pictures are decoded in the steps after this one, a picture a step.
  engine::TextureCache::sharedTextureCache()->setDecodeLater(true);
  app_ = std::make_unique<AppDelegate>();
  if (!app_->applicationDidFinishLaunching()) {
    engine::log("web: the game did not finish launching");
    return false;
  }
  return true;
}

void WebSession::frame(double nowSeconds) {
  if (pads_) pads_->pump();
  // SDL queues the canvas's own mouse and touch events; the page sends the touches the game
  // uses, so SDL's copies are dropped.
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
  if (inBackground_ || !started()) {
    lastFrame_ = nowSeconds;
    return;
  }
  const float dt = lastFrame_ < 0 ? 1.0f / 60
                                  : std::clamp(static_cast<float>(nowSeconds - lastFrame_), 0.0f,
                                               kMaxFrameSeconds);
  lastFrame_ = nowSeconds;
  engine::Director::sharedDirector()->mainLoop(dt);
  renderer_->present();
}

engine::Vec2 WebSession::designPoint(float x, float y) const {
  return engine::Director::sharedDirector()->framePixelsToDesign({x, y});
}

void WebSession::touch(TouchPhase phase, float x, float y) {
  if (inBackground_ || !app_) return;
  engine::TouchDispatcher* touches = engine::Director::sharedDirector()->getTouchDispatcher();
  const engine::Vec2 point = designPoint(x, y);
  switch (phase) {
    case TouchPhase::Down:
      if (touching_) touches->touchesCancelled(kTouchId, point);  // an up the page never saw
      touching_ = true;
      touches->touchesBegan(kTouchId, point);
      break;
    case TouchPhase::Move:
      if (touching_) touches->touchesMoved(kTouchId, point);
      break;
    case TouchPhase::Up:
      if (touching_) touches->touchesEnded(kTouchId, point);
      touching_ = false;
      break;
    case TouchPhase::Cancel:
      if (touching_) touches->touchesCancelled(kTouchId, point);
      touching_ = false;
      break;
  }
}

void WebSession::backKey() {
  if (inBackground_ || !app_) return;
  engine::Director::sharedDirector()->getKeypadDispatcher()->dispatchBackClicked();
}

void WebSession::keyDown(engine::KeyCode key) {
  if (inBackground_ || !app_ || !keysDown_.insert(key).second) return;
  engine::Director::sharedDirector()->getKeypadDispatcher()->dispatchKeyPressed(key);
}

void WebSession::keyUp(engine::KeyCode key) {
  if (inBackground_ || !app_ || keysDown_.erase(key) == 0) return;
  engine::Director::sharedDirector()->getKeypadDispatcher()->dispatchKeyReleased(key);
}

void WebSession::padKey(engine::KeyCode key, bool down) {
  if (down) {
    keyDown(key);
  } else {
    keyUp(key);
  }
}

void WebSession::enterBackground() {
  if (inBackground_ || !app_) return;
  inBackground_ = true;
  touching_ = false;
  keysDown_.clear();
  engine::Director::sharedDirector()->getTouchDispatcher()->cancelAllTouches();
  engine::Director::sharedDirector()->getKeypadDispatcher()->cancelAllKeys();
  app_->applicationDidEnterBackground();
  engine::UserStore::shared().flush();
}

void WebSession::enterForeground() {
  if (!inBackground_ || !app_) return;
  inBackground_ = false;
  lastFrame_ = -1;  // the hidden time is not played
  app_->applicationWillEnterForeground();
}

}  // namespace web
