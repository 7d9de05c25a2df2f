#include "ZQFramework.x5/ZQParticleGemDust.h"

#include <algorithm>

#include "ZQFramework.x5/ZQMath.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "engine/actions.h"
#include "engine/particle_system.h"

ZQParticleGemDust* ZQParticleGemDust::node() {
  auto* dust = new ZQParticleGemDust();
  if (!dust->init()) {
    dust->release();
    return nullptr;
  }
  dust->autorelease();
  return dust;
}

void ZQParticleGemDust::startEffect() {
  m_elapsed = 0;
  const float flight = std::max(0.0f, duration_);
  if (engine::ParticleSystem* dust = engine::ParticleSystem::create("gemDust.plist")) {
    dust->setAutoRemoveOnFinish(true);
    dust->setDuration(duration_);
    dust->setScale(ZQUtilMgr->_ZQParticleScale(1));
    dust->setPosition(fromPos_);
    addChild(dust);
    const int cx = ZQMath::RandomIntStartAtendAt(0, 320);
    const int cy = ZQMath::RandomIntStartAtendAt(0, 480);
    engine::BezierConfig curve{toPos_, fromPos_,
                               engine::Vec2(static_cast<float>(cx), static_cast<float>(cy))};
    dust->runAction(engine::BezierTo::create(flight, curve));
  }
  // The wait runs on this node, not on the particle system: a system that removes itself when
  // its last particle dies must not take the node's own removal with it.
  runAction(
      engine::Sequence::createWithTwoActions(engine::DelayTime::create(flight + 4.0f),
                                             engine::CallFunc::create([this] { stopEffect(); })));
}

void ZQParticleGemDust::stopEffect() {
  // Called from this node's own callbacks: the pool keeps it alive to the end of the frame.
  retain();
  autorelease();
  unscheduleAllSelectors();
  removeFromParentAndCleanup(true);
}
