/*
 * Drives the Director through whole frames to check scene changes, drawing, coordinate mapping,
 * rejected settings and reset, then checks the batching of a NullRenderer on its own. A scene
 * change is a request that waits for the next frame, so the scene tests alternate a request, a
 * call to runFrames and a look at the log. The scenes write into one vector held by the fixture,
 * which lets a whole sequence of events be compared at once. The Director is shared by the tests,
 * so the fixture resets it around each one.
 */
#include "engine/director.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/scheduler.h"
#include "engine_fixture.h"
#include "support/log_capture.h"

using namespace engine;

namespace {

// A scene that logs its life cycle and, when running, one line per update.
class LoggingScene : public Scene {
 public:
  // The reference from new is handed to autorelease, so a scene that is never retained still gets
  // freed. The log must outlive the scene, because even the destructor writes to it.
  static LoggingScene* create(std::string name, std::vector<std::string>* log) {
    auto* scene = new LoggingScene();
    scene->init();
    scene->name_ = std::move(name);
    scene->log_ = log;
    scene->autorelease();
    return scene;
  }
  void onEnter() override {
    Scene::onEnter();
    log_->push_back(name_ + " enter");
    // Scheduling on each enter matters for a scene that was pushed over: when it enters again
    // after a pop, its updates resume.
    scheduleUpdate();
  }
  void onExit() override {
    // Logged before the base call, the mirror image of onEnter, which logs after it.
    log_->push_back(name_ + " exit");
    Scene::onExit();
  }
  void cleanup() override {
    log_->push_back(name_ + " cleanup");
    Scene::cleanup();
  }
  void update(float) override { log_->push_back(name_ + " update"); }
  ~LoggingScene() override { log_->push_back(name_ + " freed"); }

 private:
  std::string name_;
  std::vector<std::string>* log_ = nullptr;
};

// Draws one untextured triangle per node.
class Triangle : public Node {
 public:
  static Triangle* create() {
    auto* t = new Triangle();
    t->autorelease();
    return t;
  }
  // The three points lie on one line, which is enough here: the tests count triangles and
  // submissions and read where the local origin landed, which lastFirstVertex keeps.
  void draw(Renderer& renderer, const AffineTransform& world) override {
    Vertex v[3];
    for (int i = 0; i < 3; ++i) {
      Vec2 p = world.apply({static_cast<float>(i), 0});
      v[i].x = p.x;
      v[i].y = p.y;
    }
    lastFirstVertex = world.apply({0, 0});
    renderer.drawTriangles(nullptr, v, 3, BlendMode::Alpha);
  }
  Vec2 lastFirstVertex;
};

class DirectorTest : public engine_test::EngineTest {
 protected:
  // Scenes still alive at the end of a test are released by the reset in TearDown and log once
  // more. As a fixture member this vector is destroyed only after TearDown, so those writes are
  // valid.
  std::vector<std::string> log_;
};

}  // namespace

TEST_F(DirectorTest, ReplacementTakesEffectAtTheStartOfTheNextFrame) {
  director()->runWithScene(LoggingScene::create("first", &log_));
  // runWithScene only queues the scene; nothing runs until a frame starts. That frame then both
  // enters and updates it.
  EXPECT_EQ(director()->getRunningScene(), nullptr);
  runFrames(1);
  EXPECT_EQ(log_, (std::vector<std::string>{"first enter", "first update"}));
  log_.clear();
  LoggingScene* second = LoggingScene::create("second", &log_);
  director()->replaceScene(second);
  EXPECT_NE(director()->getRunningScene(), second);
  runFrames(1);
  EXPECT_EQ(director()->getRunningScene(), second);
  // The old scene exits, is cleaned up and freed before the new one enters and updates.
  EXPECT_EQ(log_, (std::vector<std::string>{"first exit", "first cleanup", "first freed",
                                            "second enter", "second update"}));
}

// Scene a is displaced while still pending, so it never enters and logs neither exit nor cleanup.
// Its autorelease reference lasts until after the update of b, which is why "a freed" comes last.
TEST_F(DirectorTest, LastReplacementBeforeAFrameWins) {
  director()->runWithScene(LoggingScene::create("a", &log_));
  director()->replaceScene(LoggingScene::create("b", &log_));
  director()->replaceScene(nullptr);  // logged, ignored
  runFrames(1);
  EXPECT_EQ(log_, (std::vector<std::string>{"b enter", "b update", "a freed"}));
}

