/*
 * Feeds touches to the dispatcher and checks which delegates hear about them and in what order. A
 * touch that begins is offered to the delegates by priority; those that return true claim it and
 * get its later events, and a claimer that swallows ends the asking. Recorder delegates write
 * their calls to a shared log, while the later tests use real layers, which register themselves as
 * they enter and leave a running scene. The last test does the same for the back key, which has a
 * dispatcher of its own.
 */
#include "engine/touch_dispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/layer.h"
#include "engine/touch.h"
#include "engine_fixture.h"

using namespace engine;

namespace {

// Logs "<name> <event>" for each call; claims when told to.
class Recorder : public TouchDelegate {
 public:
  Recorder(std::string name, std::vector<std::string>* log, bool claims)
      : name_(std::move(name)), log_(log), claims_(claims) {}
  bool touchBegan(Touch*) override {
    log_->push_back(name_ + " began");
    // Runs in the middle of the dispatch, so a test can add or remove delegates while the
    // dispatcher is still going through them.
    if (onBegan) onBegan();
    return claims_;
  }
  void touchMoved(Touch* t) override {
    log_->push_back(name_ + " moved");
    lastDelta = t->getDelta();
  }
  void touchEnded(Touch*) override { log_->push_back(name_ + " ended"); }
  void touchCancelled(Touch*) override { log_->push_back(name_ + " cancelled"); }

  // Optional; when empty, touchBegan just logs and answers.
  std::function<void()> onBegan;
  Vec2 lastDelta;

 private:
  std::string name_;
  std::vector<std::string>* log_;
  bool claims_;
};

class TouchTest : public engine_test::EngineTest {
 protected:
  TouchDispatcher& dispatcher() { return *director()->getTouchDispatcher(); }
  std::vector<std::string> log_;
};

}  // namespace

TEST_F(TouchTest, LowerPriorityFirstAndNewestFirstAmongEquals) {
  Recorder late("late0", &log_, false), early("early0", &log_, false), low("low-5", &log_, false),
      high("high3", &log_, false);
  dispatcher().addTargetedDelegate(&early, 0, true);
  dispatcher().addTargetedDelegate(&high, 3, true);
  dispatcher().addTargetedDelegate(&late, 0, true);
  dispatcher().addTargetedDelegate(&low, -5, true);
  dispatcher().touchesBegan(1, {10, 10});
  // They were added as early, high, late, low. Priority sorts them first, and of the two at 0 the
  // later one is asked first. All four swallow, yet all are asked, because none claims the touch.
  EXPECT_EQ(log_, (std::vector<std::string>{"low-5 began", "late0 began", "early0 began",
                                            "high3 began"}));
}

// A change of priority or swallowing keeps a handler's arrival and the touch it holds.
TEST_F(TouchTest, ChangedOptionsKeepTheHandlersArrivalAndItsTouch) {
  Recorder first("first", &log_, true), second("second", &log_, false), third("third", &log_, false);
  dispatcher().addTargetedDelegate(&first, 0, false);
  dispatcher().addTargetedDelegate(&second, 0, false);
  dispatcher().addTargetedDelegate(&third, 0, false);
  dispatcher().touchesBegan(1, {10, 10});
  // first already holds touch 1 here; the "first ended" entry shows that the change did not drop
  // its claim.
  dispatcher().setDelegateOptions(&first, 0, true);
  // Moving second to -1 and back must return it to its place between third and first, not make it
  // the newest at priority 0.
  dispatcher().setDelegateOptions(&second, -1, false);
  dispatcher().setDelegateOptions(&second, 0, true);
  dispatcher().touchesEnded(1, {10, 10});
  EXPECT_EQ(log_, (std::vector<std::string>{"third began", "second began", "first began",
                                            "first ended"}));
  log_.clear();
  dispatcher().touchesBegan(2, {10, 10});  // second, back in its place, now swallows
  // Swallowing matters only together with a claim: second returns false, so first is still asked.
  EXPECT_EQ(log_, (std::vector<std::string>{"third began", "second began", "first began"}));
}

TEST_F(TouchTest, ClaimerAloneGetsTheRestAndSwallowingStopsTheAsking) {
  Recorder first("first", &log_, false), claimer("claimer", &log_, true),
      after("after", &log_, true);
  dispatcher().addTargetedDelegate(&after, 2, true);
  dispatcher().addTargetedDelegate(&claimer, 1, true);
  dispatcher().addTargetedDelegate(&first, 0, true);
  dispatcher().touchesBegan(1, {10, 10});
  dispatcher().touchesMoved(1, {12, 15});
  dispatcher().touchesEnded(1, {12, 15});
  // first declined and hears no more of the touch. after would have claimed it, but claimer
  // swallowed it before its turn came.
  EXPECT_EQ(log_, (std::vector<std::string>{"first began", "claimer began", "claimer moved",
                                            "claimer ended"}));
  // The delta is the step since the previous location: (12, 15) less (10, 10).
  EXPECT_EQ(claimer.lastDelta, Vec2(2, 5));
  EXPECT_EQ(dispatcher().activeTouchCount(), 0u);
}

