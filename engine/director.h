// The Director owns the frame loop and the running scene, and holds the engine's scheduler,
// action manager and dispatchers. One per process: Director::sharedDirector().
//
// One frame, mainLoop(dt), in this order:
//   0. the calling thread is the main thread; work other threads queued on MainThreadQueue runs;
//   1. a scene given to runWithScene / replaceScene / pushScene / popScene since the last frame
//      becomes the running scene (the old one exits and is cleaned up; the new one enters);
//   2. unless paused, the scheduler runs one frame of dt seconds (the actions first);
//   3. if a renderer is set and drawing is on, the running scene is drawn;
//   4. the current autorelease pool is drained;
//   5. after end(), the scenes are dropped and hasEnded() becomes true.
// The host chooses dt: real elapsed time in a window, a fixed 1/60 s headless.
//
// Sizes: the frame is the window in PIXELS; the design resolution is the layout in POINTS
// (320 x 480 for the game). The exact-fit policy stretches the design over the whole frame, so
// getWinSize(), getVisibleSize() and the design resolution are the same and the visible origin
// is (0, 0). Frame pixels have their origin at the TOP-left, y down (as windows report mouse
// positions); design points have theirs at the bottom-left, y up.
#pragma once

#include <memory>
#include <vector>

#include "engine/color.h"
#include "engine/geometry.h"
#include "engine/ref.h"
#include "engine/renderer.h"

namespace engine {

class ActionManager;
class KeypadDispatcher;
class Scene;
class Scheduler;
class StatsDisplay;
class TouchDispatcher;

class Director {
 public:
  static Director* sharedDirector();

  // --- Scenes (all applied at the start of the next frame) -------------------------------------
  // The first scene. With a scene already running it acts as replaceScene (logged).
  void runWithScene(Scene* scene);
  // The last replacement given before a frame wins. A null scene is logged and ignored.
  void replaceScene(Scene* scene);
  // The running scene is kept (paused, not cleaned up) under the new one.
  void pushScene(Scene* scene);
  // Back to the scene under the running one; with none, the same as end().
  void popScene();
  Scene* getRunningScene() const { return running_.get(); }
  // The scene that the next frame will switch to, if any.
  Scene* getNextScene() const { return next_.get(); }

  // --- Frame loop -------------------------------------------------------------------------------
  // With `draw` false the frame runs without step 3 (a host catching up on game time draws only
  // the last of several frames).
  void mainLoop(float dt, bool draw = true);
  // Seconds per frame the host should aim for (default 1/60).
  void setAnimationInterval(double seconds);
  double getAnimationInterval() const { return animationInterval_; }
  // The dt of the frame being run (or of the last one).
  float getDeltaTime() const { return deltaTime_; }
  unsigned long getTotalFrames() const { return totalFrames_; }
  // Pausing stops the scheduler and actions; drawing goes on.
  void pause();
  void resume();
  bool isPaused() const { return paused_; }
  // Stops and restarts drawing; the scheduler goes on.
  void stopAnimation();
  void startAnimation();
  bool isAnimating() const { return animating_; }
  // Seconds the last frame spent in step 2 (the update) and in step 3 (drawing).
  double getLastUpdateSeconds() const { return lastUpdateSeconds_; }
  double getLastDrawSeconds() const { return lastDrawSeconds_; }
  // The statistics display (StatsDisplay) over the running scene, off by default: a phone's
  // launch switches it off, the desktop host's F3 key toggles it. Turning it on makes the panel
  // (null, logged, when its font cannot be opened); it shows once half a second of frames is in.
  void setDisplayStats(bool on);
  bool isDisplayStats() const { return displayStats_; }
  StatsDisplay* getStatsDisplay() const { return statsDisplay_.get(); }
  // A node the host draws over whatever scene runs (a window's "Paused" notice), below the
  // statistics display; null (the default) for none. Retained while set.
  void setOverlay(Node* overlay);
  Node* getOverlay() const { return overlay_.get(); }
  // A host that shows the frame after mainLoop (a window presenting it) adds the time that took
  // to the last frame's drawing.
  void addPresentSeconds(double seconds);
  // A host that runs game work after mainLoop (a network's answers delivered between frames)
  // adds the time that took to the last frame, for the statistics display.
  void addAfterFrameSeconds(double seconds);
  // Asks to end: after the current frame (or at once outside a frame) the scenes exit and are
  // released, and hasEnded() turns true. The host leaves its loop then.
  void end();
  bool hasEnded() const { return ended_; }