// A push makes the scene below exit without cleanup, since it is kept for later. The popped scene
// gets the full sequence of exit, cleanup and free before the one below enters again.
TEST_F(DirectorTest, PushKeepsTheSceneBelowAndPopReturnsToIt) {
  LoggingScene* below = LoggingScene::create("below", &log_);
  director()->runWithScene(below);
  runFrames(1);
  director()->pushScene(LoggingScene::create("top", &log_));
  runFrames(1);
  director()->popScene();
  runFrames(1);
  EXPECT_EQ(director()->getRunningScene(), below);
  EXPECT_EQ(log_, (std::vector<std::string>{"below enter", "below update", "below exit",
                                            "top enter", "top update", "top exit", "top cleanup",
                                            "top freed", "below enter", "below update"}));
}

TEST_F(DirectorTest, EndDropsTheScenesAfterTheFrame) {
  director()->runWithScene(LoggingScene::create("only", &log_));
  runFrames(1);
  // Calling end() from a scheduled callback puts the request in the middle of a frame, while the
  // scene is still in use. By the time that frame returns, the scene has to be gone.
  director()->getScheduler()->schedule([](float) { Director::sharedDirector()->end(); }, nullptr,
                                       "end", 0, 0, 0, false);
  runFrames(1);
  EXPECT_TRUE(director()->hasEnded());
  EXPECT_EQ(director()->getRunningScene(), nullptr);
  EXPECT_EQ(log_.back(), "only freed");
  std::size_t lines = log_.size();
  runFrames(3);  // an ended director runs no more frames
  EXPECT_EQ(log_.size(), lines);
}

TEST_F(DirectorTest, DrawsOnlyWithARendererAndWhileAnimating) {
  NullRenderer renderer;
  Scene* scene = startScene();
  for (int i = 0; i < 3; ++i) scene->addChild(Triangle::create());
  runFrames(1);  // no renderer yet
  director()->setRenderer(&renderer);
  runFrames(2);
  EXPECT_EQ(renderer.frameCount(), 2);
  // Same texture, blend and scissor: the three triangles merge into one submission.
  EXPECT_EQ(renderer.submissionCount(), 1);
  // The submission and triangle counts cover the last frame alone: two frames were drawn, yet the
  // result is 3 triangles and not 6. frameCount, in contrast, keeps adding up.
  EXPECT_EQ(renderer.triangleCount(), 3);
  director()->stopAnimation();
  runFrames(2);
  EXPECT_EQ(renderer.frameCount(), 2);
  director()->startAnimation();
  runFrames(1);
  EXPECT_EQ(renderer.frameCount(), 3);
  // The renderer is a local that dies before TearDown runs, so the Director must let go of its
  // pointer here.
  director()->setRenderer(nullptr);
}

// Each axis scales by frame size over design size, here 640 / 320 = 2 and 960 / 480 = 2, and y is
// flipped. The content scale factor of 2 has no part in this: the window size stays 320 by 480.
TEST_F(DirectorTest, ExactFitMapsDesignPointsOntoFramePixels) {
  director()->setFrameSize(640, 960);
  director()->setDesignResolutionSize(320, 480);
  director()->setContentScaleFactor(2);
  EXPECT_EQ(director()->getWinSize(), Size(320, 480));
  EXPECT_EQ(director()->getVisibleSize(), Size(320, 480));
  EXPECT_EQ(director()->getVisibleOrigin(), Vec2(0, 0));
  // Frame pixels: top-left origin, y down.
  EXPECT_EQ(director()->designToFramePixels({0, 0}), Vec2(0, 960));
  EXPECT_EQ(director()->designToFramePixels({320, 480}), Vec2(640, 0));
  // Back to design space: x = 100 / 2 = 50 and y = (960 - 200) / 2 = 380.
  EXPECT_EQ(director()->framePixelsToDesign({100, 200}), Vec2(50, 380));
  EXPECT_EQ(director()->framePixelsToDesign(director()->designToFramePixels({12.5f, 33})),
            Vec2(12.5f, 33));
  // The scissor's y is the top edge of the rectangle, measured from the top of the frame: 960 -
  // (20 + 50) * 2 = 820.
  ScissorRect scissor = director()->designRectToFrameScissor(Rect(10, 20, 100, 50));
  EXPECT_EQ(scissor, (ScissorRect{20, 820, 200, 100, true}));
  // A stretched frame scales each axis on its own.
  director()->setFrameSize(640, 480);
  // Now x still doubles but y scales by 480 / 480 = 1, so 240 maps to 480 - 240 = 240.
  EXPECT_EQ(director()->designToFramePixels({320, 240}), Vec2(640, 240));

  // Drawing goes through the same mapping.
  NullRenderer renderer;
  director()->setRenderer(&renderer);
  Scene* scene = startScene();
  Triangle* t = Triangle::create();
  t->setPosition(10, 20);
  scene->addChild(t);
  runFrames(1);
  // The node's origin (10, 20) gives x = 10 * 2 = 20 and y = 480 - 20 = 460.
  EXPECT_EQ(t->lastFirstVertex, Vec2(20, 460));
  director()->setRenderer(nullptr);
}

