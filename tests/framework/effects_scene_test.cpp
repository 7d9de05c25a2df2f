// The host's effects demo runs round after round on the real content without a logged problem,
// and once its timeline stops, every node its effects made has removed itself.
#include <gtest/gtest.h>

#include "ZQFramework.x5/ZQUtil.h"
#include "dev/EffectsScene.h"
#include "headless_scene.h"
#include "support/log_capture.h"

namespace {

class EffectsSceneTest : public HeadlessSceneTest {};

TEST_F(EffectsSceneTest, RoundsLeaveNothingBehind) {
  LogCapture log;
  engine::Director* director = engine::Director::sharedDirector();
  director->setContentScaleFactor(2);
  engine::Scene* demoScene = EffectsScene::scene();
  ASSERT_NE(demoScene, nullptr);
  engine::Node* demo = demoScene->getChildren().front();
  ASSERT_NE(dynamic_cast<EffectsScene*>(demo), nullptr);
  engine::Node* stage = demo->getChildren().front();
  // Counted before the scene runs: the entry wipe starts on the first frame.
  const size_t stageBase = stage->getChildrenCount();  // background and four rows of stars
  EXPECT_EQ(stageBase, 1u + 48u);
  director->replaceScene(demoScene);
  frames(1);
  EXPECT_EQ(director->getRunningScene(), demoScene);
  seconds(3.0f);
  EXPECT_GT(stage->getChildrenCount(), stageBase + 10);    // effects under way
  seconds(2 * EffectsScene::kRoundSeconds + 0.2f - 3.0f);  // just into the third round
  demo->stopAllActions();                                  // no further steps of the timeline
  seconds(12.0f);
  EXPECT_EQ(stage->getChildrenCount(), stageBase);
  EXPECT_EQ(demo->getChildrenCount(), 2u);              // the stage and the caption
  EXPECT_EQ(stage->getPosition(), engine::Vec2(0, 0));  // the shake ended at rest
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  ZQUtilMgr->transformationInit();
}

}  // namespace
