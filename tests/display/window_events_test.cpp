// The window's events as the game feels them: the mouse as the one finger, Escape and Backspace
// as the Back key, focus and minimising as the background, closing and Ctrl+Q as a quit that runs
// the background handling first. The window is one of SDL's offscreen driver, driven by hand.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/host_session.h"
#include "desktop/input_script.h"
#include "desktop/paused_notice.h"
#include "desktop/window_host.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/sdl_renderer.h"
#include "engine/keypad_dispatcher.h"
#include "engine/scene.h"
#include "engine/touch.h"
#include "engine/touch_dispatcher.h"
#include "engine/user_store.h"

namespace {

using engine::Director;

// Every touch, Back key and life-cycle call, in order.
struct Recorder : engine::TouchDelegate, engine::KeypadDelegate {
  // RecordingApp appends to this same list, so touches, keys and life-cycle calls stand in one
  // order, and a test can tell that a cancel came before "toBackground".
  std::vector<std::string> calls;
  void note(const std::string& what, engine::Touch* t) {
    // int() cuts off the fraction, so an expected y of 379 accepts anything from 379 up to, but
    // not including, 380.
    calls.push_back(what + " " + std::to_string(int(t->getLocation().x)) + "," + std::to_string(int(t->getLocation().y)));
  }
  bool touchBegan(engine::Touch* t) override {
    // Claiming the touch is what brings its later moves and its end or cancel to this delegate.
    note("began", t);
    return true;
  }
  void touchMoved(engine::Touch* t) override { note("moved", t); }
  void touchEnded(engine::Touch* t) override { note("ended", t); }
  void touchCancelled(engine::Touch* t) override { note("cancelled", t); }
  void keyBackClicked() override { calls.push_back("back"); }
  bool keyPressed(engine::KeyCode key) override {
    calls.push_back(std::string("key ") + engine::keyName(key) + " down");
    return true;
  }
  void keyReleased(engine::KeyCode key) override { calls.push_back(std::string("key ") + engine::keyName(key) + " up"); }
};

// Counts the times the scene is drawn.
struct DrawCounter : engine::Node {
  int draws = 0;
  // Nothing is painted here, so the count goes up without changing the picture.
  void draw(engine::Renderer&, const engine::AffineTransform&) override { ++draws; }
};

// No test hands this object to the session. It has to exist before start(), which launches it and
// so records the "launched" line.
class RecordingApp : public engine::Application {
 public:
  // Keeps a reference, so the Recorder has to outlive the app.
  explicit RecordingApp(Recorder& recorder) : recorder_(recorder) {}
  bool applicationDidFinishLaunching() override {
    // The host has given the frame before the launch.
    const engine::Size frame = Director::sharedDirector()->getFrameSize();
    recorder_.calls.push_back("launched " + std::to_string(int(frame.width)) + "x" + std::to_string(int(frame.height)));
    Director::sharedDirector()->runWithScene(engine::Scene::create());
    return true;
  }
  void applicationDidEnterBackground() override { recorder_.calls.push_back("toBackground"); }
  void applicationWillEnterForeground() override { recorder_.calls.push_back("toForeground"); }

 private:
  Recorder& recorder_;
};

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}
// The mask of held buttons is not filled in, so whether a motion is a drag has to be known from
// the button events before it.
SDL_Event mouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
// The defaults make a fresh press without modifiers. A repeat other than 0 marks the repeats of a
// held key, and SDL_KEYUP as the type makes a release. The key code is filled in but not the
// scancode.
SDL_Event key(SDL_Keycode code, Uint16 mod = KMOD_NONE, Uint8 repeat = 0, Uint32 type = SDL_KEYDOWN) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = code;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}
SDL_Event windowEvent(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = id;
  return e;
}

