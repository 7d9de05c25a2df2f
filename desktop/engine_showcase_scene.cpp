/*
 * Builds one screen out of separate parts and keeps it moving. init() loads the art first, because
 * the parts find their pictures by name in the shared frame cache, then adds each part as children
 * of the scene and asks for per-frame updates. Most motion is handed to endless actions when a
 * part is built and needs no further code. Only the circling emitter and the progress sweep are
 * driven by update(), from two clocks that wrap round. The pointers update() uses may be null,
 * since a part that cannot be made is left out.
 */
#include "desktop/engine_showcase_scene.h"

#include <cmath>
#include <cstdio>

#include "desktop/showcase_art.h"
#include "engine/action_appearance.h"
#include "engine/action_composite.h"
#include "engine/action_ease.h"
#include "engine/action_instant.h"
#include "engine/action_transform.h"
#include "engine/animate.h"
#include "engine/animation.h"
#include "engine/clipping_node.h"
#include "engine/director.h"
#include "engine/label_bmfont.h"
#include "engine/label_ttf.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "engine/sprite_batch_node.h"
#include "engine/sprite_frame_cache.h"

namespace host {

using engine::Color3B;
using engine::Vec2;

namespace {

// Where the particle emitter circles, in design points.
constexpr Vec2 kParticlesCentre{255, 165};

// Looks in the cache that ShowcaseArt::load() must have filled, so it is of use only after that
// call in init().
engine::SpriteFrame* frame(const char* name) {
  return engine::SpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
}

// Repeats a, then b, without end. The pair should finish where it began: with relative moves that
// do not cancel out, the node would drift further each round. The nullptr ends the argument list
// of Sequence::create.
engine::Action* forever(engine::FiniteTimeAction* a, engine::FiniteTimeAction* b) {
  return engine::RepeatForever::create(engine::Sequence::create(a, b, nullptr));
}

// A dim square behind a part, so its area shows on the dark background.
void addPanel(engine::Node* parent, const engine::Rect& area) {
  engine::Sprite* panel = engine::Sprite::createWithSpriteFrameName(ShowcaseArt::kSquare);
  if (!panel) return;
  // With the anchor in the lower left corner, the position is the corner of the area and the
  // scaling below grows the panel from there.
  panel->setAnchorPoint({0, 0});
  panel->setPosition(area.origin);
  // Wanted size over the picture's own size: the panel fills the area whatever size the square was
  // drawn at.
  panel->setScaleX(area.size.width / panel->getContentSize().width);
  panel->setScaleY(area.size.height / panel->getContentSize().height);
  panel->setColor({40, 60, 110});
  panel->setOpacity(150);
  // Order -1 puts the panel behind siblings added with the default order, even those added before
  // it.
  parent->addChild(panel, -1);
}

}  // namespace

EngineShowcaseScene* EngineShowcaseScene::create() {
  return engine::initialized(new EngineShowcaseScene());
}

bool EngineShowcaseScene::init() {
  if (!engine::Scene::init()) return false;
  engine::Director::sharedDirector()->setClearColor({12, 14, 38, 255});
  // Must come before the add methods: several use the sprites they create without a null check,
  // relying on the frames being there.
  if (!ShowcaseArt::load()) return false;
  addTitle();
  addBatchOfStars();
  addAnimation();
  addClippedRow();
  addProgress();
  addLabels();
  addParticles();
  // Without this, update() would not run: the actions would go on, but the emitter and the
  // progress would stand still.
  scheduleUpdate();
  return true;
}

void EngineShowcaseScene::addTitle() {
  const engine::Size win = getContentSize();
  if (engine::LabelTTF* title = engine::LabelTTF::create("Engine showcase", "Arial-BoldMT", 22)) {
    title->setPosition(win.width / 2, win.height - 24);
    addChild(title);
  }
}

void EngineShowcaseScene::addBatchOfStars() {
  // Five stars of one atlas, one submission: each turning, tinted its own colour.
  engine::SpriteBatchNode* batch = engine::SpriteBatchNode::createWithTexture(ShowcaseArt::load());
  // The batch draws with a single texture, so its children must use frames of that same atlas.
  addChild(batch);
  const Color3B colours[5] = {{255, 80, 80}, {255, 200, 40}, {80, 230, 110}, {70, 160, 255}, {220, 100, 255}};
  const float top = getContentSize().height - 85;
  for (int i = 0; i < 5; ++i) {
    engine::Sprite* star = engine::Sprite::createWithSpriteFrameName(ShowcaseArt::kStar);
    // The stars stand at x = 40, 100, 160, 220 and 280.
    star->setPosition(40 + 60 * i, top);
    star->setColor(colours[i]);
    star->setRotation(static_cast<float>(i * 15));
    // A turn takes 3 seconds for the first star and 7 for the last, and neighbours turn opposite
    // ways, so the row never moves as one block.
    star->runAction(engine::RepeatForever::create(engine::RotateBy::create(3 + i, i % 2 ? -360 : 360)));
    batch->addChild(star);
  }
  // The middle one also pulses and fades; the last one is mirrored and scaled.
  auto* middle = static_cast<engine::Sprite*>(batch->getChildren()[2]);
  // Index 2 is the third star because children keep the order they were added in. The pulse takes
  // 1.6 s and the fade below 2 s; as separate actions they run side by side and line up again
  // every 8 s.
  middle->runAction(forever(engine::EaseSineInOut::create(engine::ScaleTo::create(0.8f, 1.4f)),
                            engine::EaseSineInOut::create(engine::ScaleTo::create(0.8f, 1.0f))));
  middle->runAction(forever(engine::FadeTo::create(1.0f, 90), engine::FadeTo::create(1.0f, 255)));
  auto* last = static_cast<engine::Sprite*>(batch->getChildren()[4]);
  last->setFlipX(true);
  last->setScale(0.75f);
  // The second tint is the star's own colour from the table, colours[4], so each round ends on the
  // colour it started from.
  last->runAction(forever(engine::TintTo::create(1.5f, 255, 255, 255), engine::TintTo::create(1.5f, 220, 100, 255)));
}

void EngineShowcaseScene::addAnimation() {
  // Four pictures at 0.4 s each make a round of 1.6 s.
  engine::Animation* animation = engine::Animation::createWithSpriteFrames(
      {frame(ShowcaseArt::kStar), frame(ShowcaseArt::kDisc), frame(ShowcaseArt::kRing), frame(ShowcaseArt::kSquare)},
      0.4f);
  engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(ShowcaseArt::kStar);
  engine::Animate* animate = engine::Animate::create(animation);
  if (!sprite || !animate) return;
  sprite->setPosition(160, 165);
  sprite->setScale(1.5f);
  sprite->setColor({120, 255, 230});
  sprite->runAction(engine::RepeatForever::create(animate));
  addChild(sprite);
}

void EngineShowcaseScene::addClippedRow() {
  // Discs slide through a window that clips them at its edges.
  const engine::Rect area(30, getContentSize().height - 180, 260, 60);
  // The panel covers the same rectangle as the clip, which makes the edges where discs are cut
  // visible.
  addPanel(this, area);
  engine::ClippingNode* clip = engine::ClippingNode::create();
  clip->setPosition(area.origin);
  clip->setContentSize(area.size);
  addChild(clip);
  for (int i = 0; i < 7; ++i) {
    engine::Sprite* disc = engine::Sprite::createWithSpriteFrameName(ShowcaseArt::kDisc);
    // Positions are relative to the clipping node. The discs start at x = -30 to 270 and slide 60
    // to the right, so in an area 260 wide the first enters over the left edge and the last leaves
    // over the right.
    disc->setPosition(-30 + 50 * i, area.size.height / 2);
    disc->setScale(1.5f);
    // For i up to 6 red falls from 255 to 105 and green rises from 120 to 240, so both stay within
    // a byte. More discs would need smaller steps.
    disc->setColor({static_cast<uint8_t>(255 - 25 * i), static_cast<uint8_t>(120 + 20 * i), 90});
    // Relative moves let one pair of actions serve every disc, whatever its start.
    disc->runAction(forever(engine::EaseSineInOut::create(engine::MoveBy::create(1.6f, {60, 0})),
                            engine::EaseSineInOut::create(engine::MoveBy::create(1.6f, {-60, 0}))));
    clip->addChild(disc);
  }
}

void EngineShowcaseScene::addProgress() {
  engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(ShowcaseArt::kDisc);
  progress_ = engine::ProgressTimer::create(picture);
  // Without the progress its ring and label are left out too, as they would have nothing to show.
  if (!progress_) return;
  progress_->setPosition(65, 165);
  progress_->setScale(2);
  progress_->setColor({255, 170, 60});
  addChild(progress_);
  // The ring around it marks the full circle.
  if (engine::Sprite* ring = engine::Sprite::createWithSpriteFrameName(ShowcaseArt::kRing)) {
    // Taken from the progress itself, so the two stay concentric when it is moved.
    ring->setPosition(progress_->getPosition());
    ring->setScale(2.2f);
    ring->setOpacity(90);
    addChild(ring, -1);
  }
  progressLabel_ = engine::LabelBMFont::create("0%", kBitmapFont);
  if (progressLabel_) {
    progressLabel_->setPosition(65, 108);
    progressLabel_->setScale(0.6f);
    addChild(progressLabel_);
  }
}

void EngineShowcaseScene::addLabels() {
  const engine::Size win = getContentSize();
  if (engine::LabelBMFont* label = engine::LabelBMFont::create("Bitmap font\nletters move", kBitmapFont, 0,
                                                               engine::TextAlignment::Center)) {
    label->setPosition(win.width / 2, win.height - 235);
    label->setScale(0.7f);
    addChild(label);
    // Each letter is a sprite of its own: a wave runs along the second line.
    int index = 0;
    for (engine::Node* letter : label->getChildren()) {
      // Heights count upwards from the label's bottom, so letters above one line height belong to
      // the first line. Skipped letters do not raise index, and the wave starts without delay at
      // the first letter of the second line.
      if (letter->getPositionY() > label->getLineHeight()) continue;  // first line stays put
      // Each letter starts its bobbing a little after the one before it.
      letter->runAction(engine::Sequence::create(
          engine::DelayTime::create(0.08f * static_cast<float>(index++)), engine::CallFuncN::create([](engine::Node* n) {
            // The endless part starts from a callback so that the delay is spent once. Inside the
            // repeated sequence it would halt the letter in every round.
            n->runAction(forever(engine::EaseSineInOut::create(engine::MoveBy::create(0.5f, {0, 6})),
                                 engine::EaseSineInOut::create(engine::MoveBy::create(0.5f, {0, -6}))));
          }),
          nullptr));
    }
  }
  if (engine::LabelTTF* ttf = engine::LabelTTF::create("TrueType label\nLiberation Sans Bold", "Arial-BoldMT", 15,
                                                       {200, 0}, engine::TextAlignment::Right)) {
    // The text box is 200 wide, so centred here its right edge, where the lines align, is 15
    // points from the screen's edge.
    ttf->setPosition(win.width - 115, 40);
    ttf->setColor({255, 230, 120});
    addChild(ttf);
  }
}

void EngineShowcaseScene::addParticles() {
  particles_ = engine::ParticleSystem::create(kParticles);
  if (!particles_) return;  // logged
  // Larger than in the game, so each particle shows; its particles stay where they were emitted.
  particles_->setScale(1.6f);
  // This is the point update() computes for angle 0, so the emitter does not jump when the first
  // update comes.
  particles_->setPosition(kParticlesCentre.x + kOrbitRadius, kParticlesCentre.y);
  addChild(particles_, 1);
}

void EngineShowcaseScene::update(float dt) {
  // The remainder is kept instead of restarting at 0: 1.99 s plus 0.02 s becomes 0.01 s, and a
  // turn keeps its length at any frame rate.
  orbit_ = std::fmod(orbit_ + dt, kOrbitSeconds);
  if (particles_) {
    // The share of the turn done, as an angle: 0.5 s of 2 s is a quarter turn, which puts the
    // emitter straight above the centre.
    const float angle = orbit_ / kOrbitSeconds * 2 * static_cast<float>(M_PI);
    particles_->setPosition(kParticlesCentre.x + kOrbitRadius * std::cos(angle),
                            kParticlesCentre.y + kOrbitRadius * std::sin(angle));
  }
  sweep_ = std::fmod(sweep_ + dt, kSweepSeconds);
  // One second into the 4 second sweep gives 25. The value falls back to 0 when the clock wraps.
  const float percent = sweep_ / kSweepSeconds * 100;
  if (progress_) progress_->setPercentage(percent);
  if (progressLabel_) {
    char text[8];
    // The cast drops the fraction, so 99.9 shows as 99%. Even three digits, the sign and the end
    // mark fit in the 8 bytes.
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(percent));
    progressLabel_->setString(text);
  }
}

}  // namespace host