TEST_F(DirectorTest, BadSettingsAreLoggedAndIgnored) {
  LogCapture log;
  director()->setFrameSize(0, 100);
  director()->setDesignResolutionSize(-1, 5);
  director()->setContentScaleFactor(0);
  director()->setAnimationInterval(-1);
  // One line for each of the four rejected calls. The values read below are those that the
  // fixture's reset left in place.
  EXPECT_EQ(log.lines.size(), 4u);
  EXPECT_EQ(director()->getFrameSize(), Size(320, 480));
  EXPECT_EQ(director()->getContentScaleFactor(), 1);
  EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60);
}

TEST_F(DirectorTest, ResetDropsEverything) {
  director()->runWithScene(LoggingScene::create("s", &log_));
  runFrames(1);
  director()->pause();
  director()->setContentScaleFactor(2);
  director()->reset();
  EXPECT_EQ(director()->getRunningScene(), nullptr);
  EXPECT_FALSE(director()->isPaused());
  EXPECT_EQ(director()->getContentScaleFactor(), 1);
  EXPECT_EQ(director()->getTotalFrames(), 0u);
  EXPECT_EQ(log_.back(), "s freed");
  // Actions still run after a reset (the action manager is scheduled again).
  Scene* scene = startScene();
  Node* node = Node::create();
  scene->addChild(node);
  node->runAction(MoveBy::create(0.1f, {1, 0}));
  // Six frames of 1/60 s make up the action's 0.1 s, so the node covers its full distance of 1. A
  // pause surviving the reset would leave it at 0.
  runFrames(6);
  EXPECT_EQ(node->getPositionX(), 1);
}

TEST(Renderer, BatchesMergeOnlyConsecutiveDrawsWithTheSameState) {
  NullRenderer renderer;
  Vertex tri[3];
  auto* texA = reinterpret_cast<Texture*>(0x10);  // opaque: the renderer never looks inside
  auto* texB = reinterpret_cast<Texture*>(0x20);
  renderer.beginFrame({0, 0, 0, 255});
  renderer.drawTriangles(texA, tri, 3, BlendMode::Alpha);
  renderer.drawTriangles(texA, tri, 3, BlendMode::Alpha);     // merged
  renderer.drawTriangles(texB, tri, 3, BlendMode::Alpha);     // new texture
  renderer.drawTriangles(texB, tri, 3, BlendMode::Additive);  // new blend
  renderer.pushScissor({0, 0, 10, 10, true});
  renderer.drawTriangles(texB, tri, 3, BlendMode::Additive);  // new scissor
  renderer.pushScissor({5, 5, 10, 10, true});
  // The outer area ends at 10 on both axes and the inner one starts at 5, which leaves 5 by 5.
  EXPECT_EQ(renderer.currentScissor(), (ScissorRect{5, 5, 5, 5, true}));  // nested: intersected
  renderer.popScissor();
  renderer.popScissor();
  renderer.popScissor();                                   // one too many: logged
  renderer.drawTriangles(texA, tri, 2, BlendMode::Alpha);  // not whole triangles: ignored
  renderer.drawTriangles(texA, tri, 3, BlendMode::Alpha);
  renderer.endFrame();
  // The five submissions are the merged pair, the new texture, the new blend, the new scissor and
  // the last draw. The six accepted draws hold one triangle each; the call with 2 vertices adds
  // nothing.
  EXPECT_EQ(renderer.submissionCount(), 5);
  EXPECT_EQ(renderer.triangleCount(), 6);
  // Starting a frame clears the per-frame count but not the running total.
  renderer.beginFrame({0, 0, 0, 255});
  EXPECT_EQ(renderer.submissionCount(), 0);
  EXPECT_EQ(renderer.totalSubmissions(), 5);
}
