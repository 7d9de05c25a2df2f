// Per-sprite touch observers through the engine's dispatcher: hits, visibility, priority,
// swallowing, both observer forms, and sprites that leave or die while observed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "leveldoc/level_loader.h"
#include "loader_fixture.h"

namespace leveldoc {
namespace {

using leveldoc_test::LoaderTest;

class TouchTest : public LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    loader_ = LevelLoader::create("level.plhs");
    loader_->addObjects(root_);
    top_ = loader_->layerWithUniqueName("TOP_LAYER");
  }
  // A 16 x 16 point sprite centred on `at`, in the top layer, named `name`.
  LevelSprite* sprite(const std::string& name, engine::Vec2 at) {
    LevelSprite* s = loader_->createSpriteWithName("red", "main", "test.pshs", top_);
    s->setUniqueName(name);
    s->setPosition(at);
    return s;
  }
  // Records "<sprite>:<phase>" for every call.
  void observeAll(LevelSprite* s) {
    s->registerTouchBeganObserver([this](const TouchInfo& i) { events_.push_back(i.sprite->uniqueName() + ":began"); });
    s->registerTouchMovedObserver([this](const TouchInfo& i) { events_.push_back(i.sprite->uniqueName() + ":moved"); });
    s->registerTouchEndedObserver([this](const TouchInfo& i) {
      events_.push_back(i.sprite->uniqueName() + (i.cancelled ? ":cancelled" : ":ended"));
    });
  }
  void tap(engine::Vec2 at, int id = 1) {
    touches()->touchesBegan(id, at);
    touches()->touchesEnded(id, at);
  }

  engine::RefPtr<LevelLoader> loader_;  // held as a level layer holds its loader
  engine::Layer* top_ = nullptr;
  std::vector<std::string> events_;
};

TEST_F(TouchTest, ATouchInsideReachesTheObserversWithItsLocations) {
  LevelSprite* button = loader_->spriteWithUniqueName("button");  // 16 x 16 around (160, 100)
  std::vector<TouchInfo> seen;
  auto record = [&](const TouchInfo& info) { seen.push_back(info); };
  button->registerTouchBeganObserver(record);
  button->registerTouchMovedObserver(record);
  button->registerTouchEndedObserver(record);

  touches()->touchesBegan(1, {150, 100});  // 2 points left of the edge: not claimed
  touches()->touchesEnded(1, {150, 100});
  EXPECT_TRUE(seen.empty());

  touches()->touchesBegan(1, {153, 93});
  touches()->touchesMoved(1, {200, 300});  // a claimed touch follows the finger anywhere
  touches()->touchesEnded(1, {201, 301});
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].location, engine::Vec2(153, 93));
  EXPECT_EQ(seen[0].sprite, button);
  EXPECT_EQ(seen[1].location, engine::Vec2(200, 300));
  EXPECT_EQ(seen[1].previousLocation, engine::Vec2(153, 93));
  EXPECT_EQ(seen[2].location, engine::Vec2(201, 301));
  EXPECT_FALSE(seen[2].cancelled);

  touches()->touchesBegan(2, {160, 100});
  touches()->cancelAllTouches();
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_TRUE(seen[4].cancelled);
}

TEST_F(TouchTest, HiddenSpritesAndSpritesInHiddenLayersClaimNothing) {
  LevelSprite* a = sprite("a", {50, 50});
  observeAll(a);
  a->setVisible(false);
  tap({50, 50});
  top_->setVisible(true);
  a->setVisible(true);
  top_->setVisible(false);
  tap({50, 50});
  EXPECT_TRUE(events_.empty());
  top_->setVisible(true);
  tap({50, 50});
  EXPECT_EQ(events_, (std::vector<std::string>{"a:began", "a:ended"}));
  // The document's invisible sprite never claims.
  LevelSprite* plain = loader_->spriteWithUniqueName("plain");
  bool touched = false;
  plain->registerTouchBeganObserver([&](const TouchInfo&) { touched = true; });
  tap({110, 210});
  EXPECT_FALSE(touched);
}

TEST_F(TouchTest, PriorityDecidesWhoIsAskedFirstAndSwallowingStopsTheRest) {
  LevelSprite* low = sprite("low", {50, 50});
  LevelSprite* high = sprite("high", {50, 50});
  observeAll(low);
  observeAll(high);
  low->setTouchPriority(-5);  // asked first despite being registered first
  tap({50, 50});
  EXPECT_EQ(events_, (std::vector<std::string>{"low:began", "high:began", "low:ended", "high:ended"}));
  events_.clear();
  low->setSwallowsTouches(true);
  tap({50, 50});
  EXPECT_EQ(events_, (std::vector<std::string>{"low:began", "low:ended"}));
  events_.clear();
  // A swallowing sprite only stops what it claims.
  tap({100, 50});
  EXPECT_TRUE(events_.empty());
  low->setPosition({200, 200});
  tap({50, 50});
  EXPECT_EQ(events_, (std::vector<std::string>{"high:began", "high:ended"}));
}

class Receiver : public engine::Ref {
 public:
  void began(const TouchInfo& info) { names.push_back("began " + info.sprite->uniqueName()); }
  void ended(const TouchInfo& info) { names.push_back("ended " + info.sprite->uniqueName()); }
  std::vector<std::string> names;
};

TEST_F(TouchTest, TargetAndSelectorObservers) {
  engine::RefPtr<Receiver> receiver = engine::RefPtr<Receiver>::adopt(new Receiver());
  LevelSprite* a = sprite("a", {50, 50});
  a->registerTouchBeganObserver(receiver.get(), touch_selector(Receiver::began));
  a->registerTouchEndedObserver(receiver.get(), touch_selector(Receiver::ended));
  tap({55, 45});
  EXPECT_EQ(receiver->names, (std::vector<std::string>{"began a", "ended a"}));
  a->removeTouchObservers();
  tap({55, 45});
  EXPECT_EQ(receiver->names.size(), 2u);
}

TEST_F(TouchTest, SpritesThatLeaveOrDieStopObservingSafely) {
  LevelSprite* a = sprite("a", {50, 50});
  observeAll(a);
  a->removeFromParentAndCleanup(false);  // kept by the pool until the frame ends
  tap({50, 50});
  EXPECT_TRUE(events_.empty());
  top_->addChild(a);  // back on screen: observing again
  tap({50, 50});
  EXPECT_EQ(events_.size(), 2u);
  events_.clear();

  // An observer that removes its own sprite mid-touch: the rest of the touch goes nowhere.
  LevelSprite* b = sprite("b", {100, 100});
  b->registerTouchBeganObserver([&](const TouchInfo& info) {
    events_.push_back("b:began");
    info.sprite->removeFromParent();
  });
  b->registerTouchEndedObserver([&](const TouchInfo&) { events_.push_back("b:ended"); });
  touches()->touchesBegan(1, {100, 100});
  frames(1);  // the pool lets go of b
  touches()->touchesEnded(1, {100, 100});
  EXPECT_EQ(events_, (std::vector<std::string>{"b:began"}));
  EXPECT_EQ(loader_->spriteWithUniqueName("b"), nullptr);
}

}  // namespace
}  // namespace leveldoc