// Runs a real WindowHost and HostSession around a hidden window. send() passes events straight to
// the host and bypasses SDL's queue; the tests that call run() have to push theirs into that queue
// instead.
class WindowEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "lumigrid_window_XXXXXX";
    // mkdtemp writes the folder's real name over the XXXXXX in place, which is why it gets the
    // string's own buffer and why folder_ is set afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    Director::sharedDirector()->reset();
    // Half of the 640x960 window each way, so window pixels are halved on their way to the game: x
    // 100 becomes 50.
    Director::sharedDirector()->setDesignResolutionSize(320, 480);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 640, 960, SDL_WINDOW_HIDDEN);
    ASSERT_TRUE(window) << SDL_GetError();
    // Has to come before the session starts, because the launch already reads the frame size and
    // records it as 640x960.
    window_ = host::WindowHost::adopt(window);
    ASSERT_TRUE(window_);

    host::HostOptions options;
    options.dataDir = folder_ + "/data";
    options.resourcesDir = LUMIGRID_RESOURCES_DIR;
    options.seed = 1;
    session_ = std::make_unique<host::HostSession>(options, host::InputScript{});
    ASSERT_TRUE(session_->start()) << session_->error();
    Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(&recorder_, 0, true);
    Director::sharedDirector()->getKeypadDispatcher()->addDelegate(&recorder_);
  }
  void TearDown() override {
    // Both are reset by hand because the members would otherwise live on past TearDown, and the
    // folder holding the session's data is to be removed after they are gone.
    session_.reset();
    window_.reset();
    std::filesystem::remove_all(folder_);
  }
  void send(const std::vector<SDL_Event>& events) {
    for (const SDL_Event& e : events) window_->handle(e, *session_);
  }

  // The order of these members matters: recorder_ is built before app_, which refers to it, and
  // destroyed after it. In the same way session_ goes before window_.
  std::string folder_;
  Recorder recorder_;
  RecordingApp app_{recorder_};
  std::unique_ptr<host::WindowHost> window_;
  std::unique_ptr<host::HostSession> session_;
};

TEST_F(WindowEvents, MouseIsTheFingerAndEscapeOrBackspaceIsTheBackKey) {
  send({mouseMotion(10, 10),                               // no button: not a touch
        mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200),        // window pixels, y down
        mouseMotion(300, 480),
        mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT),  // other buttons do nothing
        mouseButton(SDL_MOUSEBUTTONUP, 600, 900),
        mouseMotion(20, 20),
        key(SDLK_ESCAPE), key(SDLK_ESCAPE, KMOD_NONE, 1),  // a held key repeats: one Back
        key(SDLK_BACKSPACE)});
  // Positions are halved and y is turned to count upwards. The press at y 200 lies 100 design
  // units below the top, which is just under 380 from the bottom and is cut to 379. The motions
  // before the press and after the release leave no entry.
  EXPECT_EQ(recorder_.calls, (std::vector<std::string>{"launched 640x960", "began 50,379", "moved 150,239",
                                                       "ended 300,29", "back", "back"}));
  EXPECT_FALSE(session_->finished());
}

TEST_F(WindowEvents, TheGamesKeysGoDownAndUpOnceEachAndCtrlLettersAreNotTheGames) {
  recorder_.calls.clear();
  // The keypad's Enter goes down and the main Return goes up, yet both are "enter" to the game.
  // Shift does not hold back the l, while Ctrl+P and F1 leave no entry. Tab and Space are not
  // released here, so they have no "up".
  send({key(SDLK_LEFT), key(SDLK_LEFT, KMOD_NONE, 1), key(SDLK_LEFT, KMOD_NONE, 0, SDL_KEYUP),
        key(SDLK_TAB), key(SDLK_KP_ENTER), key(SDLK_RETURN, KMOD_NONE, 0, SDL_KEYUP), key(SDLK_SPACE),
        key(SDLK_l, KMOD_LSHIFT), key(SDLK_p, KMOD_LCTRL), key(SDLK_F1)});
  EXPECT_EQ(recorder_.calls, (std::vector<std::string>{"key left down", "key left up", "key tab down",
                                                       "key enter down", "key enter up", "key space down",
                                                       "key l down"}));
}

