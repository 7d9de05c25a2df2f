// Sprite animations played frame by frame at 1/60 s, and the texture and frame caches.
#include "render_fixture.h"

#include "engine/action_composite.h"
#include "engine/animate.h"
#include "engine/animation.h"

namespace render_test {
namespace {

using engine::Animate;
using engine::Animation;
using engine::SpriteFrame;

// Steps are a fixed 1/60 s, so the tests can count frames instead of seconds: a delay of 0.1 s is
// 6 calls of runFrames(1).
constexpr float kFrame = 1.0f / 60.0f;

class Animations : public DirectorTest {
 protected:
  // Tests ask for "red", "white" and the others by name, so the atlas has to be in place before a
  // test body runs.
  void SetUp() override {
    DirectorTest::SetUp();
    makeTestAtlas();
  }
  // A name the cache does not hold gives null, so a misspelt frame would reach an animation as a
  // null entry, which it drops with a log line.
  static SpriteFrame* frame(const char* name) {
    return engine::SpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
  }
  // Each pass also drains the autorelease pool. A raw pointer taken before this call stays usable
  // only if the scene, a running action or a RefPtr holds its object.
  void runFrames(int n) {
    for (int i = 0; i < n; ++i) director()->mainLoop(kFrame);
  }
};

TEST_F(Animations, ShowsEachFrameForItsDelayAndEndsOnTheLast) {
  engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("white");
  scene()->addChild(sprite);
  // Three frames of 0.1 s, twice: 0.6 s, 36 frames.
  Animation* animation = Animation::createWithSpriteFrames({frame("red"), frame("green"), frame("blue")}, 0.1f, 2);
  Animate* animate = Animate::create(animation);
  ASSERT_TRUE(animate);
  EXPECT_FLOAT_EQ(animate->getDuration(), 0.6f);
  sprite->runAction(animate);
  EXPECT_TRUE(sprite->isFrameDisplayed(frame("red")));  // at once, before the first step
  const struct {
    int frames;
    const char* shown;
  } timeline[] = {{5, "red"}, {1, "red"}, {1, "green"}, {6, "blue"}, {6, "red"}, {17, "blue"}};
  int elapsed = 0;
  for (const auto& step : timeline) {
    runFrames(step.frames);
    elapsed += step.frames;
    EXPECT_TRUE(sprite->isFrameDisplayed(frame(step.shown))) << "after " << elapsed << " frames";
  }
  EXPECT_EQ(sprite->numberOfRunningActions(), 0u);  // done after 36 frames
}

TEST_F(Animations, RestoresTheOriginalFrameWhenAskedEvenWhenStoppedEarly) {
  engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("white");
  scene()->addChild(sprite);
  // Kept beyond the frames that drain the pool: it is used again below.
  engine::RefPtr<Animation> animation = Animation::createWithSpriteFrames({frame("red"), frame("green")}, 0.05f);
  animation->setRestoreOriginalFrame(true);
  sprite->runAction(Animate::create(animation.get()));
  // Two frames of 0.05 s take 6 steps, so 10 run well past the end and the restored white is what
  // remains.
  runFrames(10);
  EXPECT_TRUE(sprite->isFrameDisplayed(frame("white")));

  // The action is held by the sprite only while it runs, and it is used again after two steps.
  // Those take 0.033 s of its 0.1 s, so it is still alive and still on red when stopped.
  engine::Action* running = sprite->runAction(Animate::create(animation.get()));
  runFrames(2);
  EXPECT_TRUE(sprite->isFrameDisplayed(frame("red")));
  sprite->stopAction(running);
  EXPECT_TRUE(sprite->isFrameDisplayed(frame("white")));
}

TEST_F(Animations, ReverseAndRepeatForeverPlayAsComposedActions) {
  engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("white");
  scene()->addChild(sprite);
  Animation* animation = Animation::createWithSpriteFrames({frame("red"), frame("green"), frame("blue")}, 0.1f);
  // The cast is needed because RepeatForever takes an interval action, while reverse() is declared
  // with a more general type.
  auto* backwards = static_cast<engine::ActionInterval*>(Animate::create(animation)->reverse());
  sprite->runAction(engine::RepeatForever::create(backwards));
  runFrames(1);
  EXPECT_TRUE(sprite->isFrameDisplayed(frame("blue")));
  runFrames(6);
  EXPECT_TRUE(sprite->isFrameDisplayed(frame("green")));
  runFrames(6);
  EXPECT_TRUE(sprite->isFrameDisplayed(frame("red")));
  runFrames(6);  // 19 frames: one into the second pass
  EXPECT_TRUE(sprite->isFrameDisplayed(frame("blue")));
  EXPECT_EQ(sprite->numberOfRunningActions(), 1u);
}

TEST_F(Animations, BadInputIsLoggedAndRefused) {
  LogCatcher logs;
  EXPECT_EQ(Animate::create(nullptr), nullptr);
  EXPECT_EQ(Animate::create(Animation::create()), nullptr);
  // The null entry is dropped and the negative delay gives way to the default, so a usable
  // animation of one frame is left for the node below.
  Animation* animation = Animation::createWithSpriteFrames({nullptr, frame("red")}, -1);
  EXPECT_EQ(animation->getFrames().size(), 1u);
  EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), Animation::kDefaultDelay);
  // On a node that is not a sprite the action only passes its time.
  engine::Node* node = engine::Node::create();
  scene()->addChild(node);
  node->runAction(Animate::create(animation));
  // Ten steps are 0.167 s, so this relies on one unit at the default delay being no longer than
  // that.
  runFrames(10);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
  EXPECT_TRUE(logs.contains("not a sprite"));
  // Five bad inputs went in: no animation, an empty one, a null frame, a negative delay and a node
  // that is no sprite.
  EXPECT_GE(logs.lines.size(), 5u);
}

