// The desktop window: an SDL window showing the design layout scaled up, with the mouse as the
// one finger, Escape and Backspace as the Back key, F11 for fullscreen, losing focus or
// minimising as going to the background, and closing or Ctrl+Q as quitting.
//
// The window is design x scale pixels (a smaller fractional scale when the screen is smaller,
// never smaller than the design itself) and may be resized; the exact-fit layout stretches over
// whatever size it has. The game runs at a fixed step of 1/60 s of game time, as headless runs
// do, so that a recorded window session replays exactly: each pass of the loop runs as many steps
// as the real time elapsed has made due (at most kMaxStepsPerFrame, so a stall - a dragged window,
// a debugger - slows the game instead of making it jump), draws the last of them and presents it.
// A pass with no step due draws nothing, a frame that would show exactly what the window shows is
// not drawn (SdlRenderer::setSkipUnchangedFrames), and any other is drawn only where it changed
// (SdlRenderer::setPartialRedraw). Presenting waits for the display's
// vertical sync where there is one; the loop then sleeps until the next step is due, so the window
// is held to 60 frames a second where presenting does not wait.
//
// Window events reach the game through the session's life-cycle calls (enterBackground,
// enterForeground, quit), which report them to the game's engine::Application. A window run also
// plays sound: the audio engine gets the SDL_mixer backend while the window is open (the
// recording backend when no device opens) and is ended before SDL's video shuts down.
#pragma once

#include <memory>
#include <string>

#include "engine/geometry.h"
#include "engine/ref.h"

struct SDL_Window;
union SDL_Event;

namespace engine {
class SdlRenderer;
}

namespace host {

class HostSession;
class PausedNotice;

class WindowHost {
 public:
  // The longest stretch of real time one pass of the loop accounts for, seconds.
  static constexpr float kMaxFrameSeconds = 0.1f;
  // Game steps one drawn frame may catch up.
  static constexpr int kMaxStepsPerFrame = 4;
  // How early a step may be taken (see FixedStep), seconds.
  static constexpr double kStepSlackSeconds = 0.002;
  // LP_NUM_THREADS of a window drawn by Mesa's llvmpipe, unless the user set one.
  static constexpr const char* kWindowRasterThreads = "1";

  // Why no window can be opened here ("" when a display seems to be there).
  static std::string noDisplayReason();
  // Opens the window and its renderer and sets the Director's frame size; null, logged, when no
  // window can be opened.
  static std::unique_ptr<WindowHost> open(const engine::Size& design, float askedScale);
  // A host for a window that is already open, with its renderer and no sound device: what open()
  // builds on, and what tests drive on SDL's offscreen video driver. It takes over the window and
  // one start of SDL's video subsystem (the caller's SDL_InitSubSystem), released with the host
  // or at once when the window has no renderer (then null, logged).
  static std::unique_ptr<WindowHost> adopt(SDL_Window* window);
  ~WindowHost();
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  engine::SdlRenderer* renderer() const { return renderer_.get(); }
  SDL_Window* window() const { return window_; }
  // Runs the started session until it finishes; returns the exit status.
  int run(HostSession& session);
  // Turns one SDL event into session events: the left button as the one finger, Escape and
  // Backspace as the Back key, F11 for fullscreen, focus loss and minimising as the background,
  // focus and restoring as the foreground, closing and Ctrl+Q as the quit.
  void handle(const SDL_Event& event, HostSession& session);
  // The scene as it was left, with PausedNotice over it, while the session is in the background.
  void drawPausedScene(HostSession& session);

  // A point of the window (SDL's window coordinates) in design points, for a window of
  // `windowSize` whose frame is `frameSize` pixels (they differ on high-density screens).
  static engine::Vec2 windowToDesign(const engine::Vec2& point, const engine::Size& windowSize,
                                     const engine::Size& frameSize);

 private:
  WindowHost(SDL_Window* window, std::unique_ptr<engine::SdlRenderer> renderer);
  void updateFrameSize();
  void toggleFullscreen();
  void followFrameSize();
  void takeAwayPausedNotice();
  engine::Vec2 designPoint(int x, int y) const;

  SDL_Window* window_;
  std::unique_ptr<engine::SdlRenderer> renderer_;
  bool mouseDown_ = false;
  int windowedWidth_ = 0;  // the window's size before it went fullscreen
  int windowedHeight_ = 0;
  bool ownsSound_ = false;  // this host installed the audio engine's device backend
  engine::RefPtr<PausedNotice> pausedNotice_;  // made at the first paused drawing
  bool asksBeforeQuitting_ = false;  // this host told the game to ask before Back quits
};

}  // namespace host
