/*
 * Runs the game frame by frame: mainLoop drains the main-thread queue, applies a requested scene
 * change, updates the scheduler, draws, and then empties the autorelease pool. Scene requests are
 * only noted in next_ and two flags, so a scene is not swapped out in the middle of an update.
 * end() inside a frame is likewise put off until that frame is over. The size methods convert
 * between design points, with y up, and frame pixels, with y down.
 */
#include "engine/director.h"

#include <chrono>
#include <cmath>

#include "engine/action_manager.h"
#include "engine/autorelease_pool.h"
#include "engine/keypad_dispatcher.h"
#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "engine/scene.h"
#include "engine/scheduler.h"
#include "engine/stats_display.h"
#include "engine/touch_dispatcher.h"

namespace engine {

Director* Director::sharedDirector() {
  // Never destroyed: nodes released during process exit still reach the scheduler through it.
  static Director* director = new Director();
  return director;
}

Director::Director()
    : scheduler_(RefPtr<Scheduler>::adopt(new Scheduler())),
      actionManager_(RefPtr<ActionManager>::adopt(new ActionManager())),
      touchDispatcher_(std::make_unique<TouchDispatcher>()),
      keypadDispatcher_(std::make_unique<KeypadDispatcher>()) {
  // Needs the scheduler and the action manager, so it runs after the initializers have made them.
  restoreDefaults();
}

Director::~Director() = default;

void Director::restoreDefaults() {
  // The actions run first in every frame, before any update callback.
  ActionManager* actions = actionManager_.get();
  // Registered here and not in the constructor because reset() unschedules everything, this
  // callback included, before it calls restoreDefaults. The raw pointer is good as long as
  // actionManager_ holds the manager.
  scheduler_->scheduleUpdate([actions](float dt) { actions->update(dt); }, actions,
                             Scheduler::kPrioritySystem, false);
  animationInterval_ = 1.0 / 60;
  deltaTime_ = 0;
  lastUpdateSeconds_ = 0;
  lastDrawSeconds_ = 0;
  displayStats_ = false;
  statsDisplay_.reset();
  overlay_.reset();
  totalFrames_ = 0;
  paused_ = false;
  animating_ = true;
  endRequested_ = false;
  ended_ = false;
  contentScaleFactor_ = 1;
  frameSize_ = {320, 480};
  designSize_ = {320, 480};
  clearColor_ = {0, 0, 0, 255};
  renderer_ = nullptr;
}

// --- Scenes -------------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
  if (running_ || next_) log("Director::runWithScene: a scene is already running; replaced");
  replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
  if (!scene) {
    log("Director::replaceScene: null scene ignored");
    return;
  }
  // The last request before the next frame wins. After a push and then a replace in one frame, the
  // pushed scene is dropped and nothing goes on the stack.
  next_ = scene;
  nextIsPush_ = false;
  popPending_ = false;
}

void Director::pushScene(Scene* scene) {
  if (!scene) {
    log("Director::pushScene: null scene ignored");
    return;
  }
  next_ = scene;
  nextIsPush_ = true;
  popPending_ = false;
}

void Director::popScene() {
  // The stack holds only the scenes beneath the running one, so when it is empty there is nothing
  // to return to and the game ends.
  if (stack_.empty()) {
    end();
    return;
  }
  next_ = stack_.back();
  // The scene stays on the stack until the change is applied; a replaceScene or pushScene before
  // then cancels the pop and leaves the stack as it was.
  popPending_ = true;
  nextIsPush_ = false;
}

void Director::applyNextScene() {
  if (!next_) return;
  // next_ and the flags are taken and cleared before any scene callback runs, so a scene change
  // requested from onExit or onEnter is kept for the next frame.
  RefPtr<Scene> incoming = std::move(next_);
  next_.reset();
  RefPtr<Scene> outgoing = running_;
  bool keepOutgoing = nextIsPush_;
  if (popPending_) stack_.pop_back();
  nextIsPush_ = popPending_ = false;
  if (outgoing) {
    if (outgoing->isRunning()) outgoing->onExit();
    // A pushed-over scene leaves the screen but skips cleanup, since it will be entered again when
    // popped.
    if (keepOutgoing) {
      stack_.push_back(outgoing);
    } else {
      outgoing->cleanup();
    }
  }
  // Let the old scene go before the new one enters, so what only it used can be freed first.
  running_ = incoming;
  outgoing.reset();
  if (!running_->isRunning()) {
    running_->onEnter();
    running_->onEnterTransitionDidFinish();
  }
}

