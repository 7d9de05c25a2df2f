// One run of the game in a browser page: the canvas window and its renderer, sound, the packed
// content, the store in the folder the page keeps in IndexedDB, and the game's application
// delegate. The page drives it: one frame per animation frame of the browser, touches in the
// canvas's pixels, the Back key and the keys the game plays by, and the page being hidden or shown
// again.
//
// There is one finger, as on the phone: the page passes on the first finger (or the mouse) only.
// While the page is hidden no frames run and the game has saved; touches then are ignored.
//
// The page's game controllers (the browser's Gamepad interface, through SDL's joystick support
// for the browser and its controller mappings) play as on the desktop (PadKeys): read at the
// start of every frame, before the update.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "desktop/pad_keys.h"
#include "engine/geometry.h"
#include "engine/keypad_dispatcher.h"

struct SDL_Window;

namespace engine {
class SdlRenderer;
}
class AppDelegate;

namespace web {

class WebSession : public host::PadKeys::Sink {
 public:
  // The longest frame passed to the engine, seconds: a page that stalled (a background tab the
  // browser throttled, a debugger) does not make the game jump.
  static constexpr float kMaxFrameSeconds = 0.1f;

  enum class TouchPhase { Down = 0, Move = 1, Up = 2, Cancel = 3 };

  struct Settings {
    int designHeight = 480;       // 480, or 568 for the tall design
    std::string resourcesDir;     // the packed content's folder, ending with '/'
    std::string dataDir;          // the writable folder the page keeps, ending with '/'
    // The list (JSON) of the content files the page fetches after the start; "" when none.
    std::string lateContentList;
    uint32_t seed = 0;
  };

  WebSession();
  ~WebSession() override;
  WebSession(const WebSession&) = delete;
  WebSession& operator=(const WebSession&) = delete;

  // Starting opens the store, the window at twice the design size and its renderer, sound,
  // launches the game and decodes the first scene's pictures: a step at a time, one each call of
  // startStep (a picture a step), so that the page can run each in a task of its own (on a phone
  // each holds the page for a while; together they would make one long task). Started after the
  // last step; Failed, logged, when the page cannot run the game.
  enum class StartState { Going, Started, Failed };
  void setSettings(const Settings& settings) { settings_ = settings; }
  StartState startStep();
  bool started() const { return step_ == kStartSteps; }
  // One frame at the browser's time `nowSeconds`.
  void frame(double nowSeconds);

  // A finger of the page at canvas pixel (x, y), y down from the canvas's top edge.
  void touch(TouchPhase phase, float x, float y);
  void backKey();
  // A key of the keyboard play (the arrows, Tab, Enter, Space, the letters) going down or up. A
  // second down without its up, or an up without its down, is dropped, as in the desktop window.
  void keyDown(engine::KeyCode key);
  void keyUp(engine::KeyCode key);
  // The page hidden (another tab, minimised, closed): touches and keys are cancelled, the game
  // saves what it keeps and the store is written. Shown again: the game goes on.
  void enterBackground();
  void enterForeground();
  bool inBackground() const { return inBackground_; }

 private:
  static constexpr int kStartSteps = 8;
  static const std::array<bool (WebSession::*)(), kStartSteps> kStart;
  bool openContent();
  bool openStore();
  bool openWindow();
  bool openPads();
  bool openRenderer();
  bool openSound();
  bool launch();
  bool decodeFirstPictures();
  void padKey(engine::KeyCode key, bool down) override;
  void padBack() override { backKey(); }
  bool accepting() const override { return !inBackground_ && app_ != nullptr; }
  engine::Vec2 designPoint(float x, float y) const;

  Settings settings_;
  int designHeight_ = 480;
  int step_ = 0;  // the next step of the start; kStartSteps once started
  SDL_Window* window_ = nullptr;
  std::unique_ptr<engine::SdlRenderer> renderer_;
  std::unique_ptr<AppDelegate> app_;
  std::unique_ptr<host::PadKeys> pads_;
  double lastFrame_ = -1;
  bool touching_ = false;
  std::set<engine::KeyCode> keysDown_;
  bool inBackground_ = false;
};

}  // namespace web