  // --- Sizes and mapping -----------------------------------------------------------------------
  // Art pixels per point (default 1; the game runs at 2). Textures use it to size themselves.
  void setContentScaleFactor(float factor);
  float getContentScaleFactor() const { return contentScaleFactor_; }
  // The window in pixels. Non-positive sizes are logged and ignored.
  void setFrameSize(float width, float height);
  Size getFrameSize() const { return frameSize_; }
  // The layout in points, mapped onto the frame with exact fit. Non-positive sizes are logged and
  // ignored. Scenes and layers created afterwards take this size.
  void setDesignResolutionSize(float width, float height);
  Size getDesignResolutionSize() const { return designSize_; }
  Size getWinSize() const { return designSize_; }
  Size getWinSizeInPixels() const { return frameSize_; }
  Size getVisibleSize() const { return designSize_; }
  Vec2 getVisibleOrigin() const { return {}; }
  // Frame pixel per design point, horizontally and vertically.
  float getScaleX() const { return frameSize_.width / designSize_.width; }
  float getScaleY() const { return frameSize_.height / designSize_.height; }
  // A window position (pixels, top-left origin) to design points, and back.
  Vec2 framePixelsToDesign(const Vec2& pixel) const;
  Vec2 designToFramePixels(const Vec2& point) const;
  // The same mapping as a transform: design points -> frame pixels (y flipped).
  AffineTransform designToFrameTransform() const;
  // A design rectangle as the scissor rectangle of the frame pixels it covers (rounded outwards).
  ScissorRect designRectToFrameScissor(const Rect& rect) const;

  // --- Services ---------------------------------------------------------------------------------
  Scheduler* getScheduler() const { return scheduler_.get(); }
  ActionManager* getActionManager() const { return actionManager_.get(); }
  TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_.get(); }
  KeypadDispatcher* getKeypadDispatcher() const { return keypadDispatcher_.get(); }
  // Not owned; must outlive its use by the Director (unset it before destroying it).
  void setRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* getRenderer() const { return renderer_; }
  void setClearColor(const Color4B& color) { clearColor_ = color; }
  Color4B getClearColor() const { return clearColor_; }

  // For tests and the host's restarts: drops every scene (exit and cleanup), clears the
  // scheduler, actions, dispatchers and the main-thread queue, drains the pool and restores every setting to its
  // default (320 x 480 frame and design, scale factor 1, 1/60 s, not paused, drawing on).
  void reset();

  // Draws the running scene with the renderer now (mainLoop does this each frame).
  void drawScene();

 private:
  Director();
  ~Director();
  void applyNextScene();
  void purgeScenes();
  void restoreDefaults();
  void noteFrameForStats();

  RefPtr<Scheduler> scheduler_;
  RefPtr<ActionManager> actionManager_;
  std::unique_ptr<TouchDispatcher> touchDispatcher_;
  std::unique_ptr<KeypadDispatcher> keypadDispatcher_;
  Renderer* renderer_ = nullptr;  // not owned

  RefPtr<Scene> running_;
  RefPtr<Scene> next_;
  std::vector<RefPtr<Scene>> stack_;  // scenes under the running one (pushScene)
  bool nextIsPush_ = false;
  bool popPending_ = false;

  double animationInterval_ = 1.0 / 60;
  float deltaTime_ = 0;
  double lastUpdateSeconds_ = 0;
  double lastDrawSeconds_ = 0;
  bool displayStats_ = false;
  RefPtr<StatsDisplay> statsDisplay_;
  RefPtr<Node> overlay_;
  unsigned long totalFrames_ = 0;
  bool paused_ = false;
  bool animating_ = true;
  bool endRequested_ = false;
  bool ended_ = false;
  bool inFrame_ = false;
  float contentScaleFactor_ = 1;
  Size frameSize_{320, 480};
  Size designSize_{320, 480};
  Color4B clearColor_{0, 0, 0, 255};
};

}  // namespace engine
