// Design-resolution conversions on both designs (320 x 480 and the tall 320 x 568), the
// alignment helper, the debug counters and the dump.
#include "ZQFramework.x5/ZQUtil.h"

#include <gtest/gtest.h>

#include "engine/autorelease_pool.h"
#include "engine/director.h"
#include "engine/node.h"
#include "support/log_capture.h"

namespace {

using engine::Vec2;

// Runs the conversions of ZQUtil on two design heights, 480 and 568, taken from the test
// parameter. SetUp configures the shared Director first and calls transformationInit last, because
// the ZQUtil fields are derived from the Director's settings; TearDown resets and derives them
// again, so later tests do not inherit this design. The tall design has 88 extra points, and half
// of them, 44, is the offset that positions take and sizes do not. The counter test at the end
// uses the same shared manager without this fixture.
class ZQUtilTest : public testing::TestWithParam<float> {
 protected:
  void SetUp() override {
    engine::Director* director = engine::Director::sharedDirector();
    director->reset();
    // The frame is exactly twice the design in both directions, 640 x 960 or 640 x 1136, so
    // nothing is stretched or cut off.
    director->setFrameSize(640, GetParam() * 2);
    director->setDesignResolutionSize(320, GetParam());
    director->setContentScaleFactor(2);
    util().transformationInit();
  }
  void TearDown() override {
    engine::Director::sharedDirector()->reset();
    util().transformationInit();
  }
  static ZQUtil& util() { return *ZQUtil::sharedManager(); }
  bool tall() const { return GetParam() == 568.0f; }
  float offset() const { return tall() ? 44.0f : 0.0f; }
};

TEST_P(ZQUtilTest, FieldsFollowTheDesign) {
  EXPECT_EQ(util().screenSize.width, 320.0f);
  EXPECT_EQ(util().screenSize.height, GetParam());
  EXPECT_EQ(util().isAspectSixteenNine, tall() ? 1 : 0);
  EXPECT_EQ(util().actualScreenOffset.x, 0.0f);
  EXPECT_EQ(util().actualScreenOffset.y, offset());
  // The exact-fit window reports design points: every factor is 1.
  for (float f : {util().contentScaleFactor.x, util().contentScaleFactor.y, util().scaleFactor,
                  util().positionScaleFactor.x, util().positionScaleFactor.y,
                  util().childScaleFactor, util().childDistanceFactor, util().fontSizeFactorTTF,
                  util().fontScaleFactorBM, util().particleScaleFactor, util().pngScaleFactor}) {
    EXPECT_EQ(f, 1.0f);
  }
}

TEST_P(ZQUtilTest, OnlyPositionsTakeTheOffset) {
  ZQUtil& u = util();
  const float o = offset();
  Vec2 p = u._ZQccp(0, 0);
  EXPECT_EQ(p.x, 0.0f);
  EXPECT_EQ(p.y, o);
  p = u._ZQccp(Vec2(160, 240));
  EXPECT_EQ(p.y, 240.0f + o);
  EXPECT_EQ(u._ZQccpX(10), 10.0f);
  EXPECT_EQ(u._ZQccpY(10), 10.0f + o);
  // Only the origin moves: on the tall design y becomes 44 - 44 = 0, on the short one it stays at
  // -44.
  engine::Rect full = u._ZQrect(0, -44, 320, 568);
  EXPECT_EQ(full.origin.y, o - 44.0f);
  EXPECT_EQ(full.size.height, 568.0f);
  if (tall()) {
    EXPECT_TRUE(full.origin.x == 0 && full.origin.y == 0);  // the whole tall screen
  }
  // Distances, sizes and scales never move.
  EXPECT_EQ(u._ZQdistp(Vec2(3, 4)).y, 4.0f);
  EXPECT_EQ(u._ZQdistWH(3, 4).y, 4.0f);
  EXPECT_EQ(u._ZQdistW(7), 7.0f);
  EXPECT_EQ(u._ZQdistH(7), 7.0f);
  EXPECT_EQ(u._ZQsize(5, 6).height, 6.0f);
  EXPECT_EQ(u._ZQsizeS(engine::Size(5, 6)).height, 6.0f);
  EXPECT_EQ(u._ZQdistChildp(Vec2(2, 3)).y, 3.0f);
  EXPECT_EQ(u._ZQdistChildWH(2, 3).x, 2.0f);
  EXPECT_EQ(u._ZQdistChildRevertp(Vec2(2, 3)).y, 3.0f);
  EXPECT_EQ(u._ZQdistChildRevertWH(2, 3).y, 3.0f);
  EXPECT_EQ(u._ZQdistChildW(9), 9.0f);
  EXPECT_EQ(u._ZQdistChildH(9), 9.0f);
  // Walks through pointers to const member functions, so one check covers all the scale functions
  // that share this signature.
  for (float (ZQUtil::*op)(float) const :
       {&ZQUtil::_ZQscale, &ZQUtil::_ZQscaleX, &ZQUtil::_ZQscaleY, &ZQUtil::_ZQscaleChild,
        &ZQUtil::_ZQFontSizeTTF, &ZQUtil::_ZQFontScaleBM, &ZQUtil::_ZQParticleScale,
        &ZQUtil::_ZQPngScale}) {
    EXPECT_EQ((u.*op)(1.5f), 1.5f);
  }
  EXPECT_EQ(u._ZQPBNccp(Vec2(8, 9)).y, 9.0f);
}

TEST_P(ZQUtilTest, RawScalesUseTheDirectorsContentScaleFactorAtTheTimeOfTheCall) {
  EXPECT_EQ(util()._ZQscaleRaw(1.5f), 3.0f);
  EXPECT_EQ(util()._ZQscaleXRaw(1.5f), 3.0f);
  // transformationInit is not called after this change, so the result of 1.5 shows that the raw
  // scales do not use a stored factor.
  engine::Director::sharedDirector()->setContentScaleFactor(1);
  EXPECT_EQ(util()._ZQscaleYRaw(1.5f), 1.5f);
}

TEST_P(ZQUtilTest, ConvertToDesignResolutionInvertsCcp) {
  // On the tall design (160, 240) becomes (160, 284) and returns by losing 44 again. Points
  // outside the screen, such as (-12.5, 600), must not be clamped.
  for (Vec2 p : {Vec2(0, 0), Vec2(160, 240), Vec2(320, 480), Vec2(-12.5f, 600)}) {
    Vec2 back = util()._convertToDesignResolution(util()._ZQccp(p));
    EXPECT_EQ(back.x, p.x);
    EXPECT_EQ(back.y, p.y);
  }
  if (!tall()) {
    Vec2 touch = util()._convertToDesignResolution(Vec2(100, 200));
    EXPECT_EQ(touch.y, 200.0f);
  }
}

TEST_P(ZQUtilTest, AlignPutsTwoNodesSideBySideCentredOnX) {
  engine::AutoreleasePool pool;
  engine::Node* left = engine::Node::create();
  engine::Node* right = engine::Node::create();
  left->setContentSize(engine::Size(40, 10));
  right->setContentSize(engine::Size(30, 10));
  right->setScaleX(2);  // 60 wide
  left->setPosition(0, 77);
  right->setPosition(0, 88);
  util().ZQalignSpritesHorizontalAtX(160, 5, left, right);
  // Each node is moved by the gap and half of the other node's width, with scale included: left is
  // 160 - 5 - 30 = 125 and right is 160 + 5 + 20 = 185. The pair then spans 105 to 215, with its
  // middle at 160.
  EXPECT_EQ(left->getPositionX(), 160.0f - 5.0f - 30.0f);
  EXPECT_EQ(right->getPositionX(), 160.0f + 5.0f + 20.0f);
  EXPECT_EQ(left->getPositionY(), 77.0f);
  EXPECT_EQ(right->getPositionY(), 88.0f);
  // Edge to edge the pair stands 2 x gap apart and is centred on x.
  float leftEdge = left->getPositionX() - 20.0f;
  float rightEdge = right->getPositionX() + 30.0f;
  EXPECT_EQ((right->getPositionX() - 30.0f) - (left->getPositionX() + 20.0f), 10.0f);
  EXPECT_EQ((leftEdge + rightEdge) / 2.0f, 160.0f);
  LogCapture log;
  // A null node must lead to a log line and not to a crash.
  util().ZQalignSpritesHorizontalAtX(160, 5, left, nullptr);
  EXPECT_TRUE(log.containsText("a node is missing"));
}

TEST_P(ZQUtilTest, DumpLogsEveryValue) {
  LogCapture log;
  util().ZQdumpScreenDesignParams(2.0f);
  // The markers must be the very first and last lines captured, so the dump may log nothing
  // outside them.
  EXPECT_EQ(log.lines.front(), "--- ZQdumpScreenDesignParams (START) ---");
  EXPECT_EQ(log.lines.back(), "--- ZQdumpScreenDesignParams (END) ---");
  EXPECT_TRUE(
      log.contains(tall() ? "ZQUtilMgr.screenSize = 320, 568" : "ZQUtilMgr.screenSize = 320, 480"));
  EXPECT_TRUE(log.contains(tall() ? "ZQUtilMgr.actualScreenOffset = 0, 44"
                                  : "ZQUtilMgr.actualScreenOffset = 0, 0"));
  EXPECT_TRUE(log.contains("ZQscale(2.000000) = 2.000000"));
  // The raw scale includes the Director's factor, 2 * 2 = 4, while ccpY below adds the offset, 2 +
  // 44 = 46.
  EXPECT_TRUE(log.contains("ZQscaleRaw(2.000000) = 4.000000"));
  EXPECT_TRUE(
      log.contains(tall() ? "ZQccpY(2.000000) = 46.000000" : "ZQccpY(2.000000) = 2.000000"));
}

// The fixture gives the 44 offset only to a height of exactly 568, so another height added here
// would be expected to have none.
INSTANTIATE_TEST_SUITE_P(BothDesigns, ZQUtilTest, testing::Values(480.0f, 568.0f));

TEST(ZQUtilCounters, CountUpDownAndPrint) {
  ZQUtil& u = *ZQUtil::sharedManager();
  LogCapture log;
  // Decreasing a key that was not counted yet starts it from 0. The counters live in the shared
  // manager, so the exact values below need keys that no earlier code has touched.
  u._counterDecrease("tiles");
  ASSERT_NE(u.counterValue("tiles"), nullptr);
  EXPECT_EQ(*u.counterValue("tiles"), -1);
  u._counterIncrease("tiles");
  EXPECT_EQ(*u.counterValue("tiles"), 0);
  u._counterIncrease("sprites");
  EXPECT_EQ(*u.counterValue("sprites"), 1);
  u._counterPrint("tiles");
  u._counterPrint("nothing");
  EXPECT_TRUE(log.contains("key:tiles  Value:0"));
  EXPECT_TRUE(log.contains("key:nothing  Value is nil"));
  // The single print above already logged the same text for tiles; without clearing, it could
  // satisfy the check on _counterPrintAll.
  log.lines.clear();
  u._counterPrintAll();
  EXPECT_TRUE(log.contains("key:sprites  Value:1"));
  EXPECT_TRUE(log.contains("key:tiles  Value:0"));
  EXPECT_TRUE(u.isFileExist("no/such/file.png"));
}

}  // namespace