TEST_F(WindowEvents, InTheBackgroundTheWindowShowsThePausedSceneWithoutRunningIt) {
  // A frame has to run first, because the scene given at launch is asked for as the running one
  // right after.
  ASSERT_TRUE(session_->runFrame(1.0f / 60));
  ASSERT_NE(Director::sharedDirector()->getRunningScene(), nullptr);
  auto* counter = new DrawCounter();
  Director::sharedDirector()->getRunningScene()->addChild(counter);
  // Gives up the reference from new, leaving the scene as the owner. The raw pointer used below is
  // good as long as that scene lives.
  counter->release();
  ASSERT_TRUE(session_->runFrame(1.0f / 60));
  const int drawn = counter->draws;
  const unsigned long frames = Director::sharedDirector()->getTotalFrames();
  send({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
  EXPECT_EQ(counter->draws, drawn + 1);  // the scene as it was left, at once
  send({windowEvent(SDL_WINDOWEVENT_EXPOSED)});
  EXPECT_EQ(counter->draws, drawn + 2);  // and again whenever the window is uncovered
  // The two extra draws above were repaints of the window, which do not count as frames of the
  // director.
  EXPECT_EQ(Director::sharedDirector()->getTotalFrames(), frames);  // nothing ran
  send({windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), windowEvent(SDL_WINDOWEVENT_EXPOSED)});
  EXPECT_EQ(counter->draws, drawn + 2);  // in the foreground the frames draw
}

TEST_F(WindowEvents, InTheBackgroundPausedShowsOverTheSceneAndGoesWithTheForeground) {
  engine::SdlRenderer* renderer = window_->renderer();
  ASSERT_TRUE(session_->runFrame(1.0f / 60));
  renderer->present();
  const engine::PixelImage running = renderer->readPixels();
  // Losing the focus repaints the window by itself, so the pixels can be read below without
  // another frame or present().
  send({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
  auto* notice = dynamic_cast<host::PausedNotice*>(Director::sharedDirector()->getOverlay());
  ASSERT_NE(notice, nullptr) << "the paused scene has its word over it";
  const engine::PixelImage paused = renderer->readPixels();
  // The loop below indexes both pictures with the same offset, so different sizes have to stop the
  // test here.
  ASSERT_EQ(paused.rgba.size(), running.rgba.size());
  // The word lies in the middle of the window, and only there does the picture change.
  long inside = 0, outside = 0;
  for (int y = 0; y < paused.height; ++y) {
    for (int x = 0; x < paused.width; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * paused.width + x) * 4;
      // A pixel is four bytes. The first three are compared, and a difference in alpha alone does
      // not count as a change.
      if (std::equal(&paused.rgba[i], &paused.rgba[i] + 3, &running.rgba[i])) continue;
      // In a 640x960 picture this box reaches less than 160 pixels to either side of the centre
      // and less than 96 above or below it.
      const bool middle = std::abs(x - paused.width / 2) < paused.width / 4 && std::abs(y - paused.height / 2) < paused.height / 10;
      ++(middle ? inside : outside);
    }
  }
  EXPECT_GT(inside, 200) << "\"Paused\" is written there";
  EXPECT_EQ(outside, 0);
  send({windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
  EXPECT_EQ(Director::sharedDirector()->getOverlay(), nullptr);
  // Coming back to the foreground does not repaint, so a frame has to be drawn before the pixels
  // are compared. The scene is empty, so one more frame gives the same picture.
  ASSERT_TRUE(session_->runFrame(1.0f / 60));
  renderer->present();
  EXPECT_TRUE(renderer->readPixels().rgba == running.rgba) << "the game as it was, without the word";
}

TEST_F(WindowEvents, AForegroundThatAScriptBringsTakesPausedAway) {
  host::HostOptions options;
  options.dataDir = folder_ + "/scripted";
  options.resourcesDir = LUMIGRID_RESOURCES_DIR;
  options.seed = 1;
  options.frames = 6;
  // The old session is destroyed before the new one is built; with the assignment alone, both
  // would exist for a moment.
  session_.reset();
  session_ = std::make_unique<host::HostSession>(options, host::parseInputScript("1 background\n3 foreground\n", "test"));
  ASSERT_TRUE(session_->start()) << session_->error();
  // The window is uncovered while the game is in the background: "Paused" is drawn over it.
  bool exposed = false;
  // Goes through SDL's queue because run() is what reads the events here. The flag keeps it to one
  // event. Both hooks refer to locals of this test while the session lives until TearDown, so no
  // frame may run after the body ends.
  session_->addInputHook([&] {
    if (session_->inBackground() && !exposed) {
      SDL_Event e = windowEvent(SDL_WINDOWEVENT_EXPOSED);
      SDL_PushEvent(&e);
      exposed = true;
    }
  });
  int pausedWhileRunning = 0, running = 0;
  session_->addFrameHook([&](int64_t) {
    if (session_->inBackground()) return;
    ++running;
    if (dynamic_cast<host::PausedNotice*>(Director::sharedDirector()->getOverlay())) ++pausedWhileRunning;
  });
  EXPECT_EQ(window_->run(*session_), 0);
  EXPECT_TRUE(exposed);
  // Without a frame in the foreground, the zero expected below would prove nothing.
  EXPECT_GT(running, 0);
  EXPECT_EQ(pausedWhileRunning, 0) << "frames of the game drawn under \"Paused\"";
}

TEST_F(WindowEvents, F11TogglesFullscreenF3TheStatisticsAndTheFrameFollowsTheWindow) {
  // SDL's desktop fullscreen flag contains the plain fullscreen bit, so comparing with 0 is true
  // for either kind of fullscreen.
  const auto fullscreen = [&] { return (SDL_GetWindowFlags(window_->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; };
  send({key(SDLK_F11)});
  EXPECT_TRUE(fullscreen());
  send({key(SDLK_F11, KMOD_NONE, 1)});  // held: no flicker
  EXPECT_TRUE(fullscreen());
  send({key(SDLK_F11)});
  EXPECT_FALSE(fullscreen());
  // F3 shows and hides the statistics display.
  send({key(SDLK_F3)});
  EXPECT_TRUE(Director::sharedDirector()->isDisplayStats());
  // The repeat has to be ignored for this to end hidden: if it counted, the statistics would go
  // off and then on again.
  send({key(SDLK_F3, KMOD_NONE, 1), key(SDLK_F3)});
  EXPECT_FALSE(Director::sharedDirector()->isDisplayStats());
  // A resized window stretches the design over its new frame.
  SDL_SetWindowSize(window_->window(), 480, 600);
  // The event carries no size, so the new frame has to come from the window itself.
  send({windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)});
  EXPECT_EQ(Director::sharedDirector()->getFrameSize(), engine::Size(480, 600));
  send({mouseButton(SDL_MOUSEBUTTONDOWN, 240, 300)});
  // The axes now scale separately, by 1.5 and 1.25. The press is at the middle of the window, so x
  // is 160 of 320 and y is just under 240 of 480.
  EXPECT_EQ(recorder_.calls.back(), "began 160,239");
}

TEST_F(WindowEvents, FocusAndMinimisingAreTheBackgroundAndAPressedFingerIsCancelled) {
  send({mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
        windowEvent(SDL_WINDOWEVENT_MINIMIZED),                // already there: once
        mouseButton(SDL_MOUSEBUTTONUP, 100, 200),              // the cancelled finger does not end
        windowEvent(SDL_WINDOWEVENT_RESTORED), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
  // The finger is cancelled before the game hears of the background, and RESTORED with
  // FOCUS_GAINED makes a single return to the foreground.
  EXPECT_EQ(recorder_.calls, (std::vector<std::string>{"launched 640x960", "began 50,379", "cancelled 50,379",
                                                       "toBackground", "toForeground"}));
  EXPECT_FALSE(session_->inBackground());
  // While in the background no frame runs.
  send({windowEvent(SDL_WINDOWEVENT_MINIMIZED)});
  const unsigned long frames = Director::sharedDirector()->getTotalFrames();
  // The call still returns true in the background, although the frame count below stands still.
  EXPECT_TRUE(session_->runFrame(1.0f / 60));
  EXPECT_EQ(Director::sharedDirector()->getTotalFrames(), frames);
}

TEST_F(WindowEvents, ClosingAndCtrlQQuitAfterTheBackgroundHandlingAndSave) {
  engine::UserStore::shared().setIntegerForKey("kept", 7);
  send({key(SDLK_q), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});  // plain q: the game's key only
  EXPECT_FALSE(session_->finished());
  // The close request arrives when the session is already quitting, and must not add a second
  // "toBackground".
  send({key(SDLK_q, KMOD_LCTRL), windowEvent(SDL_WINDOWEVENT_CLOSE)});
  EXPECT_TRUE(session_->finished());
  EXPECT_EQ(recorder_.calls, (std::vector<std::string>{"launched 640x960", "key q down", "toBackground"}));
  // A separate store reads the file from disk, so the 7 shows that quitting wrote it; the shared
  // store would still have it in memory.
  engine::UserStore fresh;
  fresh.open(folder_ + "/data/" + engine::UserStore::kFileName);
  EXPECT_EQ(fresh.getIntegerForKey("kept", 0), 7);
}

TEST_F(WindowEvents, TheRunEndsOnSdlsQuitEventWithTheFingerCancelled) {
  SDL_Event down = mouseButton(SDL_MOUSEBUTTONDOWN, 320, 480);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PumpEvents();
  // Drops whatever SDL queued by itself, such as events from creating the window, so that run()
  // finds the press and then the quit.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  ASSERT_EQ(SDL_PushEvent(&down), 1);
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  EXPECT_EQ(window_->run(*session_), 0);
  EXPECT_TRUE(session_->finished());
  // The button is never released, so the quit has to cancel the finger, and does so before the
  // background handling.
  EXPECT_EQ(recorder_.calls,
            (std::vector<std::string>{"launched 640x960", "began 160,239", "cancelled 160,239", "toBackground"}));
}

}  // namespace
