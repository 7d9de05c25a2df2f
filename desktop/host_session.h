// One run of the game under the desktop host: sets the engine up from the options, launches the
// game (or the scene asked for), turns host events into engine events and runs frames. Runners
// (headless, window) drive it; they decide only how long each frame is and where events come from.
//
// Events may come from the input script (applied at the start of their frame, before the update)
// or from a runner (a window's mouse and keys), through the same calls. Every event the game
// receives is reported to the event hooks as an input-script event of the frame it precedes (the
// recorder writes them down), so touches and keys that the game could not receive (in the
// background, after the quit, a move or lift with no finger down, a second finger, a key going up
// that is not down or down twice) are dropped here.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "desktop/host_options.h"
#include "desktop/input_script.h"
#include "engine/frame_statistics.h"
#include "engine/geometry.h"

namespace host {

class HostSession {
 public:
  // Called after every frame that ran, with the number of that frame (0 for the first).
  using FrameHook = std::function<void(int64_t frame)>;
  // Called with every event the game receives, its frame the one it is applied before.
  using EventHook = std::function<void(const ScriptEvent& event)>;

  HostSession(HostOptions options, InputScript script);
  ~HostSession();  // resets the Director, so a process may run several sessions one after another
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  // setUp() then launch(). Returns false, with error() saying why, when the run cannot start.
  bool start() { return setUp() && launch(); }
  // Sets up the writable folder, the resource path, the random seed and the store. Plug-ins are
  // attached between this and launch() (a renderer must exist before the game loads textures).
  bool setUp();
  // Launches the game through its application delegate, or runs the --scene or empty scene.
  bool launch();
  const std::string& error() const { return error_; }
  const HostOptions& options() const { return options_; }
  const InputScript& inputScript() const { return script_; }
  // The seed of every random source (--seed, else the script's, else from the clock); after setUp.
  uint32_t seed() const { return seed_; }
  // The absolute writable folder, ending with '/'.
  const std::string& dataDir() const { return dataDir_; }

  // --- Events, in design points ---------------------------------------------------------------
  void touchDown(const engine::Vec2& point);
  void touchMove(const engine::Vec2& point);
  void touchUp(const engine::Vec2& point);
  // The Back key, and a key going down / up, through the Director's keypad dispatcher. What a
  // game controller means (`fromPad`) is not reported to the event hooks: its own events are.
  void backKey(bool fromPad = false);
  void keyDown(engine::KeyCode key, bool fromPad = false);
  void keyUp(engine::KeyCode key, bool fromPad = false);
  // A controller event of the script or the bot (pad or axis): passed to the pad driver (the
  // virtual controller), whose effect reaches the game through SDL as a real controller's does.
  void padInput(const ScriptEvent& event);
  void setPadDriver(std::function<void(const ScriptEvent&)> driver) { padDriver_ = std::move(driver); }
  // What reached the game from a controller, as script events (its buttons and axes, and the
  // key its pulling out pressed): reported to the event hooks with this frame's number.
  void notePad(ScriptEvent event);
  // Touches are cancelled, the game saves what it keeps, the store is flushed. While in the
  // background no frames run (frame numbers still advance).
  void enterBackground();
  void enterForeground();
  bool inBackground() const { return inBackground_; }
  // Quits as the player would: background handling (unless already in the background), then the
  // store is flushed. The run is then finished. Calling it again does nothing.
  void quit();

  // --- Frames -----------------------------------------------------------------------------------
  // Runs frame number frameIndex(): applies the script's events of that frame, then (unless in the
  // background or quitting) one engine frame of dt seconds and the frame hooks. Returns false when
  // the run is finished: a quit, the last of --frames, or the game ending the Director. A finished
  // run has quit (store flushed). With `draw` false the frame updates the game but draws nothing
  // (a window catching up draws only the last of its steps).
  bool runFrame(float dt, bool draw = true);
  // Whether the last frame that ran was drawn.
  bool lastFrameDrawn() const { return lastFrameDrawn_; }
  // What every engine frame of the run cost (Director timings and the renderer's counters).
  const engine::FrameStatistics& statistics() const { return statistics_; }
  // A runner that presents the last frame (a window) adds the seconds that took.
  void notePresent(double seconds);
  bool finished() const { return quit_; }
  // The number of the next frame to run.
  int64_t frameIndex() const { return frame_; }
  void addFrameHook(FrameHook hook) { hooks_.push_back(std::move(hook)); }
  // A frame hook that runs game code (a network's answers delivered after the frame): its time
  // counts as the frame's after-frame work in statistics().
  void addGameWorkHook(FrameHook hook) { gameWorkHooks_.push_back(std::move(hook)); }
  void addEventHook(EventHook hook) { eventHooks_.push_back(std::move(hook)); }
  // Called at the start of every frame, after the script's events of that frame and before the
  // update (in the background too): where input devices are read.
  void addInputHook(std::function<void()> hook) { inputHooks_.push_back(std::move(hook)); }

 private:
  bool setUpDataDir();
  void applyScriptEvents();
  void apply(const ScriptEvent& event);
  void saveStore();
  void chooseSeed();
  void report(ScriptEventKind kind, const engine::Vec2& point = {},
              engine::KeyCode key = engine::KeyCode::Space);
  void leaveForBackground();
  void recordStatistics();
  void runGameWorkHooks(int64_t frame);
  bool acceptsTouch() const { return !inBackground_ && !quit_; }

  HostOptions options_;
  InputScript script_;
  size_t nextEvent_ = 0;  // first script event not applied yet
  std::string error_;
  std::string dataDir_;
  std::vector<FrameHook> hooks_;
  std::vector<FrameHook> gameWorkHooks_;
  std::vector<EventHook> eventHooks_;
  std::vector<std::function<void()>> inputHooks_;
  std::function<void(const ScriptEvent&)> padDriver_;
  bool padDriverMissingLogged_ = false;
  uint32_t seed_ = 0;
  bool fingerDown_ = false;
  std::set<engine::KeyCode> keysDown_;
  bool lastFrameDrawn_ = false;
  engine::FrameStatistics statistics_;
  int64_t frame_ = 0;
  bool started_ = false;
  bool inBackground_ = false;
  bool quit_ = false;
};

}  // namespace host
