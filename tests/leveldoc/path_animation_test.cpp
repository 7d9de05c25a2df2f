// Path movement with its ended notification (both observer forms and the notification centre),
// the document's paused flag, and sprite animations from the sheet document.
#include <gtest/gtest.h>

#include <set>

#include "engine/notification_center.h"
#include "engine/sprite_frame_cache.h"
#include "leveldoc/level_loader.h"
#include "loader_fixture.h"
#include "support/log_capture.h"

namespace leveldoc {
namespace {

using leveldoc_test::LoaderTest;

// Tests call load() first, since loader_ is empty until then, and look sprites up by unique name
// afterwards.
class PathTest : public LoaderTest {
 protected:
  // Without text the level comes from level.plhs in the fixture folder. With text the name
  // "path.plhs" is simply passed along with it. addObjects then builds the level into root_, which
  // belongs to the running scene, so frames() moves its sprites.
  void load(const char* text = nullptr) {
    loader_ = text ? LevelLoader::createWithText(text, "path.plhs") : LevelLoader::create("level.plhs");
    loader_->addObjects(root_);
  }
  // Counts the path-ended notifications posted for `sprite`.
  void countNotifications(LevelSprite* sprite) {
    // The lambda adds to the fixture's own counter, so calls for several sprites would add up in
    // one total.
    engine::NotificationCenter::sharedNotificationCenter()->addObserver(
        sprite, [this](engine::Ref*) { ++notifications_; }, kPathMovementEndedNotification,
        sprite);
  }
  engine::RefPtr<LevelLoader> loader_;
  int notifications_ = 0;
};

// Sprite "r" has offsets from its position (100, 100): it runs to (140, 100), then to (140, 120).
// "idle" has absolute points and no startAtLaunch, so it stays at (10, 10) until it is started.
const char* kReverseDocument = R"({"format": "lumigrid-level", "version": 1, "layers": [
  {"name": "L", "sprites": [
    {"name": "r", "sheet": {"document": "test.pshs", "name": "main"}, "frame": "red",
     "position": [100, 100],
     "path": {"points": [[0, 0], [40, 0], [40, 20]], "relative": true, "speed": 120,
              "ends": "reverse", "startAtLaunch": true}},
    {"name": "idle", "sheet": {"document": "test.pshs", "name": "main"}, "frame": "red",
     "position": [10, 10],
     "path": {"points": [[0, 0], [10, 0]], "duration": 0.25, "ends": "restart"}}]}]})";

TEST_F(PathTest, AStopPathEndsOnceOnItsLastPointAndNotifies) {
  load();
  LevelSprite* mover = loader_->spriteWithUniqueName("mover");  // (0,0) -> (60,0) in 0.5 s
  ASSERT_TRUE(mover->isMovingOnPath());
  int observed = 0;
  mover->setPathEndedObserver([&](LevelSprite* s) {
    EXPECT_EQ(s, mover);
    ++observed;
  });
  countNotifications(mover);
  // 15 frames are 0.25 s, half of the path, hence x near 30. A frame moves the sprite 2 points, so
  // the tolerance is less than one frame.
  frames(15);
  EXPECT_NEAR(mover->getPositionX(), 30, 1.5);
  EXPECT_EQ(mover->getPositionY(), 0);
  EXPECT_EQ(observed, 0);
  // 35 frames in total are about 0.58 s, past the end at 0.5 s. At the same speed that would reach
  // x = 70, so the exact (60, 0) below shows that the sprite stops on its last point.
  frames(20);
  EXPECT_EQ(observed, 1);
  EXPECT_EQ(notifications_, 1);
  EXPECT_EQ(mover->getPosition(), engine::Vec2(60, 0));
  EXPECT_FALSE(mover->isMovingOnPath());
  frames(30);
  EXPECT_EQ(observed, 1);
  EXPECT_EQ(notifications_, 1);
}

