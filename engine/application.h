// The application's life-cycle delegate. The game derives one class from Application and creates
// exactly one instance; the host (desktop program or phone glue) reaches it through
// sharedApplication() and reports the life-cycle events to it.
#pragma once

namespace engine {

class Application {
 public:
  // Becomes the shared application (a second live instance replaces the first, logged).
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Null when no application object exists.
  static Application* sharedApplication();

  // Whether the player is asked before a key ends the application: a desktop window's player
  // expects a question (the window's own ways out - closing it, its quit key - still quit at
  // once), a phone's Back leaves at once, and so do headless runs. Set by the host; false until
  // set. Kept apart from the application object, which the host may make later.
  static void setAsksBeforeQuitting(bool asks);
  static bool asksBeforeQuitting();

  // The engine is ready: set up the director and run the first scene. False aborts the start.
  virtual bool applicationDidFinishLaunching() = 0;
  // The application went to the background (the player left it, or the window lost focus).
  virtual void applicationDidEnterBackground() = 0;
  // The application is about to come back.
  virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
