/*
 * Plays the framework's effects on a board-like stage, driven by delayed actions rather than an
 * update loop. Setup builds the stage and the caption; entering the scene starts a round, which
 * queues every step at once, each with its own delay from the round's start. The steps draw on the
 * stage, while the caption is a sibling above it and so stays readable. The last step hands the
 * round's start to the exit wipe as its callback, and that closes the loop.
 */
#include "dev/EffectsScene.h"

#include "ZQFramework.x5/ZQEffect.h"
#include "ZQFramework.x5/ZQMath.h"
#include "ZQFramework.x5/ZQParticleFirework.h"
#include "ZQFramework.x5/ZQParticleRectStarTransition.h"
#include "ZQFramework.x5/ZQSheetSprite.h"
#include "ZQFramework.x5/ZQString.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "engine/actions.h"
#include "engine/label_bmfont.h"
#include "engine/scene.h"
#include "engine/sprite.h"

namespace {

using engine::Vec2;

constexpr int kTileColumns = 12;
constexpr int kTileRows = 4;
// The float literal keeps the fraction: 320 / 12 is about 26.67, so twelve tiles fill the width of
// 320.
constexpr float kTileSize = 320.0f / kTileColumns;
constexpr int kCaptionZ = 1000;

}  // namespace

engine::Scene* EffectsScene::scene() {
  return engine::Scene::createWith(EffectsScene::create());
}

EffectsScene* EffectsScene::create() {
  return engine::initialized(new EffectsScene());
}

bool EffectsScene::init() {
  if (!engine::Layer::init()) return false;
  // The scaling helpers read the design resolution the host has set.
  ZQUtilMgr->transformationInit();
  buildStage();
  caption_ = engine::LabelBMFont::create("effects", "LBFont.fnt");
  if (caption_) {
    caption_->setAnchorPoint(Vec2(0.5f, 1));
    caption_->setPosition(ZQUtilMgr->_ZQccp(160, 470));
    caption_->setScale(0.6f);
    addChild(caption_, kCaptionZ);
  }
  return true;
}

// The base class goes first, so the layer is running when the round's actions are queued on it.
void EffectsScene::onEnter() {
  engine::Layer::onEnter();
  startRound();
}

void EffectsScene::buildStage() {
  stage_ = engine::Layer::create();
  addChild(stage_);
  ZQUtil* util = ZQUtilMgr;
  engine::Sprite* background = ZQSheetSprite::create("gp.pshs", "bg1", "gp_bg1");
  background->setPosition(util->_ZQccp(160, 240));
  stage_->addChild(background, -1);
  // A few rows of stars, as at the bottom of a board.
  for (int row = 0; row < kTileRows; ++row) {
    for (int column = 0; column < kTileColumns; ++column) {
      // Along a row the colours run 0, 3, 1, 4, 2 and repeat, so neighbouring columns differ.
      const int colour = (row * 5 + column * 3) % 5;
      engine::Sprite* tile =
          ZQSheetSprite::create("gp.pshs", "gp", ZQString::stringWithFormat("gp_tile1-%d", colour));
      tile->setPosition(util->_ZQccp(kTileSize * (static_cast<float>(column) + 0.5f),
                                     kTileSize * (static_cast<float>(row) + 0.5f)));
      // One less than the pitch, which leaves a thin seam between tiles.
      resizeTo(tile, engine::Size(kTileSize - 1, kTileSize - 1));
      stage_->addChild(tile);
    }
  }
}

// Every call starts a separate sequence on this layer, so steps overlap freely and their order in
// the code does not matter, only their delays. The step is copied into the action because it runs
// long after this call has returned.
template <class Step>
void EffectsScene::at(float seconds, const std::string& caption, Step step) {
  runAction(engine::Sequence::createWithTwoActions(engine::DelayTime::create(seconds),
                                                   engine::CallFunc::create([this, caption, step] {
                                                     if (caption_) caption_->setString(caption);
                                                     step();
                                                   })));
}

void EffectsScene::startRound() {
  ZQEffect* effect = ZQEffect::sharedManager();
  ZQUtil* util = ZQUtilMgr;
  engine::Layer* stage = stage_;
  // No target is passed, so nothing is called back when the entry wipe ends.
  at(0.0f, "scene entry wipe", [=] { effect->sceneEnterEffectWithTarget(stage, nullptr); });
  at(0.3f, "fireworks", [=] {
    ZQParticleFirework* firework = ZQParticleFirework::node();
    firework->setDuration(3.0f);
    stage->addChild(firework, ZQEffect::kEffectZ);
    firework->startEffect();
  });
  for (int i = 0; i < 3; ++i) {
    // The index is captured by value, so each pop-up keeps its own: 250 at x 60 after 0.6 s, 500
    // at 160 after 1.1 s, 750 at 260 after 1.6 s.
    at(0.6f + 0.5f * static_cast<float>(i), "score pop-ups", [=] {
      effect->showPopUpScore(stage, util->_ZQccp(60.0f + 100.0f * static_cast<float>(i), 140),
                             250 * (i + 1), 0);
    });
  }
  at(1.0f, "worm hole", [=] { effect->wormHole(stage, util->_ZQccp(160, 300), 0); });
  at(2.3f, "lightning", [=] {
    effect->lightning(stage, util->_ZQccp(30, 100), util->_ZQccp(290, 420), 0, 0.5f);
    effect->lightning(stage, util->_ZQccp(290, 100), util->_ZQccp(40, 380), 0.6f, 0.5f);
  });
  at(2.5f, "star sweep", [=] {
    ZQParticleRectStarTransition* sweep =
        ZQParticleRectStarTransition::create(0, util->_ZQrect(40, 200, 240, 40));
    sweep->setDuration(1.5f);
    stage->addChild(sweep, ZQEffect::kEffectZ);
    sweep->startEffect();
  });
  at(3.3f, "screen shake", [=] { effect->shakeScreen(stage, 10); });
  at(3.5f, "bursts and super beam", [=] {
    // The bursts sit on tile centres in the top row of stars, at columns 2, 5 and 8 counted from
    // 0; the beam below runs from the left edge at the centre height of row 1.
    for (int i = 0; i < 3; ++i) {
      effect->tileDestory(
          stage, util->_ZQccp(kTileSize * (2.5f + 3.0f * static_cast<float>(i)), kTileSize * 3.5f));
    }
    effect->bomb(stage, util->_ZQccp(270, 60));
    effect->effectSuper(stage, util->_ZQccp(0, kTileSize * 1.5f));
  });
  at(4.0f, "gem dust",
     [=] { effect->gemDust(stage, util->_ZQccp(40, 80), util->_ZQccp(280, 440)); });
  // Must stay the last step: its callback queues a whole new round, which would overlap any step
  // of this one still waiting.
  at(4.5f, "scene exit wipe", [=, this] {
    // The callback belongs to this layer, so the layer is the target here, where the entry wipe
    // was given the stage.
    effect->sceneExitEffectWithTarget(this, callfunc_selector(EffectsScene::startRound));
  });
}
