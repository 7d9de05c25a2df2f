#include "ZQFramework.x5/ZQParticleFirework.h"

#include "ZQFramework.x5/ZQMath.h"
#include "ZQFramework.x5/ZQMusicBox.h"
#include "ZQFramework.x5/ZQString.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "engine/actions.h"
#include "engine/particle_system.h"

ZQParticleFirework* ZQParticleFirework::node() {
  auto* firework = new ZQParticleFirework();
  if (!firework->init()) {
    firework->release();
    return nullptr;
  }
  firework->autorelease();
  return firework;
}

void ZQParticleFirework::startEffect() {
  ZQMusicBox::sharedEngine()->playEffect("firework.mp3");
  m_elapsed = 0;
  interval_ = ZQMath::RandomFloatStartAtendAt(0.1f, 0.5f);
  scheduleOnce(schedule_selector(ZQParticleFirework::launch), interval_);
}

void ZQParticleFirework::stopEffect() {
  // Called from this node's own callbacks: the pool keeps it alive to the end of the frame.
  retain();
  autorelease();
  unscheduleAllSelectors();
  removeFromParentAndCleanup(true);
}

void ZQParticleFirework::stopLater(float /*dt*/) {
  stopEffect();
}

void ZQParticleFirework::launch(float /*dt*/) {
  unscheduleAllSelectors();
  if (duration_ > 0) {
    m_elapsed += interval_;
    if (m_elapsed > duration_) {
      scheduleOnce(schedule_selector(ZQParticleFirework::stopLater), 2.0f);
      return;
    }
  }
  launchRocket();
  interval_ = ZQMath::RandomFloatStartAtendAt(0.1f, 0.8f);
  scheduleOnce(schedule_selector(ZQParticleFirework::launch), interval_);
}

void ZQParticleFirework::launchRocket() {
  engine::ParticleSystem* rocket = engine::ParticleSystem::create("fireworkTail.plist");
  if (!rocket) return;
  rocket->setScale(ZQUtilMgr->_ZQParticleScale(1));
  addChild(rocket);
  // Separate statements keep the draw order: x0, xe, ye, then the flight time.
  const float x0 = static_cast<float>(static_cast<int>(ZQMath::RandomFloatStartAtendAt(0, 320)));
  const float xe = static_cast<float>(static_cast<int>(ZQMath::RandomFloatStartAtendAt(100, 220)));
  const float ye = static_cast<float>(static_cast<int>(ZQMath::RandomFloatStartAtendAt(250, 380)));
  const float flight = ZQMath::RandomFloatStartAtendAt(1, 2);
  rocket->setPosition(x0, 0);
  engine::BezierConfig curve{engine::Vec2(xe, ye), engine::Vec2(x0, 0), engine::Vec2(x0, ye)};
  // The burst point travels with the rocket's action; the callback runs only while the rocket is
  // still a child of this node (removing the node stops the rocket's actions first).
  const engine::Vec2 end(xe, ye);
  rocket->runAction(engine::Sequence::createWithTwoActions(
      engine::BezierTo::create(flight, curve),
      engine::CallFuncN::create([this, end](engine::Node* node) { explode(node, end); })));
}

void ZQParticleFirework::explode(engine::Node* rocket, engine::Vec2 point) {
  if (rocket) rocket->removeFromParentAndCleanup(true);
  const int variant = ZQMath::RandomIntStartAtendAt(1, 3);
  engine::ParticleSystem* burst = engine::ParticleSystem::create(
      ZQString::stringWithFormat("fireworkExplode%d.plist", variant));
  if (!burst) return;
  burst->setPosition(point);
  burst->setScale(ZQUtilMgr->_ZQParticleScale(1));
  burst->setLifeVar(ZQMath::RandomFloatStartAtendAt(0.4f, 1.0f));
  const float r = static_cast<float>(ZQMath::RandomIntStartAtendAt(0, 1));
  const float g = static_cast<float>(ZQMath::RandomIntStartAtendAt(0, 1));
  const float b = static_cast<float>(ZQMath::RandomIntStartAtendAt(0, 1));
  burst->setStartColor(engine::Color4F{r, g, b, 1});
  burst->setAutoRemoveOnFinish(true);
  addChild(burst);
}