void Director::purgeScenes() {
  next_.reset();
  if (running_) {
    // Moved out first, so running_ is already empty while the scene's own callbacks run.
    RefPtr<Scene> scene = std::move(running_);
    running_.reset();
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
  }
  while (!stack_.empty()) {
    RefPtr<Scene> scene = stack_.back();
    stack_.pop_back();
    // No onExit here: stacked scenes had theirs when another scene was pushed over them.
    scene->cleanup();
  }
  nextIsPush_ = popPending_ = false;
}

// --- Frame loop ---------------------------------------------------------------------------------

void Director::mainLoop(float dt, bool draw) {
  if (ended_) return;
  if (inFrame_) {
    log("Director::mainLoop: called from inside a frame; ignored");
    return;
  }
  // Written as a negated comparison so that NaN is caught along with negative times.
  if (!(dt >= 0)) {
    log("Director::mainLoop: invalid frame time %f; 0 used", static_cast<double>(dt));
    dt = 0;
  }
  inFrame_ = true;
  deltaTime_ = dt;
  ++totalFrames_;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  MainThreadQueue& queue = MainThreadQueue::shared();
  queue.bindToCurrentThread();
  // Queued work comes before the scene change, so a scene it asks for is entered in this same
  // frame. One asked for during the scheduler update waits for the next frame.
  queue.drain();
  applyNextScene();
  // Pausing stops the update callbacks and the actions, which run through the scheduler; queued
  // work, scene changes and drawing go on.
  if (!paused_) scheduler_->update(dt);
  const Clock::time_point updated = Clock::now();
  const bool drawing = draw && renderer_ && animating_;
  if (drawing) drawScene();
  lastUpdateSeconds_ = std::chrono::duration<double>(updated - start).count();
  lastDrawSeconds_ = drawing ? std::chrono::duration<double>(Clock::now() - updated).count() : 0;
  if (displayStats_ && statsDisplay_) noteFrameForStats();
  // Drained after drawing, so objects auto-released during the update can still be drawn in this
  // frame.
  AutoreleasePool::current().clear();
  inFrame_ = false;
  // By now no update or draw is on the call stack, so the scenes can be torn down. The second
  // drain releases what their teardown auto-released.
  if (endRequested_) {
    purgeScenes();
    AutoreleasePool::current().clear();
    ended_ = true;
  }
}

void Director::drawScene() {
  if (!renderer_) return;
  renderer_->beginFrame(clearColor_);
  // Later visits draw on top: the overlay covers the scene, and the statistics cover both.
  if (running_) running_->visit(*renderer_, designToFrameTransform());
  if (overlay_) overlay_->visit(*renderer_, designToFrameTransform());
  if (displayStats_ && statsDisplay_) statsDisplay_->visit(*renderer_, designToFrameTransform());
  renderer_->endFrame();
}

void Director::setDisplayStats(bool on) {
  displayStats_ = on;
  if (on && !statsDisplay_) {
    statsDisplay_ = StatsDisplay::create();
    if (!statsDisplay_) log("Director: the statistics display could not be made");
  }
}

void Director::setOverlay(Node* overlay) { overlay_ = overlay; }

void Director::addPresentSeconds(double seconds) {
  if (!(seconds > 0)) return;
  // Adds to the time mainLoop stored for the frame. mainLoop overwrites that value, so this
  // belongs after the frame it measures.
  lastDrawSeconds_ += seconds;
  if (displayStats_ && statsDisplay_) statsDisplay_->addDrawTime(seconds * 1000);
}

void Director::addAfterFrameSeconds(double seconds) {
  if (!(seconds > 0)) return;
  if (displayStats_ && statsDisplay_) statsDisplay_->addAfterFrameTime(seconds * 1000);
}

void Director::noteFrameForStats() {
  FrameSample sample;
  sample.updateMs = lastUpdateSeconds_ * 1000;
  sample.drawMs = lastDrawSeconds_ * 1000;
  if (renderer_) {
    sample.submissions = renderer_->submissionCount();
    // A sprite counts as two triangles, so 200 triangles are shown as 100 sprites. With another
    // kind of renderer the sprite count keeps its default.
    if (auto* batching = dynamic_cast<BatchingRenderer*>(renderer_)) sample.sprites = batching->triangleCount() / 2;
  }
  statsDisplay_->addFrame(sample);
}

