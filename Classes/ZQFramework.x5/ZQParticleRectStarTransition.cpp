/*
 * Builds two particle emitters at the centre of a rectangle and moves one to the left edge and the
 * other to the right edge in the same time. The duration set before the start goes to both
 * emitters and both moves. The per-frame update then adds up the elapsed time and takes the node,
 * emitters included, out of its parent.
 */
#include "ZQFramework.x5/ZQParticleRectStarTransition.h"

#include <algorithm>

#include "ZQFramework.x5/ZQUtil.h"
#include "engine/actions.h"
#include "engine/particle_system.h"

ZQParticleRectStarTransition* ZQParticleRectStarTransition::alloc() {
  auto* sweep = new ZQParticleRectStarTransition();
  sweep->init();
  return sweep;
}

ZQParticleRectStarTransition* ZQParticleRectStarTransition::create(int type,
                                                                   const engine::Rect& rect) {
  ZQParticleRectStarTransition* sweep = alloc();
  sweep->initWithType(type, rect);
  sweep->autorelease();
  return sweep;
}

bool ZQParticleRectStarTransition::initWithType(int type, const engine::Rect& rect) {
  m_type = type;
  m_rect = rect;
  duration_ = -1;
  return true;
}

void ZQParticleRectStarTransition::startEffect() {
  m_elapsed = 0;
  scheduleUpdate();
  const float w = m_rect.size.width;
  const float h = m_rect.size.height;
  const engine::Vec2 centre(m_rect.origin.x + w / 2, m_rect.origin.y + h / 2);
  for (float direction : {-1.0f, 1.0f}) {
    engine::ParticleSystem* stars = engine::ParticleSystem::create("RectStarTransition.plist");
    if (!stars) continue;
    stars->setDuration(duration_);
    stars->setScale(ZQUtilMgr->_ZQParticleScale(1));
    stars->setPosition(centre);
    // Spawns over the full height: with h = 40 the stars vary by 20 around the centre.
    stars->setPosVar(engine::Vec2(0, h / 2));
    stars->setAutoRemoveOnFinish(true);
    addChild(stars);
    // A 200 wide rectangle at x = 100 has both moves start at 200 and end at 100 and 300. The max
    // keeps a duration of -1 from becoming a negative move time.
    stars->runAction(
        engine::MoveBy::create(std::max(0.0f, duration_), engine::Vec2(direction * w / 2, 0)));
  }
}

void ZQParticleRectStarTransition::stopEffect() {
  // May run from this node's own update: the pool keeps it alive to the end of the frame.
  retain();
  autorelease();
  unscheduleUpdate();
  unscheduleAllSelectors();
  removeFromParentAndCleanup(true);
}

void ZQParticleRectStarTransition::update(float dt) {
  if (duration_ <= 0) return;
  m_elapsed += dt;
  if (m_elapsed > duration_ + 3) stopEffect();
}
