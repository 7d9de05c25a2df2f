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

  // The engine is ready: set up the director and run the first scene. False aborts the start.
  virtual bool applicationDidFinishLaunching() = 0;
  // The application went to the background (the player left it, or the window lost focus).
  virtual void applicationDidEnterBackground() = 0;
  // The application is about to come back.
  virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