TEST_F(PathTest, WhileTheDocumentIsPausedSpritesStandStillOnTheirPaths) {
  load();
  LevelSprite* mover = loader_->spriteWithUniqueName("mover");
  int observed = 0;
  mover->setPathEndedObserver([&](LevelSprite*) { ++observed; });
  EXPECT_FALSE(loader_->isPaused());
  frames(15);
  loader_->setPaused(true);
  engine::Vec2 held = mover->getPosition();
  // One second is twice the length of the path. If time still counted during the pause, the sprite
  // would have moved and its observer been called.
  frames(60);
  EXPECT_EQ(mover->getPosition(), held);
  EXPECT_EQ(observed, 0);
  loader_->setPaused(false);
  // A quarter of a second of the path is left, which is 15 frames; 20 leave some slack.
  frames(20);
  EXPECT_EQ(observed, 1);
  EXPECT_EQ(mover->getPosition(), engine::Vec2(60, 0));
}

class Receiver : public engine::Ref {
 public:
  // Stores the sprite and does not just count, so the test also checks which sprite was passed.
  // The callback receives a plain Node, and fromNode gets the LevelSprite back from it.
  void ended(engine::Node* node) { ended_.push_back(LevelSprite::fromNode(node)); }
  std::vector<LevelSprite*> ended_;
};

TEST_F(PathTest, AReversePathRunsBackAndForthNotifyingEveryPass) {
  const char* paused = R"({"format": "lumigrid-level", "version": 1, "paused": true,
                           "layers": []})";
  EXPECT_TRUE(LevelLoader::createWithText(paused, "paused.plhs")->isPaused());
  load(kReverseDocument);
  LevelSprite* r = loader_->spriteWithUniqueName("r");  // 60 points at 120/s: 0.5 s a pass
  // Held for the whole test, because "r" goes on notifying it at the end of each pass.
  engine::RefPtr<Receiver> receiver = engine::RefPtr<Receiver>::adopt(new Receiver());
  r->setPathEndedObserver(receiver.get(), callfuncN_selector(Receiver::ended));
  countNotifications(r);
  frames(24);  // 0.4 s: 48 points along, on the second leg
  // Of the 48 points the first leg takes 40, and the other 8 go up the second: (140, 108).
  EXPECT_NEAR(r->getPositionX(), 140, 0.5);
  EXPECT_NEAR(r->getPositionY(), 108, 1);
  frames(21);  // 0.75 s: half way back
  EXPECT_EQ(receiver->ended_, (std::vector<LevelSprite*>{r}));
  // 0.25 s into the way back is 30 points from (140, 120): 20 down the second leg and 10 along the
  // first, which gives (130, 100).
  EXPECT_NEAR(r->getPositionX(), 130, 1.5);
  EXPECT_NEAR(r->getPositionY(), 100, 0.01);
  frames(16);  // past 1.0 s: back at the start, the second pass ended
  EXPECT_EQ(receiver->ended_.size(), 2u);
  EXPECT_EQ(notifications_, 2);
  EXPECT_TRUE(r->isMovingOnPath());
  // 61 frames are just over 1 s, so a third pass has begun and the sprite may be about 2 points
  // out from the start again.
  EXPECT_NEAR(r->getPositionX(), 100, 2.5);

  // A path that does not start at launch waits to be started; stopping holds the sprite.
  LevelSprite* idle = loader_->spriteWithUniqueName("idle");
  EXPECT_TRUE(idle->hasPath());
  EXPECT_FALSE(idle->isMovingOnPath());
  EXPECT_EQ(idle->getPosition(), engine::Vec2(10, 10));
  idle->startPathMovement();  // absolute points: it jumps to the path's start, (0, 0)
  // 10 points in 0.25 s are 40 a second, so 6 frames bring it to x = 4. Had stopPathMovement not
  // held it, 6 more would make that 8.
  frames(6);
  EXPECT_NEAR(idle->getPositionX(), 4, 0.5);
  EXPECT_EQ(idle->getPositionY(), 0);
  idle->stopPathMovement();
  frames(6);
  EXPECT_NEAR(idle->getPositionX(), 4, 0.5);
}

