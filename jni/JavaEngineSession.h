// The engine's side of a Java host: what a phone's platform does for the game, reached through
// the native methods of com.ottervale.lumigrid2.GameEngine (EngineNatives.cpp). The Java host
// starts the game with its writable and resource folders and its frame size, then runs frames,
// sends touches in frame pixels (origin at the top left, as a view reports them), the Back key,
// pause and resume, and finally ends it.
//
// The engine is single-threaded: the thread that starts the game is its main thread, and every
// later call must come from it; a call from any other thread is logged and ignored. Other threads
// hand work over with engine::MainThreadQueue instead. Nor may a call come from inside a call of
// the game into Java (a host method calling back into the engine): it is logged and ignored too,
// since a frame run there would free what the game, waiting for its call, still uses. The game
// runs once per process: its singletons live until the process ends, so a second start is refused.
#pragma once

#include <memory>
#include <string>

class AppDelegate;

class JavaEngineSession {
 public:
  enum class TouchPhase { Down, Move, Up, Cancel };

  static JavaEngineSession& shared();
  ~JavaEngineSession();

  // Opens the profile's store in writableDir (created when missing), looks for content in
  // resourcesDir and launches the game on a frame of width x height pixels. False (logged) when
  // a folder is unusable, the size is not a frame size, the game was started before, or the game
  // does not launch.
  bool start(const std::string& writableDir, const std::string& resourcesDir, int width,
             int height);
  // One frame of dt seconds, with the queued work of other threads first. While paused no frame
  // runs. False once the game has ended (by the game itself or end()), or before start().
  bool frame(float dt);
  void touch(TouchPhase phase, int id, float x, float y);
  void backKey();
  // Going to the background: touches are cancelled, queued work runs (so its effect is saved
  // too), the game saves what it keeps, and the store is saved and checkpointed. Resume brings it
  // back.
  void pause();
  void resume();
  // A saved quit: pause unless paused, then the scenes are dropped. Later calls do nothing.
  void end();

  bool started() const { return app_ != nullptr; }
  bool running() const { return started() && !ended_; }

 private:
  JavaEngineSession() = default;
  // True on the main thread of a running game, outside any call of the game into Java; otherwise
  // logs why `what` is ignored.
  bool acceptCall(const char* what) const;
  // False, logged, inside a call of the game into Java.
  static bool notFromJavaCall(const char* what);
  static void saveStore();

  std::unique_ptr<AppDelegate> app_;
  bool paused_ = false;
  bool ended_ = false;
};
