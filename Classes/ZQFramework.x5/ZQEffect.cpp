/*
 * Builds effects out of engine actions and runs them on the given node, or on sprites, labels and
 * particle systems added to it. The calls return at once and the delays inside the action
 * sequences do the timing, so an effect plays on after its call. Sprites and labels added here end
 * their own sequence with removeSelf, while the particle bursts are set to remove themselves. The
 * methods keep no state between calls; the one thing shared is the instance behind sharedManager.
 */
#include "ZQFramework.x5/ZQEffect.h"

#include <vector>

#include "ZQFramework.x5/ZQEaseSmallBounceOut.h"
#include "ZQFramework.x5/ZQMath.h"
#include "ZQFramework.x5/ZQParticleGemDust.h"
#include "ZQFramework.x5/ZQParticleLightning.h"
#include "ZQFramework.x5/ZQPlaySFX.h"
#include "ZQFramework.x5/ZQRemoveFromParentAndCleanUp.h"
#include "ZQFramework.x5/ZQSheetSprite.h"
#include "ZQFramework.x5/ZQString.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "engine/actions.h"
#include "engine/label_bmfont.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"

namespace {

using engine::FiniteTimeAction;
using engine::Vec2;

// Filled by sharedManager on first use and cleared by the destructor, so a call after destruction
// builds a new instance instead of returning a dead pointer.
ZQEffect* g_sharedEffect = nullptr;

engine::Sequence* sequence(const std::vector<FiniteTimeAction*>& steps) {
  return engine::Sequence::create(steps);
}

engine::Spawn* together(FiniteTimeAction* a, FiniteTimeAction* b) {
  return engine::Spawn::createWithTwoActions(a, b);
}

// Has to be the last step of a sequence, because it takes away the very node that is running the
// sequence.
FiniteTimeAction* removeSelf() {
  return ZQRemoveFromParentAndCleanUp::action();
}

// The wipe's pictures, from the dialog sheet.
constexpr const char* kDialogDocument = "dl.pshs";
constexpr const char* kDialogSheet = "dl";
// The board's pictures.
constexpr const char* kBoardDocument = "gp.pshs";

// Seconds between the starts of two neighbouring lines.
constexpr float kWipeLineStep = 0.15f;

}  // namespace

void resizeTo(engine::Node* sprite, const engine::Size& size) {
  if (!sprite) return;
  const engine::Size& content = sprite->getContentSize();
  // Keeps the divisions below from dividing by zero.
  if (content.width <= 0.0f || content.height <= 0.0f) {
    engine::log("resizeTo: the node has no content size (%g x %g), scale left as it is",
                content.width, content.height);
    return;
  }
  // The scale is worked out from the content size and replaces the old one: content 50 wide that
  // should be drawn 200 wide gets 200 / 50 = 4, whatever its scale was before.
  sprite->setScaleX(size.width / content.width);
  sprite->setScaleY(size.height / content.height);
}

// The reference from new is kept for the static pointer and not auto-released, so the instance
// outlives the frame that made it.
ZQEffect* ZQEffect::sharedManager() {
  if (!g_sharedEffect) {
    auto* effect = new ZQEffect();
    effect->init();
    g_sharedEffect = effect;
  }
  return g_sharedEffect;
}

ZQEffect::~ZQEffect() {
  // The check lets another ZQEffect be destroyed without losing the shared one.
  if (g_sharedEffect == this) g_sharedEffect = nullptr;
}

bool ZQEffect::init() {
  return true;
}

void ZQEffect::shakeScreen(engine::Node* node, float amplitude) {
  if (!node) return;
  // The cast drops the fraction, so a scaled amplitude of 7.9 shakes within -7 to 7.
  const int b = static_cast<int>(ZQUtilMgr->_ZQscale(amplitude));
  // Moves left over from an earlier shake would pull the node about at the same time. This also
  // cancels whatever else waits on the node, such as a callback from ccCallFuncWithDelay.
  node->stopAllActions();
  std::vector<FiniteTimeAction*> moves;
  for (int i = 0; i < 6; ++i) {
    // Two statements: dx is drawn before dy.
    const int dx = ZQMath::RandomIntStartAtendAt(-b, b);
    const int dy = ZQMath::RandomIntStartAtendAt(-b, b);
    moves.push_back(
        engine::MoveTo::create(0.05f, Vec2(static_cast<float>(dx), static_cast<float>(dy))));
  }
  // The moves are absolute, so the node ends at the origin wherever it stood before; the whole
  // shake takes 7 x 0.05 = 0.35 s.
  moves.push_back(engine::MoveTo::create(0.05f, Vec2(0, 0)));
  node->runAction(sequence(moves));
}

void ZQEffect::sceneEnterEffectWithTarget(engine::Node* node, engine::SelCallFunc callback) {
  sceneWipe(node, callback, true);
}