TEST_F(TouchTest, ClaimerThatDoesNotSwallowLetsOthersClaimToo) {
  Recorder a("a", &log_, true), b("b", &log_, true);
  dispatcher().addTargetedDelegate(&b, 1, true);
  // Without swallowing, a's claim does not end the asking, so b at priority 1 can claim as well,
  // and the cancel then reaches both.
  dispatcher().addTargetedDelegate(&a, 0, false);
  dispatcher().touchesBegan(1, {0, 0});
  dispatcher().touchesCancelled(1, {0, 0});
  EXPECT_EQ(log_, (std::vector<std::string>{"a began", "b began", "a cancelled", "b cancelled"}));
}

TEST_F(TouchTest, TwoTouchesGoToTheirOwnClaimers) {
  Recorder a("a", &log_, true), b("b", &log_, true);
  dispatcher().addTargetedDelegate(&a, 0, true);
  dispatcher().touchesBegan(1, {0, 0});
  // Removing a gives up its claim on touch 1, and adding it again below does not bring the claim
  // back.
  dispatcher().removeDelegate(&a);
  dispatcher().addTargetedDelegate(&b, 0, true);
  dispatcher().addTargetedDelegate(&a, 1, true);
  // b has the lower priority number, claims touch 2 and swallows it, so a is not asked.
  dispatcher().touchesBegan(2, {0, 0});
  dispatcher().touchesEnded(2, {0, 0});
  dispatcher().touchesEnded(1, {0, 0});  // a re-registered: its claim on touch 1 is gone
  EXPECT_EQ(log_, (std::vector<std::string>{"a began", "b began", "b ended"}));
}

TEST_F(TouchTest, ChangesDuringDispatchAreSafe) {
  Recorder remover("remover", &log_, false), victim("victim", &log_, true),
      added("added", &log_, true);
  dispatcher().addTargetedDelegate(&victim, 1, true);
  dispatcher().addTargetedDelegate(&remover, 0, true);
  // remover is asked before the others because of its priority of 0, so both changes happen while
  // victim's turn is still to come.
  remover.onBegan = [&] {
    dispatcher().removeDelegate(&victim);
    dispatcher().addTargetedDelegate(&added, 1, true);
  };
  dispatcher().touchesBegan(1, {0, 0});
  // The removed handler is not asked; the new one waits for the next touch.
  EXPECT_EQ(log_, (std::vector<std::string>{"remover began"}));
  // Cleared so that the second touch does not repeat the removal and the adding.
  remover.onBegan = nullptr;
  dispatcher().touchesBegan(2, {0, 0});
  EXPECT_EQ(log_.back(), "added began");
}

TEST_F(TouchTest, DestroyedDelegateUnregistersAndUnknownTouchesAreIgnored) {
  {
    Recorder gone("gone", &log_, true);
    dispatcher().addTargetedDelegate(&gone, 0, true);
    EXPECT_TRUE(dispatcher().isRegistered(&gone));
  }
  // gone has left its scope and its destructor has unregistered it; otherwise this call would
  // reach a dead object.
  dispatcher().touchesBegan(1, {0, 0});
  // No touch with id 9 ever began, so the move has nothing to update and nobody to tell.
  dispatcher().touchesMoved(9, {0, 0});
  EXPECT_TRUE(log_.empty());
}

TEST_F(TouchTest, TouchRemembersStartAndPreviousLocations) {
  Touch* seen = nullptr;
  struct Keeper : TouchDelegate {
    // Has to be set before the first touch, since touchBegan writes through it.
    Touch** out;
    bool touchBegan(Touch* t) override {
      *out = t;
      // Keeps the touch usable outside the handler; the release at the end of the test gives this
      // reference back.
      t->retain();
      return true;
    }
  } keeper;
  keeper.out = &seen;
  dispatcher().addTargetedDelegate(&keeper, 0, true);
  dispatcher().touchesBegan(4, {1, 2});
  dispatcher().touchesMoved(4, {3, 4});
  dispatcher().touchesMoved(4, {6, 8});
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->getID(), 4);
  EXPECT_EQ(seen->getStartLocation(), Vec2(1, 2));
  EXPECT_EQ(seen->getPreviousLocation(), Vec2(3, 4));
  // The pointer kept from touchBegan shows the later moves, so the same Touch object is updated
  // throughout. Only the last step counts as previous: (3, 4), not the start at (1, 2).
  EXPECT_EQ(seen->getLocation(), Vec2(6, 8));
  seen->release();
}

