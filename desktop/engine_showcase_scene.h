// The engine showcase (--scene engine-showcase): one screen with every kind of thing the engine
// draws, kept for judging the engine by eye. Sprites rotated and tinted in a batch, a sprite
// animation, a clipped row of sliding discs, a radial progress sweeping round, bitmap-font and
// TrueType labels (with letters of the bitmap label moved one by one), and a particle system.
//
// Its pictures are drawn by code (ShowcaseArt); the bitmap font and the particle description are
// the game's own content. A missing content file is logged and its part left out.
#pragma once

#include "engine/scene.h"

namespace engine {
class LabelBMFont;
class ParticleSystem;
class ProgressTimer;
}

namespace host {

class EngineShowcaseScene : public engine::Scene {
 public:
  static constexpr const char* kBitmapFont = "Showcard.fnt";
  static constexpr const char* kParticles = "fairyDust.plist";
  // Seconds for one sweep of the radial progress.
  static constexpr float kSweepSeconds = 4;
  // The particle emitter circles its place (radius in points, seconds per turn), leaving a trail.
  static constexpr float kOrbitRadius = 22;
  static constexpr float kOrbitSeconds = 2;

  static EngineShowcaseScene* create();
  // For the scene registry.
  static engine::Scene* scene() { return create(); }
  bool init() override;
  void update(float dt) override;

  engine::ProgressTimer* progress() const { return progress_; }
  engine::ParticleSystem* particles() const { return particles_; }

 private:
  void addTitle();
  void addBatchOfStars();
  void addAnimation();
  void addClippedRow();
  void addProgress();
  void addLabels();
  void addParticles();

  engine::ProgressTimer* progress_ = nullptr;       // a child: owned by the scene tree
  engine::LabelBMFont* progressLabel_ = nullptr;    // a child, or null without the font
  engine::ParticleSystem* particles_ = nullptr;     // a child, or null without its description
  float sweep_ = 0;
  float orbit_ = 0;
};

}  // namespace host