void Director::setAnimationInterval(double seconds) {
  if (!(seconds > 0)) {
    log("Director::setAnimationInterval: %f is not a positive interval; ignored", seconds);
    return;
  }
  animationInterval_ = seconds;
}

void Director::pause() {
  paused_ = true;
}
void Director::resume() {
  paused_ = false;
}
void Director::stopAnimation() {
  animating_ = false;
}
void Director::startAnimation() {
  animating_ = true;
}

void Director::end() {
  endRequested_ = true;
  // Outside a frame the teardown happens at once; inside one, mainLoop does it at the end.
  // Afterwards mainLoop returns immediately until reset() clears ended_.
  if (!inFrame_) {
    purgeScenes();
    AutoreleasePool::current().clear();
    ended_ = true;
  }
}

// --- Sizes --------------------------------------------------------------------------------------

void Director::setContentScaleFactor(float factor) {
  if (!(factor > 0)) {
    log("Director::setContentScaleFactor: %f is not a positive factor; ignored",
        static_cast<double>(factor));
    return;
  }
  contentScaleFactor_ = factor;
}

void Director::setFrameSize(float width, float height) {
  if (!(width > 0) || !(height > 0)) {
    log("Director::setFrameSize: %f x %f is not a window size; ignored", static_cast<double>(width),
        static_cast<double>(height));
    return;
  }
  frameSize_ = {width, height};
}

void Director::setDesignResolutionSize(float width, float height) {
  if (!(width > 0) || !(height > 0)) {
    log("Director::setDesignResolutionSize: %f x %f is not a design size; ignored",
        static_cast<double>(width), static_cast<double>(height));
    return;
  }
  designSize_ = {width, height};
}

Vec2 Director::framePixelsToDesign(const Vec2& pixel) const {
  // Undoes designToFramePixels. With both scales 2 and a frame height of 960, pixel (100, 160)
  // becomes (100 / 2, (960 - 160) / 2) = (50, 400).
  return {pixel.x / getScaleX(), (frameSize_.height - pixel.y) / getScaleY()};
}

Vec2 Director::designToFramePixels(const Vec2& point) const {
  return {point.x * getScaleX(), frameSize_.height - point.y * getScaleY()};
}

AffineTransform Director::designToFrameTransform() const {
  // The same mapping as designToFramePixels in matrix form; the negative y scale and the frame
  // height as offset flip the axis.
  return {getScaleX(), 0, 0, -getScaleY(), 0, frameSize_.height};
}

ScissorRect Director::designRectToFrameScissor(const Rect& rect) const {
  // The flip turns the largest design y into the top edge in pixels.
  Vec2 topLeft = designToFramePixels({rect.minX(), rect.maxY()});
  Vec2 bottomRight = designToFramePixels({rect.maxX(), rect.minY()});
  int left = static_cast<int>(std::floor(topLeft.x));
  int top = static_cast<int>(std::floor(topLeft.y));
  int right = static_cast<int>(std::ceil(bottomRight.x));
  int bottom = static_cast<int>(std::ceil(bottomRight.y));
  // The size comes from the rounded edges, so partly covered pixels stay inside. At scale 1.5,
  // design x from 1 to 4 maps to 1.5 to 6, giving left 1, right 6 and width 5.
  return {left, top, right - left, bottom - top, true};
}

// --- Reset --------------------------------------------------------------------------------------

void Director::reset() {
  // Pending work goes first, so that nothing queued for the old game runs in the next one.
  MainThreadQueue::shared().clear();
  purgeScenes();
  actionManager_->removeAllActions();
  scheduler_->unscheduleAll();
  touchDispatcher_->removeAllDelegates();
  touchDispatcher_->cancelAllTouches();
  touchDispatcher_->setDispatchEvents(true);
  keypadDispatcher_->removeAllDelegates();
  AutoreleasePool::current().clear();
  // Releases above may have scheduled or run things again; clear once more, then restore.
  actionManager_->removeAllActions();
  scheduler_->unscheduleAll();
  inFrame_ = false;
  // Must come last: the unscheduleAll above would remove the action manager's callback that this
  // puts back.
  restoreDefaults();
}

}  // namespace engine