// Starts without the atlas; the test that needs it makes it itself.
class Caches : public DirectorTest {};

TEST_F(Caches, TexturesLoadOnceAndUnusedOnesCanBeDropped) {
  auto* cache = engine::TextureCache::sharedTextureCache();
  engine::Texture* first = cache->addImage("test.png");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->pixelsWide(), 128);
  EXPECT_EQ(first->pixelsHigh(), 64);
  EXPECT_EQ(first->pixels()[3], 255);                   // top-left pixel: opaque white (a glyph)
  // Pixels are four bytes each with alpha last and no gap between rows, so pixel 8191 has its
  // alpha at 32767, the final byte.
  EXPECT_EQ(first->pixels()[(64 * 128 - 1) * 4 + 3], 0);  // bottom-right: transparent
  EXPECT_EQ(cache->addImage("test.png"), first);
  {
    // The RefPtr carries the sprite through the drain below. Without it the sprite would go with
    // the pool and its texture would already count as unused.
    engine::RefPtr<engine::Sprite> user = engine::Sprite::create("test.png");
    director()->mainLoop(0);  // drains the pool: only the cache and the sprite hold the texture
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->size(), 1u);
  }
  // The sprite went at the end of the block, leaving the cache as the only holder. After this call
  // the pointer in first must not be used.
  cache->removeUnusedTextures();
  EXPECT_EQ(cache->size(), 0u);

  LogCatcher logs;
  EXPECT_EQ(cache->addImage("missing.png"), nullptr);
  EXPECT_EQ(cache->addImage("test.fnt"), nullptr);  // not an image
  EXPECT_EQ(engine::Sprite::create("missing.png"), nullptr);
  EXPECT_TRUE(logs.contains("missing.png"));
  EXPECT_TRUE(logs.contains("cannot load image"));
}

TEST_F(Caches, SpriteFramesOutsideTheirTextureAreRefused) {
  // Made before the log catcher, so that the exact count at the end covers the refusals alone.
  engine::Texture* atlas = makeTestAtlas();
  LogCatcher logs;
  EXPECT_EQ(SpriteFrame::createWithTexture(atlas, engine::Rect(100, 0, 32, 32)), nullptr);
  EXPECT_EQ(SpriteFrame::createWithTexture(atlas, engine::Rect(-1, 0, 8, 8)), nullptr);
  // Rotated: 40 wide upright is 40 high in the atlas, which is only 64 - 32 = 32 high below y 32.
  EXPECT_EQ(SpriteFrame::createWithTexture(atlas, engine::Rect(0, 32, 40, 8), true, {}, {40, 8}), nullptr);
  // Upright 8 by 32 takes 32 by 8 in the atlas, so it ends at y 40 and fits.
  EXPECT_TRUE(SpriteFrame::createWithTexture(atlas, engine::Rect(0, 32, 8, 32), true, {}, {8, 32}));
  EXPECT_EQ(SpriteFrame::createWithTexture(nullptr, engine::Rect(0, 0, 8, 8)), nullptr);
  EXPECT_EQ(engine::SpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("nothing"), nullptr);
  EXPECT_EQ(engine::Sprite::createWithSpriteFrameName("nothing"), nullptr);
  EXPECT_TRUE(logs.contains("\"nothing\""));
  // One line for each of the six refusals. The accepted frame adds none, and a sprite with an
  // unknown frame name must log once, not twice.
  EXPECT_EQ(logs.lines.size(), 6u);
}

}  // namespace
}  // namespace render_test