void ZQEffect::sceneExitEffectWithTarget(engine::Node* node, engine::SelCallFunc callback) {
  sceneWipe(node, callback, false);
}

void ZQEffect::sceneWipe(engine::Node* node, engine::SelCallFunc callback, bool entering) {
  if (!node) {
    engine::log("Target can't be NULL");
    return;
  }
  ZQUtil* util = ZQUtilMgr;
  const engine::Size screen = util->screenSize;

  engine::Sprite* cover = ZQSheetSprite::create(kDialogDocument, kDialogSheet, "fixPt");
  cover->setPosition(util->_ZQccp(160, 240));
  cover->setScaleX(17);
  cover->setScaleY(30);
  cover->setColor(engine::Color3B{0, 0, 0});
  // On exit the cover starts transparent, otherwise the screen would be black during the 1 s wait
  // before the fade-in.
  if (!entering) cover->setOpacity(0);
  node->addChild(cover, kEffectZ);

  // One line of the grid: fades out (entry) or in and stays 3 s (exit), then goes.
  auto addLine = [&](Vec2 position, float rotation, float delay) {
    engine::Sprite* line = ZQSheetSprite::create(kDialogDocument, kDialogSheet, "gp_greenLine");
    // Anchored at the middle of its lower end, a line runs up from the bottom edge, or across from
    // the left edge when turned by 90 degrees.
    line->setAnchorPoint(Vec2(0.5f, 0));
    line->setScale(2);
    line->setRotation(rotation);
    line->setPosition(position);
    if (!entering) line->setOpacity(0);
    node->addChild(line, kEffectZ);
    if (entering) {
      line->runAction(sequence(
          {engine::DelayTime::create(delay), engine::FadeOut::create(0.2f), removeSelf()}));
    } else {
      line->runAction(sequence({engine::DelayTime::create(delay), engine::FadeIn::create(0.2f),
                                engine::DelayTime::create(3), removeSelf()}));
    }
  };
  // A tenth of the width is the spacing in both directions. On a 320 x 480 screen the step is 32:
  // nine upright lines at x = 32 to 288, the last starting after 8 x 0.15 = 1.2 s, and fourteen
  // level ones from y = 448 down to 32, the last after 1.95 s.
  const float step = screen.width / 10.0f;
  // With a step of 0 the y loop would never count down and so never end.
  if (step > 0.0f) {
    float delay = 0;
    for (float x = step; x < screen.width; x += step, delay += kWipeLineStep) {
      addLine(Vec2(x, 0), 0, delay);
    }
    delay = 0;
    for (float y = screen.height - step; y > 0; y -= step, delay += kWipeLineStep) {
      addLine(Vec2(0, y), 90, delay);
    }
  }

  // One second of waiting and one of fading put the callback at 2 s.
  std::vector<FiniteTimeAction*> steps{engine::DelayTime::create(1)};
  steps.push_back(entering ? static_cast<FiniteTimeAction*>(engine::FadeOut::create(1))
                           : engine::FadeIn::create(1));
  // The callback stands before the removal, so it runs while the cover is still on the node; on
  // exit the 3 s hold after it keeps the screen black meanwhile.
  if (callback) steps.push_back(engine::CallFunc::create(node, callback));
  if (!entering) steps.push_back(engine::DelayTime::create(3));
  steps.push_back(removeSelf());
  cover->runAction(sequence(steps));
}

void ZQEffect::easeBounceMove(engine::Node* node, float delay) {
  if (!node) return;
  // The same distance is taken off and added back by relative moves, so the node lands where it
  // stood at the call.
  const float drop = ZQUtilMgr->_ZQdistH(300);
  node->runAction(
      sequence({engine::MoveBy::create(0, Vec2(0, -drop)), engine::DelayTime::create(delay),
                engine::Show::create(),
                engine::EaseBounceOut::create(engine::MoveBy::create(0.5f, Vec2(0, drop)))}));
}

void ZQEffect::easeBounceScale(engine::Node* node, float delay) {
  if (!node) return;
  // Just the x scale is read, and ScaleTo then sets both axes to it, so the node should be evenly
  // scaled and at its full size when this is called.
  const float s = node->getScaleX();
  // The curve first reaches 1 at 8/11 of the 0.2 s, so the node is at full size after about 0.145
  // s and then dips to 0.9375 of it.
  node->runAction(sequence({engine::ScaleTo::create(0, 0), engine::DelayTime::create(delay),
                            engine::Show::create(),
                            ZQEaseSmallBounceOut::create(engine::ScaleTo::create(0.2f, s))}));
}

