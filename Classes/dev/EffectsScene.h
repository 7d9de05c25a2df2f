// A demo of the framework's effects for the desktop host (`lumigrid --scene effects`): a board-like
// stage on which the entry wipe, fireworks, score pop-ups, the worm hole, lightning, the star
// sweep, the screen shake, bursts, the super beam, gem dust and the exit wipe play on a fixed
// timeline of 6.5 s, over and over (the exit wipe's callback starts the next round).
#pragma once

#include <string>

#include "engine/layer.h"

namespace engine {
class LabelBMFont;
class Scene;
}  // namespace engine

class EffectsScene : public engine::Layer {
 public:
  // Seconds from one entry wipe to the next.
  static constexpr float kRoundSeconds = 6.5f;

  // A new auto-released scene holding one EffectsScene layer.
  static engine::Scene* scene();
  static EffectsScene* create();
  bool init() override;
  void onEnter() override;

  // Starts one round of the timeline (the exit wipe calls it again).
  void startRound();

 private:
  void buildStage();
  // Runs `step` `at` seconds into the round, with `caption` shown at the top.
  template <class Step>
  void at(float seconds, const std::string& caption, Step step);

  engine::Layer* stage_ = nullptr;          // child: what the shake moves and the effects go on
  engine::LabelBMFont* caption_ = nullptr;  // child of this layer, above the stage
};
