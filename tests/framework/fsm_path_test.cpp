// A state that lasts exactly as long as a sprite's path movement in a running scene.
#include <gtest/gtest.h>

#include "ZQFramework.x5/FSM.h"
#include "engine/notification_center.h"
#include "headless_scene.h"
#include "leveldoc/level_sprite.h"
#include "support/log_capture.h"

namespace {

// Owns a machine with two states, where entering the first starts the sprite's path and also
// arranges the exit. The sprite has to be set before the machine enters its first state, because
// the enter callback uses it without a check.
class PathFlow : public engine::Ref {
 public:
  PathFlow() : fsm(engine::RefPtr<FSM>(FSM::create())) {
    NewFSMState record = FSMState::newFSMStateEmpty();
    record.stateName = "fsmFollowPath";
    record.nextStateName = "fsmArrived";
    record.onEnter = FSMCallback(this, callfunc_selector(PathFlow::startMoving));
    fsm->addState(FSMState::newState(record));
    // The record is emptied before it is used again. Otherwise the second state would keep the
    // first one's next state and lead back to itself.
    record = FSMState::newFSMStateEmpty();
    record.stateName = "fsmArrived";
    record.onEnter = FSMCallback(this, callfunc_selector(PathFlow::arrived));
    fsm->addState(FSMState::newState(record));
  }
  void startMoving() {
    sprite->startPathMovement();
    // The exit is tied to this sprite's end notification and not to a duration. The state itself
    // therefore needs no knowledge of how long the path takes.
    fsm->exitStateWhenLHPathMovementHasEnded(sprite);
  }
  void arrived() { ++arrivals; }

  engine::RefPtr<FSM> fsm;
  leveldoc::LevelSprite* sprite = nullptr;  // owned by the scene
  int arrivals = 0;
};

class FSMPathTest : public HeadlessSceneTest {};

TEST_F(FSMPathTest, ExitsWhenThePathMovementEndsAndOnlyOnce) {
  // An object made with new already has one reference. adopt takes that one over without adding
  // another, so the flow goes away with this pointer.
  engine::RefPtr<PathFlow> flow = engine::RefPtr<PathFlow>::adopt(new PathFlow());
  flow->sprite = leveldoc::LevelSprite::create();
  scene->addChild(flow->sprite);
  leveldoc::PathDescription path;
  path.points = {engine::Vec2(0, 0), engine::Vec2(100, 0)};
  path.duration = 0.5f;
  ASSERT_TRUE(flow->sprite->prepareMovementOnPath(path));
  flow->fsm->setInitialState("fsmFollowPath");
  // Each round first advances the scene and then the machine by the same time step. 20 rounds are
  // 0.33 s, short of the path's 0.5 s, and the next 20 bring the total to 0.67 s.
  for (int i = 0; i < 20; ++i) {
    frames(1);
    flow->fsm->tick(kFrame);
  }
  EXPECT_EQ(flow->fsm->getCurrentStateName(), "fsmFollowPath");
  for (int i = 0; i < 20; ++i) {
    frames(1);
    flow->fsm->tick(kFrame);
  }
  EXPECT_EQ(flow->fsm->getCurrentStateName(), "fsmArrived");
  EXPECT_EQ(flow->arrivals, 1);
  // The machine no longer listens: another end of the same sprite changes nothing.
  engine::NotificationCenter::sharedNotificationCenter()->postNotification(
      leveldoc::kPathMovementEndedNotification, flow->sprite);
  EXPECT_EQ(flow->arrivals, 1);
  EXPECT_EQ(engine::NotificationCenter::sharedNotificationCenter()->observerCount(
                leveldoc::kPathMovementEndedNotification),
            0);
}

TEST_F(FSMPathTest, OtherSpritesEndingTheirPathsAreIgnoredAndAGoneMachineHearsNothing) {
  LogCapture log;
  engine::RefPtr<PathFlow> flow = engine::RefPtr<PathFlow>::adopt(new PathFlow());
  flow->sprite = leveldoc::LevelSprite::create();
  scene->addChild(flow->sprite);
  flow->fsm->setInitialState("fsmFollowPath");  // no path prepared: the start is only logged
  leveldoc::LevelSprite* other = leveldoc::LevelSprite::create();
  engine::NotificationCenter* centre = engine::NotificationCenter::sharedNotificationCenter();
  // The notification has the right name but comes from another sprite, so the waiting state has to
  // ignore it.
  centre->postNotification(leveldoc::kPathMovementEndedNotification, other);
  EXPECT_EQ(flow->fsm->getCurrentStateName(), "fsmFollowPath");
  // Posting by hand stands for the end of a path. The state changes during this call, without a
  // tick in between.
  centre->postNotification(leveldoc::kPathMovementEndedNotification, flow->sprite);
  EXPECT_EQ(flow->fsm->getCurrentStateName(), "fsmArrived");

  flow->fsm->exitStateWhenLHPathMovementHasEnded(flow->sprite);
  // The wait begun on the line above is still open when the flow lets go of its machine. The
  // following post must not reach the machine, and no observer may remain.
  flow->fsm = nullptr;  // the machine goes away while it waits
  centre->postNotification(leveldoc::kPathMovementEndedNotification, flow->sprite);
  EXPECT_EQ(centre->observerCount(leveldoc::kPathMovementEndedNotification), 0);

  FSM* machine = FSM::create();
  // A null sprite is only logged as a failed assertion. The call returns and the test goes on.
  machine->exitStateWhenLHPathMovementHasEnded(nullptr);
  EXPECT_TRUE(
      log.contains("Assert failed: exitStateWhenLHPathMovementHasEnded: sprite cannot be NULL"));
}

}  // namespace