void ZQEffect::easeBounceScaleReverse(engine::Node* node, float delay) {
  if (!node) return;
  const float s = node->getScaleX();
  // The node is hidden before its scale is put back, so the full size does not flash up, and a
  // later easeBounceScale reads the right scale.
  node->runAction(sequence({engine::DelayTime::create(delay),
                            ZQEaseSmallBounceOut::create(engine::ScaleTo::create(0.2f, 0)),
                            engine::Hide::create(), engine::ScaleTo::create(0, s)}));
}

void ZQEffect::showWithDelay(engine::Node* node, float delay) {
  if (!node) return;
  node->runAction(sequence({engine::DelayTime::create(delay), engine::Show::create()}));
}

void ZQEffect::showAndScale(engine::Node* node, float delay) {
  if (!node) return;
  const float s = node->getScaleX();
  const Vec2 p = node->getPosition();
  const float h = ZQUtilMgr->screenSize.height;
  // Triples the distance from the middle of the screen: with h = 480, a node at y = 300 starts at
  // 300 + 2 x 60 = 420, and one at y = 180 starts at 60.
  node->setPosition(p.x, p.y + 2 * (p.y - h / 2));
  node->setVisible(false);
  node->setScale(4 * s);
  // Scale and position were read before the start pose was set, and both moves are absolute, so
  // the node ends exactly as it was.
  node->runAction(
      sequence({engine::DelayTime::create(delay), engine::Show::create(),
                together(engine::ScaleTo::create(0.2f, s), engine::MoveTo::create(0.2f, p))}));
}

void ZQEffect::ccCallFuncWithDelay(engine::Node* node, engine::SelCallFunc selector, float delay) {
  if (!node) {
    engine::log("Target can't be NULL");
    return;
  }
  // The wait runs as an action of the node itself, so stopping the node's actions before the delay
  // is over cancels the call.
  node->runAction(
      sequence({engine::DelayTime::create(delay), engine::CallFunc::create(node, selector)}));
}

void ZQEffect::showPopUpScore(engine::Node* node, Vec2 point, int score, float delay) {
  if (!node) return;
  engine::LabelBMFont* label =
      engine::LabelBMFont::create(ZQString::stringWithFormat("%d", score), "gpScore.fnt");
  if (!label) {
    engine::log("ZQEffect: no score pop-up, the font gpScore.fnt is missing");
    return;
  }
  ZQUtil* util = ZQUtilMgr;
  label->setColor(engine::Color3B{255, 255, 255});
  label->setAnchorPoint(Vec2(0.5f, 0.5f));
  label->setScale(util->_ZQFontScaleBM(1.8f));
  label->setVisible(false);
  label->setPosition(point);
  node->addChild(label, kPopUpScoreZ);
  // After the 1 s rise the label shrinks to half its size, from 1.8 to 0.9, and fades to opacity
  // 50, not to 0, before it is removed.
  label->runAction(
      sequence({engine::DelayTime::create(delay), engine::Show::create(),
                engine::EaseExponentialOut::create(engine::MoveBy::create(1, Vec2(0, 50))),
                together(engine::ScaleTo::create(0.4f, util->_ZQFontScaleBM(0.9f)),
                         engine::FadeTo::create(0.4f, 50)),
                removeSelf()}));
}

void ZQEffect::tileDestory(engine::Node* node, Vec2 point) {
  if (!node) return;
  engine::ParticleSystem* burst = engine::ParticleSystem::create("tileDestory.plist");
  if (!burst) return;
  burst->setPosition(point);
  // These replace the colours from the particle file: opaque yellow turning into transparent blue.
  burst->setStartColor(engine::Color4F{1, 1, 0, 1});
  burst->setEndColor(engine::Color4F{0, 0, 1, 0});
  burst->setAutoRemoveOnFinish(true);
  node->addChild(burst, kEffectZ);
}

void ZQEffect::bomb(engine::Node* node, Vec2 point) {
  if (!node) return;
  engine::ParticleSystem* burst = engine::ParticleSystem::create("explosion2.plist");
  if (!burst) return;
  burst->setPosition(point);
  burst->setAutoRemoveOnFinish(true);
  node->addChild(burst, kEffectZ);
}

void ZQEffect::effectSuper(engine::Node* node, Vec2 point) {
  if (!node) return;
  engine::Sprite* beam = engine::Sprite::create("gp_effectSuper.png");
  if (!beam) beam = engine::Sprite::create();  // logged by the engine; the timing stays
  beam->setPosition(point);
  // With no width the beam stays unseen during the first 0.1 s.
  beam->setScaleX(0);
  beam->setScaleY(0.5f);
  node->addChild(beam, kEffectZ);
  // The beam widens while sliding to x = 320 at its own height, then flattens and fades; it is
  // gone after 0.1 + 0.3 + 0.7 = 1.1 s.
  beam->runAction(
      sequence({engine::DelayTime::create(0.1f),
                together(engine::ScaleTo::create(0.3f, 0.5f, 0.5f),
                         engine::MoveTo::create(0.3f, Vec2(320, point.y))),
                together(engine::ScaleTo::create(0.7f, 0.5f, 0), engine::FadeOut::create(0.7f)),
                removeSelf()}));
}

