// A radial sweep of a copy of the widget's own picture (tag 11, record "LHProgressRadial").
//
// Post-initialisation makes the sprite transparent and puts, centred in it, the engine's radial
// progress node showing a new sprite of the same picture, with the sweep's centre at
// ("AnchorPointX", "AnchorPointY"). The shown value follows the target by at most "ProgressSpeed"
// per frame; with style 0 the sweep shows it (other styles leave the sweep alone). setValue(v)
// (clamped, when it changes the target) reports ZQProgressRadialValueChanged(v, unique name) at
// once; setValueInstantly(v) sets both values and the sweep without a report.
//
// A widget inside a sprite batch cannot hold the progress node (a batch holds only sprites of
// its picture): it logs that and shows nothing of the sweep. Without its record the widget logs
// and stays inert.
#pragma once

#include "ZQFramework.x5/ZQProgressRadialDelegate.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "leveldoc/level_sprite.h"

class ZQProgressRadial : public leveldoc::LevelSprite {
 public:
  static leveldoc::LevelSprite* spriteWithDescription(const leveldoc::SpriteDescription& d);
  static leveldoc::LevelSprite* batchSpriteWithDescription(const leveldoc::SpriteDescription& d,
                                                           engine::SpriteBatchNode* batch);

  void postInit() override;

  // Non-owning: the level layer that owns this widget through the node tree.
  void setDelegate(ZQProgressRadialDelegate* receiver) { receiver_ = receiver; }
  ZQProgressRadialDelegate* delegate() const { return receiver_; }

  void setValue(float value);
  void setValueInstantly(float value);
  float targetValue() const { return target_; }
  float shownValue() const { return shown_; }
  // The radial node (a child, owned by the node tree); null without a record or in a batch.
  engine::ProgressTimer* progressNode() const { return progress_; }

 private:
  void radialUpdate(float dt);
  void showPercentage();

  unsigned style_ = 0;
  engine::ProgressTimer* progress_ = nullptr;  // a child: owned by the node tree
  engine::Sprite* picture_ = nullptr;          // retained by progress_
  float progressSpeed_ = 0;
  float shown_ = 0;
  ZQProgressRadialDelegate* receiver_ = nullptr;  // non-owning (see setDelegate)
  float target_ = 0;
  bool configured_ = false;
};
