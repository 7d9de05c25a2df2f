/*
 * Shows one flickering bolt sprite stretched between two points, with a spark sound, then removes
 * its own node. The init variants funnel into one that stores the points and starts the bolt at
 * once or after a delay; starting it schedules the removal.
 */
#include "ZQFramework.x5/ZQParticleLightning.h"

#include "ZQFramework.x5/ZQMath.h"
#include "ZQFramework.x5/ZQMusicBox.h"
#include "ZQFramework.x5/ZQSheetSprite.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "engine/sprite.h"

ZQParticleLightning* ZQParticleLightning::node() {
  auto* lightning = new ZQParticleLightning();
  if (!lightning->init()) {
    lightning->release();
    return nullptr;
  }
  lightning->autorelease();
  return lightning;
}

void ZQParticleLightning::initWithPoint(engine::Vec2 from, engine::Vec2 to) {
  initWithPointDuration(from, to, 0);
}

void ZQParticleLightning::initWithPointDuration(engine::Vec2 from, engine::Vec2 to,
                                                float duration) {
  initWithPointDelayDuration(from, to, 0, duration);
}

void ZQParticleLightning::initWithPointDelayDuration(engine::Vec2 from, engine::Vec2 to,
                                                     float delay, float duration) {
  // Stored before the start because a delayed bolt reads them only when its timer fires.
  from_ = from;
  to_ = to;
  duration_ = duration;
  if (delay != 0) {
    scheduleOnce(schedule_selector(ZQParticleLightning::startBolt), delay);
  } else {
    startBolt(0);
  }
}

void ZQParticleLightning::startBolt(float /*dt*/) {
  ZQMusicBox::sharedEngine()->playEffect("spark.mp3");
  // With anchor and position at zero, from_ and to_ can be used directly as child coordinates; a
  // position set earlier is overwritten.
  setAnchorPoint(engine::Vec2(0, 0));
  setPosition(0, 0);
  bolt_ = ZQSheetSprite::create("gp.pshs", "gp", "gp_lightning1");
  const int firstFrame = ZQMath::RandomIntStartAtendAt(0, 3);
  if (engine::Action* flicker = ZQSheetSprite::animation("gp.pshs", "lightning", firstFrame)) {
    bolt_->runAction(flicker);
  }
  // The bottom centre sits on from_, so the rotation swings the bolt around its starting point
  // towards to_.
  bolt_->setAnchorPoint(engine::Vec2(0.5f, 0));
  bolt_->setRotation(ZQMath::degreesFromPointtoPoint(from_, to_));
  bolt_->setPosition(from_);
  const float length = ZQMath::distanceFromPointtoPoint(from_, to_);
  // The scale is uniform, so a longer bolt is also wider; equal points give scale 0.
  bolt_->setScale(length / kBoltLength / ZQUtilMgr->_ZQdistChildH(1));
  addChild(bolt_);
  // Counted from the bolt's appearance, so a delay does not shorten its time on screen.
  scheduleOnce(schedule_selector(ZQParticleLightning::removeSelf), duration_);
}

void ZQParticleLightning::removeSelf(float /*dt*/) {
  // Called from this node's own callback: the pool keeps it alive to the end of the frame.
  retain();
  autorelease();
  removeFromParentAndCleanup(true);
}