float ZQEffect::wormHole(engine::Node* node, Vec2 point, float delay) {
  // The same time as for a real node, so a caller that schedules by the result keeps its timing.
  if (!node) return delay + 2.7f;
  ZQUtil* util = ZQUtilMgr;
  // Start time of the next ring, carried on from the first loop to the second: the inward rings
  // start at delay + 0 to 1.2, the dark ones from delay + 1.5.
  float t = delay;
  // Five rings falling inwards.
  for (int i = 0; i < 5; ++i, t += 0.3f) {
    engine::Sprite* ring = ZQSheetSprite::create(kBoardDocument, "gp", "gp_wordsBallGlow");
    // Unseen until its own start time, since all the rings are added at once.
    ring->setOpacity(0);
    ring->setScale(util->_ZQscale(i == 0 ? 10.0f : 3.0f));
    ring->setPosition(point);
    node->addChild(ring, kEffectZ);
    ring->runAction(sequence(
        {engine::DelayTime::create(t),
         together(engine::ScaleTo::create(0.8f, 0), engine::FadeIn::create(0.8f)), removeSelf()}));
  }
  // Eight dark rings blowing outwards, the last one wider and slower.
  for (int n = 7; n >= 0; --n, t += 0.2f) {
    // n counts down, so 0 is the last ring, which starts at delay + 1.5 + 7 x 0.2 = delay + 2.9.
    const float d = n == 0 ? 0.7f : 0.4f;
    const float s = util->_ZQscale(n == 0 ? 10.0f : 3.0f);
    engine::Sprite* ring = ZQSheetSprite::create(kBoardDocument, "gp", "gp_wordsBallGlow");
    ring->setScale(0);
    ring->setColor(engine::Color3B{0, 0, 0});
    ring->setPosition(point);
    node->addChild(ring, kEffectZ);
    ring->runAction(sequence({engine::DelayTime::create(t),
                              together(engine::ScaleTo::create(d, s), engine::FadeOut::create(d)),
                              removeSelf()}));
  }
  // Twelve bolts spinning out from the centre, 0.1 s apart.
  t = delay + 1.5f;
  // The bolts start together with the dark rings, not after them, the last one at delay + 2.6.
  for (int i = 0; i < 12; ++i, t += 0.1f) {
    engine::Sprite* bolt = ZQSheetSprite::create(kBoardDocument, "upperLayer", "gp_lightningBolt1");
    // The flicker runs beside the sequence below; without the animation the bolt keeps its single
    // picture.
    if (engine::Action* flicker = ZQSheetSprite::animation(kBoardDocument, "lightningBolt")) {
      bolt->runAction(flicker);
    }
    bolt->setScale(util->_ZQscale(0.2f));
    // Puts the turning point at the bolt's lower end, so it sweeps around the centre.
    bolt->setAnchorPoint(Vec2(0.5f, 0));
    bolt->setPosition(point);
    bolt->setRotation(ZQMath::RandomFloatStartAtendAt(0, 360));
    bolt->setVisible(false);
    node->addChild(bolt, kEffectZ);
    const float turn = ZQMath::RandomBoolean() ? 180.0f : -180.0f;
    bolt->runAction(
        sequence({engine::DelayTime::create(t), ZQPlaySFX::actionWithSfxFile("spark.mp3"),
                  engine::Show::create(), engine::RotateBy::create(1, turn),
                  engine::FadeOut::create(0.2f), removeSelf()}));
  }
  // The effect is still playing at this time: the last bolt is removed at about delay + 2.6 + 1.2
  // = delay + 3.8.
  return delay + 2.7f;
}

void ZQEffect::gemDust(engine::Node* node, Vec2 from, Vec2 to) {
  if (!node) return;
  ZQParticleGemDust* dust = ZQParticleGemDust::node();
  if (!dust) return;
  dust->setDuration(1);
  dust->setFromPos(from);
  dust->setToPos(to);
  node->addChild(dust, kEffectZ);
  dust->startEffect();
}

// No sequence is run here; the delay and duration are handed to the bolt once it is on the node.
void ZQEffect::lightning(engine::Node* node, Vec2 from, Vec2 to, float delay, float duration) {
  if (!node) return;
  ZQParticleLightning* bolt = ZQParticleLightning::node();
  if (!bolt) return;
  node->addChild(bolt, kEffectZ);
  bolt->initWithPointDelayDuration(from, to, delay, duration);
}