TEST_F(PathTest, ObserversMayRestartOrRemoveTheSpriteWhenThePathEnds) {
  load();
  LevelSprite* mover = loader_->spriteWithUniqueName("mover");
  PathDescription back;
  back.points = {{60, 0}, {60, 30}};
  back.duration = 0.25f;
  int passes = 0;
  // The observer changes the sprite from inside its own notification. On the first call it sets a
  // new path, and the second call shows that the observer stays in place when the path is
  // replaced. On that call it removes the sprite from the scene.
  mover->setPathEndedObserver([&](LevelSprite* s) {
    if (++passes == 1) {
      ASSERT_TRUE(s->prepareMovementOnPath(back));
      s->startPathMovement();
    } else {
      s->removeFromParent();
    }
  });
  // The first path ends at frame 30 and the new one needs 15 more, so at frame 40 the second pass
  // is still running. By frame 60 it has ended.
  frames(40);
  EXPECT_EQ(passes, 1);
  EXPECT_TRUE(mover->isMovingOnPath());
  frames(20);
  EXPECT_EQ(passes, 2);
  frames(2);  // the removed sprite is gone, and lookups forget it
  EXPECT_EQ(loader_->spriteWithUniqueName("mover"), nullptr);

  LogCapture log;
  PathDescription still;
  // Two equal points make a path of no length, so a speed gives no time to travel. Such a path is
  // refused and logged.
  still.points = {{5, 5}, {5, 5}};
  still.speed = 10;
  EXPECT_FALSE(loader_->spriteWithUniqueName("plain")->prepareMovementOnPath(still));
  EXPECT_TRUE(log.has({"level.plhs", "sprite 'plain' path", "no path movement"})) << log.all();
}

using AnimationTest = PathTest;

TEST_F(AnimationTest, AnAnimationStartedAtLaunchCyclesItsFramesForEver) {
  load();
  LevelSprite* animated = loader_->spriteWithUniqueName("animated");  // blue, red at 0.05 s
  EXPECT_EQ(animated->animationName(), "spin");
  // Collects the distinct frames shown, told apart by where they start in the sheet: red at 0,
  // blue at 32. The 30 frames cover 0.5 s, about five rounds, so both must turn up and nothing
  // else may.
  std::set<float> shownX;
  for (int i = 0; i < 30; ++i) {
    frames(1);
    shownX.insert(animated->displayFrame()->getRectInPixels().origin.x);
    EXPECT_TRUE(animated->isAnimationPlaying());
  }
  EXPECT_EQ(shownX, (std::set<float>{0, 32}));
  animated->stopAnimation();
  EXPECT_FALSE(animated->isAnimationPlaying());
}

TEST_F(AnimationTest, AFiniteAnimationEndsOnItsLastFrame) {
  load();
  LevelSprite* button = loader_->spriteWithUniqueName("button");  // shows "blue"
  // Preparing just selects the animation; playAnimation starts it. Two images of 0.1 s shown twice
  // take 0.4 s, or 24 frames.
  ASSERT_TRUE(button->prepareAnimationNamed("blink"));  // red, blue; 0.1 s; twice
  button->playAnimation();
  frames(3);
  EXPECT_EQ(button->displayFrame()->getRectInPixels().origin.x, 0);  // red
  EXPECT_TRUE(button->isAnimationPlaying());
  frames(27);  // 0.5 s > 0.4 s
  EXPECT_FALSE(button->isAnimationPlaying());
  EXPECT_EQ(button->displayFrame()->getRectInPixels().origin.x, 32);  // blue, the last frame
  button->playAnimation();  // plays again from the start
  frames(2);
  EXPECT_TRUE(button->isAnimationPlaying());
  EXPECT_EQ(button->displayFrame()->getRectInPixels().origin.x, 0);

  LogCapture log;
  // Neither an unknown name nor a missing sheet document may disturb the animation that is already
  // prepared.
  EXPECT_FALSE(button->prepareAnimationNamed("dance"));
  EXPECT_FALSE(button->prepareAnimationNamed("blink", "missing.pshs"));
  EXPECT_TRUE(log.has({"test.pshs", "sprite 'button'", "no animation 'dance'"})) << log.all();
  EXPECT_EQ(button->animationName(), "blink");  // the prepared one stays
}

}  // namespace
}  // namespace leveldoc
