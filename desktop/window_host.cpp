#include "desktop/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "desktop/display_options.h"
#include "desktop/fixed_step.h"
#include "desktop/host_runner.h"
#include "desktop/host_session.h"
#include "desktop/paused_notice.h"
#include "engine/application.h"
#include "engine/audio_backend_sdl.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/sdl_renderer.h"

namespace host {

namespace {

bool isSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// Video drivers that show nothing on a screen.
bool isHeadlessDriver(const char* name) {
  return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0 ||
                  std::strcmp(name, "evdev") == 0);
}

// Whether a sound device or server seems to be there. Without one SDL would still try ALSA,
// which prints its errors on the terminal before SDL gives up; a driver the user chose is tried.
bool soundMayOpen() {
  if (isSet("SDL_AUDIODRIVER") || isSet("PULSE_SERVER")) return true;
  std::error_code ec;
  if (std::filesystem::exists("/dev/snd", ec) || std::filesystem::exists("/dev/dsp", ec)) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return false;
  const std::filesystem::path dir(runtime);
  return std::filesystem::exists(dir / "pulse" / "native", ec) || std::filesystem::exists(dir / "pipewire-0", ec);
}

// The keys the game hears besides Back: the arrows, Tab, Enter, Space and the letters.
std::optional<engine::KeyCode> gameKey(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_LEFT: return engine::KeyCode::Left;
    case SDLK_RIGHT: return engine::KeyCode::Right;
    case SDLK_UP: return engine::KeyCode::Up;
    case SDLK_DOWN: return engine::KeyCode::Down;
    case SDLK_TAB: return engine::KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return engine::KeyCode::Enter;
    case SDLK_SPACE: return engine::KeyCode::Space;
    default: break;
  }
  if ((key.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) return std::nullopt;
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return engine::letterKey(static_cast<char>(key.sym));
  return std::nullopt;
}

// The next event that is not a joystick's or game controller's.
bool nextWindowEvent(SDL_Event* event) {
  SDL_PumpEvents();
  return SDL_PeepEvents(event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_JOYAXISMOTION - 1) > 0 ||
         SDL_PeepEvents(event, 1, SDL_GETEVENT, SDL_FINGERDOWN, SDL_LASTEVENT) > 0;
}

}  // namespace

std::string WindowHost::noDisplayReason() {
  if (isSet("SDL_VIDEODRIVER") && isHeadlessDriver(std::getenv("SDL_VIDEODRIVER"))) {
    return std::string("SDL_VIDEODRIVER is ") + std::getenv("SDL_VIDEODRIVER");
  }
  // Without either, SDL would try Wayland, complain on the terminal and fall back to offscreen.
  if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) return "neither DISPLAY nor WAYLAND_DISPLAY is set";
  return "";
}

WindowHost::WindowHost(SDL_Window* window, std::unique_ptr<engine::SdlRenderer> renderer)
    : window_(window), renderer_(std::move(renderer)) {}