namespace {

class TouchLayer : public Layer {
 public:
  static TouchLayer* create(std::string name, std::vector<std::string>* log) {
    auto* layer = new TouchLayer();
    // Called before the layer is used because create here replaces the usual factory; a test that
    // wants smaller bounds sets the content size afterwards.
    layer->init();
    layer->name_ = std::move(name);
    layer->log_ = log;
    layer->autorelease();
    return layer;
  }
  // boundingBox is in the parent's coordinates, so the touch is converted to the parent's space
  // and not the layer's own. This needs a parent, which a layer has while it is registered by a
  // running scene.
  bool touchBegan(Touch* touch) override {
    log_->push_back(name_ + " began");
    // Claims touches over its own bounds (full window by default).
    return boundingBox().containsPoint(getParent()->convertTouchToNodeSpace(touch));
  }
  void touchEnded(Touch*) override {
    log_->push_back(name_ + " ended");
    // Stays the last step: the removal can give up the last reference, so no member is used after
    // it.
    if (removeOnEnd) removeFromParentAndCleanup(true);
  }
  void keyBackClicked() override { log_->push_back(name_ + " back"); }
  bool removeOnEnd = false;

 private:
  std::string name_;
  std::vector<std::string>* log_ = nullptr;
};

}  // namespace

TEST_F(TouchTest, LayersRegisterWhileRunningAndChildLayersGoFirst) {
  Scene* scene = startScene();
  TouchLayer* dialog = TouchLayer::create("dialog", &log_);
  dialog->setTouchEnabled(true);
  TouchLayer* widget = TouchLayer::create("widget", &log_);
  widget->setTouchEnabled(true);
  widget->setContentSize({10, 10});
  dialog->addChild(widget);
  // Enabling touch on a layer outside a running scene just records the wish; the registration
  // follows when the layer enters.
  EXPECT_FALSE(dispatcher().isRegistered(dialog));
  scene->addChild(dialog);
  EXPECT_TRUE(dispatcher().isRegistered(dialog));
  // The widget registered after its dialog at the same priority: asked first, claims its area.
  dispatcher().touchesBegan(1, {5, 5});
  dispatcher().touchesEnded(1, {5, 5});
  // Outside the widget's 10 by 10 area: the widget is asked, declines, and the dialog with its
  // full window bounds takes the touch. The first touch at (5, 5) stopped at the widget.
  dispatcher().touchesBegan(2, {100, 100});
  dispatcher().touchesEnded(2, {100, 100});
  EXPECT_EQ(log_, (std::vector<std::string>{"widget began", "widget ended", "widget began",
                                            "dialog began", "dialog ended"}));
  dialog->removeFromParentAndCleanup(true);
  EXPECT_FALSE(dispatcher().isRegistered(dialog));
  // The widget is still the dialog's child, but it exits along with it and so loses its
  // registration too.
  EXPECT_FALSE(dispatcher().isRegistered(widget));
}

TEST_F(TouchTest, LayerMayRemoveItselfInItsOwnHandler) {
  Scene* scene = startScene();
  TouchLayer* layer = TouchLayer::create("layer", &log_);
  layer->setTouchEnabled(true);
  layer->removeOnEnd = true;
  scene->addChild(layer);
  runFrames(1);  // the pool lets go: the scene holds the only reference
  dispatcher().touchesBegan(1, {5, 5});
  // The layer removes itself from the scene inside this call, while the dispatcher is still
  // delivering the event to it.
  dispatcher().touchesEnded(1, {5, 5});
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  EXPECT_EQ(log_, (std::vector<std::string>{"layer began", "layer ended"}));
}

TEST_F(TouchTest, BackKeyReachesEnabledLayersInEnablingOrder) {
  Scene* scene = startScene();
  TouchLayer* a = TouchLayer::create("a", &log_);
  TouchLayer* b = TouchLayer::create("b", &log_);
  TouchLayer* c = TouchLayer::create("c", &log_);
  scene->addChild(a);
  scene->addChild(b);
  scene->addChild(c);
  // c is enabled before a although it was added last, which tells enabling order from adding
  // order. b is not enabled and should stay silent.
  c->setKeypadEnabled(true);
  a->setKeypadEnabled(true);
  KeypadDispatcher* keypad = director()->getKeypadDispatcher();
  keypad->dispatchBackClicked();
  EXPECT_EQ(log_, (std::vector<std::string>{"c back", "a back"}));
  log_.clear();
  // Leaving the scene also takes c off the back key's list, without a call to disable it.
  c->removeFromParentAndCleanup(true);
  keypad->dispatchBackClicked();
  EXPECT_EQ(log_, (std::vector<std::string>{"a back"}));
}
