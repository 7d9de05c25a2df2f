// Ready-made effects: the scene entry and exit wipes, a screen shake, score pop-ups, drop-in and
// pop-in entrances, particle bursts, the super beam, the worm hole, gem dust and lightning.
//
// Every sprite an effect adds goes onto the given node (z 98 unless said otherwise) and removes
// itself when its part of the effect is over, so an effect leaves nothing behind. Positions are
// design points through ZQUtil where the effect says so; random numbers come from ZQMath and sounds
// from ZQMusicBox. A missing picture is logged and drawn as nothing; the effect's timing,
// callbacks and clean-up are unchanged.
#pragma once

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {
class Node;
}

// Sets the node's x and y scale so that its content is drawn `size` large. A node without content
// is logged and left alone.
void resizeTo(engine::Node* sprite, const engine::Size& size);

class ZQEffect : public engine::Ref {
 public:
  static constexpr int kEffectZ = 98;
  static constexpr int kPopUpScoreZ = 999;

  static ZQEffect* sharedManager();
  ~ZQEffect() override;
  virtual bool init();

  // Seven 0.05 s moves of the node (expected at the origin): six to random offsets within the
  // scaled amplitude, then back to (0, 0). Stops the node's other actions first.
  void shakeScreen(engine::Node* node, float amplitude);
  // A black cover and a grid of lines that fade away; after 2 s `callback` runs on the node
  // (when given). Everything it adds removes itself.
  void sceneEnterEffectWithTarget(engine::Node* node, engine::SelCallFunc callback);
  // The mirror image: lines and cover fade in, `callback` runs on the node 2 s after the start
  // under a black screen (screens pass their scene change), then all of it removes itself.
  void sceneExitEffectWithTarget(engine::Node* node, engine::SelCallFunc callback);
  // Drop-in from 300 points below, with a bounce, after `delay`. The node starts hidden.
  void easeBounceMove(engine::Node* node, float delay);
  // Pop-in from scale 0 to the node's scale under the small bounce, after `delay`.
  void easeBounceScale(engine::Node* node, float delay);
  // Pop-out to scale 0, hide, and the scale put back.
  void easeBounceScaleReverse(engine::Node* node, float delay);
  void showWithDelay(engine::Node* node, float delay);
  // Swoop-in: from four times its scale, mirrored away from the screen's middle, to its place.
  void showAndScale(engine::Node* node, float delay);
  // Calls `selector` on the node after `delay`.
  void ccCallFuncWithDelay(engine::Node* node, engine::SelCallFunc selector, float delay);

  // A score label that rises and fades at `point` after `delay` (z 999).
  void showPopUpScore(engine::Node* node, engine::Vec2 point, int score, float delay);
  // Particle bursts that remove themselves when finished.
  void tileDestory(engine::Node* node, engine::Vec2 point);
  void bomb(engine::Node* node, engine::Vec2 point);
  // The horizontal beam sweeping from `point` to the right edge.
  void effectSuper(engine::Node* node, engine::Vec2 point);
  // Rings in, rings out, then twelve spinning bolts; returns when the last bolt started plus
  // 0.1 s (delay + 2.7).
  float wormHole(engine::Node* node, engine::Vec2 point, float delay);
  // Gem dust drifting along a curve from `from` to `to` for 1 s.
  void gemDust(engine::Node* node, engine::Vec2 from, engine::Vec2 to);
  // A lightning bolt from `from` to `to`, shown after `delay` for `duration` seconds.
  void lightning(engine::Node* node, engine::Vec2 from, engine::Vec2 to, float delay,
                 float duration);

 private:
  // The wipe's lines and cover; `entering` chooses fade-out (entry) or fade-in (exit).
  void sceneWipe(engine::Node* node, engine::SelCallFunc callback, bool entering);
};