WindowHost::~WindowHost() {
  takeAwayPausedNotice();
  if (engine::Director::sharedDirector()->getRenderer() == renderer_.get()) {
    engine::Director::sharedDirector()->setRenderer(nullptr);
  }
  renderer_.reset();
  if (window_) SDL_DestroyWindow(window_);
  // The sound device closes before SDL does.
  if (ownsSound_) engine::AudioEngine::end();
  if (asksBeforeQuitting_) engine::Application::setAsksBeforeQuitting(false);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<WindowHost> WindowHost::open(const engine::Size& design, float askedScale) {
  std::string reason = noDisplayReason();
  // With only an X display named, SDL would try Wayland too when X fails, and libwayland would
  // complain on the terminal; a driver the user chose still wins.
  if (reason.empty() && !isSet("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (reason.empty() && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) reason = SDL_GetError();
  if (reason.empty() && isHeadlessDriver(SDL_GetCurrentVideoDriver())) {
    reason = std::string("SDL found only its ") + SDL_GetCurrentVideoDriver() + " video driver";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  if (!reason.empty()) {
    engine::log("lumigrid: no display to open a window on (%s); running headless", reason.c_str());
    return nullptr;
  }
  // Without a GPU, Mesa's llvmpipe draws with a thread per core, and its threads spin: for the
  // game's few thousand pixels a frame one thread costs a fraction of what fifteen do. A value
  // the user set wins.
  setenv("LP_NUM_THREADS", kWindowRasterThreads, 0);
  SDL_Rect usable{0, 0, 0, 0};
  engine::Size screen{1e6f, 1e6f};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    screen = {static_cast<float>(usable.w), static_cast<float>(usable.h)};
  }
  const float scale = fitWindowScale(askedScale, design, screen);
  if (scale != askedScale) engine::log("lumigrid: the screen is too small for scale %g; using %.2f", askedScale, scale);
  const int width = static_cast<int>(std::floor(design.width * scale));
  const int height = static_cast<int>(std::floor(design.height * scale));
  SDL_Window* window = SDL_CreateWindow("Lumigrid", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    engine::log("lumigrid: cannot open a window (%s); running headless", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, static_cast<int>(design.width), static_cast<int>(design.height));
  std::unique_ptr<WindowHost> host = adopt(window);
  if (!host) {
    engine::log("lumigrid: the window has no renderer; running headless");
    return nullptr;
  }
  // No device (or no driver) leaves the recording backend in place: the game runs silent.
  std::unique_ptr<engine::SdlMixerAudioBackend> sound;
  if (soundMayOpen()) {
    sound = engine::SdlMixerAudioBackend::open();  // logs why not
  } else {
    engine::log("audio: no sound, no sound device or sound server here (SDL_AUDIODRIVER chooses one)");
  }
  if (sound) {
    engine::AudioEngine::sharedEngine()->setBackend(std::move(sound));
    host->ownsSound_ = true;
  }
  // A window's player is asked before the game's own Back key ends it, as desktop games do.
  engine::Application::setAsksBeforeQuitting(true);
  host->asksBeforeQuitting_ = true;
  return host;
}

std::unique_ptr<WindowHost> WindowHost::adopt(SDL_Window* window) {
  // Presenting waits for the display where it can; the loop's own sleep paces the rest (its steps
  // are due a little early, so a display refresh is not missed by a hair).
  std::unique_ptr<engine::SdlRenderer> renderer = engine::SdlRenderer::createForWindow(window, true);
  if (!renderer) {
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  renderer->setSkipUnchangedFrames(true);
  renderer->setPartialRedraw(true);
  std::unique_ptr<WindowHost> host(new WindowHost(window, std::move(renderer)));
  host->updateFrameSize();
  engine::Director::sharedDirector()->setRenderer(host->renderer_.get());
  return host;
}

void WindowHost::updateFrameSize() {
  int width = 0, height = 0;
  renderer_->outputSize(&width, &height);
  engine::Director::sharedDirector()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
}

// The window's frame can change without a size event (a new scale of the window's screen, a
// size SDL learns late): the game's frame follows it before the next frame is drawn.
void WindowHost::followFrameSize() {
  const engine::Size frame = engine::Director::sharedDirector()->getFrameSize();
  int width = 0, height = 0;
  renderer_->outputSize(&width, &height);
  if (frame.width == width && frame.height == height) return;
  engine::Director::sharedDirector()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
  renderer_->redrawNextFrame();
}

engine::Vec2 WindowHost::windowToDesign(const engine::Vec2& point, const engine::Size& windowSize,
                                        const engine::Size& frameSize) {
  const float sx = windowSize.width > 0 ? frameSize.width / windowSize.width : 1;
  const float sy = windowSize.height > 0 ? frameSize.height / windowSize.height : 1;
  return engine::Director::sharedDirector()->framePixelsToDesign({point.x * sx, point.y * sy});
}

engine::Vec2 WindowHost::designPoint(int x, int y) const {
  const engine::Size frame = engine::Director::sharedDirector()->getFrameSize();
  // On X a window's points are its pixels, and the frame has the window's real size, which SDL
  // can take for another (see SdlRenderer::placeViewport).
  if (renderer_->showsOnlyChanges()) return windowToDesign({x + 0.5f, y + 0.5f}, frame, frame);
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return windowToDesign({x + 0.5f, y + 0.5f}, {static_cast<float>(w), static_cast<float>(h)}, frame);
}

void WindowHost::handle(const SDL_Event& event, HostSession& session) {
  switch (event.type) {
    case SDL_QUIT: session.quit(); break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
        mouseDown_ = true;
        session.touchDown(designPoint(event.button.x, event.button.y));
      }
      break;
    case SDL_MOUSEMOTION:
      if (mouseDown_) session.touchMove(designPoint(event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
        mouseDown_ = false;
        session.touchUp(designPoint(event.button.x, event.button.y));
      }
      break;
    case SDL_KEYDOWN: {
      const SDL_Keycode key = event.key.keysym.sym;
      if (key == SDLK_q && (event.key.keysym.mod & KMOD_CTRL)) {
        session.quit();
      } else if (event.key.repeat == 0 && (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK)) {
        session.backKey();
      } else if (event.key.repeat == 0 && key == SDLK_F3) {
        engine::Director* director = engine::Director::sharedDirector();
        director->setDisplayStats(!director->isDisplayStats());
      } else if (event.key.repeat == 0 && key == SDLK_F11) {
        toggleFullscreen();
      } else if (event.key.repeat == 0) {
        if (std::optional<engine::KeyCode> key = gameKey(event.key.keysym)) session.keyDown(*key);
      }
      break;
    }
    case SDL_KEYUP:
      if (std::optional<engine::KeyCode> key = gameKey(event.key.keysym)) session.keyUp(*key);
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          mouseDown_ = false;  // the session cancels the touch
          session.enterBackground();
          drawPausedScene(session);
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          renderer_->redrawNextFrame();  // what the window showed is gone
          drawPausedScene(session);
          break;
        case SDL_WINDOWEVENT_SHOWN:
          renderer_->redrawNextFrame();
          drawPausedScene(session);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
          takeAwayPausedNotice();
          renderer_->redrawNextFrame();
          session.enterForeground();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          updateFrameSize();
          renderer_->redrawNextFrame();
          break;
        case SDL_WINDOWEVENT_CLOSE: session.quit(); break;
        default: break;
      }
      break;
    default: break;
  }
}

// SDL takes the window to be the desktop's size as soon as it asks for fullscreen, and its own
// size again when it leaves, but it learns the window's real size only when the X server reports
// a change. Without a window manager nothing changes, and SDL would keep the desktop's size after
// leaving: the windowed size is asked for again, which the server then reports.
void WindowHost::toggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (!full) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (full && windowedWidth_ > 0) SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
  updateFrameSize();
  renderer_->redrawNextFrame();
}

// In the background no frame runs, but the window still shows the scene as it was left (the
// game's music is paused by its own background handling), never a black or stale window, with
// "Paused" over it.
void WindowHost::drawPausedScene(HostSession& session) {
  if (!session.inBackground() || session.finished()) return;
  engine::Director* director = engine::Director::sharedDirector();
  if (!pausedNotice_) pausedNotice_ = PausedNotice::create(director->getDesignResolutionSize());
  director->setOverlay(pausedNotice_.get());
  director->drawScene();
  renderer_->present();
}

void WindowHost::takeAwayPausedNotice() {
  engine::Director* director = engine::Director::sharedDirector();
  if (pausedNotice_ && director->getOverlay() == pausedNotice_.get()) director->setOverlay(nullptr);
}

int WindowHost::run(HostSession& session) {
  // "Paused" is for the paused drawing only: a foreground that an input script brings (not the
  // window's focus) takes it away too, before the frame that runs is drawn.
  session.addInputHook([this, &session] {
    if (!session.inBackground()) takeAwayPausedNotice();
  });
  const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  FixedStep clock(HeadlessRunner::kFrameSeconds, kMaxStepsPerFrame, kStepSlackSeconds);
  Uint64 previous = SDL_GetPerformanceCounter();
  while (!session.finished()) {
    SDL_Event event;
    // In the background nothing runs: wait for events instead of spinning. Game controllers'
    // events stay queued for the controllers' reader (PadKeys), which runs with every frame.
    if (session.inBackground()) SDL_WaitEventTimeout(nullptr, 100);
    while (nextWindowEvent(&event)) handle(event, session);
    if (session.finished()) break;
    followFrameSize();

    const Uint64 now = SDL_GetPerformanceCounter();
    const double elapsed = static_cast<double>(now - previous) / ticksPerSecond;
    previous = now;
    if (session.inBackground()) {
      // Frame numbers go on (as a script's do) while nothing is updated or drawn.
      if (!session.runFrame(HeadlessRunner::kFrameSeconds)) break;
      continue;
    }
    const int steps = clock.advance(std::min<double>(elapsed, kMaxFrameSeconds));
    bool running = true;
    for (int i = 0; i < steps && running; ++i) {
      // Only the last step is drawn: the frames before it would never be seen.
      running = session.runFrame(HeadlessRunner::kFrameSeconds, i == steps - 1);
    }
    if (!running) break;
    if (steps > 0 && session.lastFrameDrawn()) {
      const Uint64 presenting = SDL_GetPerformanceCounter();
      renderer_->present();
      session.notePresent(static_cast<double>(SDL_GetPerformanceCounter() - presenting) / ticksPerSecond);
    }

    // Sleep until the next step is due; where presenting waits for the display it has waited.
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticksPerSecond;
    const double wait = clock.untilNextStep() - spent;
    if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
  }
  takeAwayPausedNotice();  // a last screenshot shows the game as it stands
  return 0;
}

}  // namespace host
