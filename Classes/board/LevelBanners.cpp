/*
 * Builds short-lived groups of pictures and labels on the board and hands each one an action
 * sequence that ends by removing it, so callers start a piece and keep no pointer to it. The
 * introduction starts either the ready picture or the boss warning and then the level banner,
 * which run side by side on separate nodes, each with its own timing. Sounds start at once,
 * outside the sequences. The shine timing is plain arithmetic on a cell's position and touches no
 * node.
 */
#include "board/LevelBanners.h"

#include <string>
#include <vector>

#include "ZQFramework.x5/ZQMath.h"
#include "ZQFramework.x5/ZQMusicBox.h"
#include "ZQFramework.x5/ZQRemoveFromParentAndCleanUp.h"
#include "ZQFramework.x5/ZQString.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "engine/actions.h"
#include "engine/color.h"
#include "engine/label_bmfont.h"
#include "engine/log.h"
#include "engine/node.h"
#include "leveldoc/level_loader.h"
#include "leveldoc/level_sprite.h"

namespace {

using engine::FiniteTimeAction;

constexpr const char* kSheet = "gp";
constexpr const char* kSheetDocument = "gp.pshs";

constexpr const char* kShadowFont = "Showcard-shadow.fnt";
constexpr const char* kPlainFont = "Showcard.fnt";
constexpr const char* kBlueShadowFont = "ShowcardBlueShadow.fnt";

// Introduction timing (the state that shows it lasts 4.2 s).
constexpr float kGrowSeconds = 1.2f;
// The ready picture is on the board for 1.2 + 1.5 + 0.5 = 3.2 s, counting the growth.
constexpr float kReadyStaySeconds = 1.5f;
constexpr float kReadyFadeSeconds = 0.5f;
constexpr float kWarningStaySeconds = 3.0f;
constexpr float kWarningShrinkSeconds = 0.5f;
constexpr float kBannerWaitSeconds = 1.0f;
constexpr float kBannerInSeconds = 0.7f;
constexpr float kBannerStaySeconds = 3.5f;
constexpr float kBannerOutSeconds = 0.4f;

// Game-over picture: three blinks of 1 s (the state lasts 4.0 s).
constexpr float kGameOverFadeSeconds = 0.25f;
constexpr float kGameOverStaySeconds = 0.5f;
constexpr unsigned kGameOverBlinks = 3;

engine::Sequence* sequence(const std::vector<FiniteTimeAction*>& steps) {
  return engine::Sequence::create(steps);
}

// A picture of the board's sheet, added to `parent`; null (logged by the runtime) when missing.
leveldoc::LevelSprite* boardPicture(leveldoc::LevelLoader* loader, const std::string& frame,
                                    engine::Node* parent, int z) {
  leveldoc::LevelSprite* sprite =
      loader ? loader->createSpriteWithName(frame, kSheet, kSheetDocument)
             : leveldoc::LevelSprite::createWithSheetFrame(frame, kSheet, kSheetDocument);
  // Callers must test the result: a missing picture comes back as null and nothing has been added
  // to the parent.
  if (!sprite) {
    engine::log("LevelBanners: no picture \"%s\" in %s", frame.c_str(), kSheetDocument);
    return nullptr;
  }
  parent->addChild(sprite, z);
  return sprite;
}

// The position is relative to `parent`, so callers pass offsets from the group's origin
// (_ZQdistWH), not screen points (_ZQccp).
engine::LabelBMFont* label(const std::string& text, const char* font, float scale,
                           engine::Vec2 position, engine::Node* parent) {
  engine::LabelBMFont* l = engine::LabelBMFont::create(text, font);
  if (!l) return nullptr;  // logged by the engine
  l->setScale(scale);
  l->setPosition(position);
  parent->addChild(l);
  return l;
}

}  // namespace

void LevelBanners::showLevelIntroduction(engine::Node* board, leveldoc::LevelLoader* loader,
                                         bool bossLevel, int level, int tilesRequired) {
  if (!board) return;
  if (bossLevel) {
    showBossWarning(board);
  } else {
    showReadyPicture(board, loader);
  }
  // Runs for both kinds of level and does not wait for the piece above; the banner's own 1 s delay
  // makes it come in later.
  showLevelBanner(board, loader, level, tilesRequired);
}

void LevelBanners::showReadyPicture(engine::Node* board, leveldoc::LevelLoader* loader) {
  const int which = ZQMath::RandomIntStartAtendAt(1, 3);
  engine::Node* picture =
      boardPicture(loader, ZQString::stringWithFormat("gp_gameBegin%d", which), board, kBannerZ);
  // Only this piece is given up; the caller still goes on to the level banner.
  if (!picture) return;
  picture->setTag(kReadyPictureTag);
  picture->setPosition(ZQUtilMgr->_ZQccp(160, 350));
  // The growth is a ScaleTo, which starts from the current scale, so the picture has to be at zero
  // first or it would appear at full size with no growth.
  picture->setScale(0.0f);
  picture->runAction(sequence({
      engine::EaseElasticOut::create(engine::ScaleTo::create(kGrowSeconds, 1.0f)),
      engine::DelayTime::create(kReadyStaySeconds),
      engine::FadeOut::create(kReadyFadeSeconds),
      ZQRemoveFromParentAndCleanUp::action(),
  }));
}

// The group carries the growth, the stay and the shrinking for both labels, while the red label
// blinks on its own inside it.
void LevelBanners::showBossWarning(engine::Node* board) {
  ZQUtil* util = ZQUtilMgr;
  engine::Node* group = engine::Node::create();
  group->setTag(kBossWarningTag);
  group->setPosition(util->_ZQccp(160, 350));
  board->addChild(group, kBannerZ);

  if (engine::LabelBMFont* warning = label("Warning", kShadowFont, util->_ZQFontScaleBM(1.7f),
                                           util->_ZQdistWH(0, 25), group)) {
    warning->setColor(engine::Color3B{255, 0, 0});
    // One blink takes 0.2 + 0.9 + 0.9 = 2.0 s and repeats without end; it stops when the group is
    // removed with cleanup.
    warning->runAction(engine::RepeatForever::create(sequence({
        engine::FadeIn::create(0.2f),
        engine::DelayTime::create(0.9f),
        engine::FadeOut::create(0.9f),
    })));
  }
  label("Massive Incoming...", kPlainFont, util->_ZQFontScaleBM(1.0f), util->_ZQdistWH(0, -20),
        group);

  // Scaling the group leaves each label's own font scale alone, so both return to their right
  // sizes when the group reaches 1.
  group->setScale(0.0f);
  group->runAction(sequence({
      engine::EaseElasticOut::create(engine::ScaleTo::create(kGrowSeconds, 1.0f)),
      engine::DelayTime::create(kWarningStaySeconds),
      engine::EaseElasticIn::create(engine::ScaleTo::create(kWarningShrinkSeconds, 0.0f)),
      ZQRemoveFromParentAndCleanUp::action(),
  }));
  ZQMusicBox::sharedEngine()->playEffect("shaking2.mp3");
}

void LevelBanners::showLevelBanner(engine::Node* board, leveldoc::LevelLoader* loader, int level,
                                   int tilesRequired) {
  ZQUtil* util = ZQUtilMgr;
  engine::Node* group = engine::Node::create();
  group->setTag(kLevelBannerTag);

  // The four line breaks lift the level's text above the group's centre line.
  engine::LabelBMFont* levelLabel =
      label(ZQString::stringWithFormat("Level  %d\n\n\n\n", level), kBlueShadowFont,
            util->_ZQFontScaleBM(1.0f), util->_ZQdistWH(0, 5), group);
  engine::LabelBMFont* countLabel =
      label(ZQString::stringWithFormat(" X  %d", tilesRequired), kPlainFont,
            util->_ZQFontScaleBM(1.0f), util->_ZQdistWH(0, -5), group);
  engine::Node* ufo = boardPicture(loader, "gp_tile0-0", group, 0);
  if (ufo) {
    ufo->setRotation(45.0f);
    ufo->setPosition(util->_ZQdistWH(0, -2));
  }
  // Needs both pieces. If the UFO picture is missing, the count label keeps the offset it was made
  // with.
  if (ufo && countLabel) util->ZQalignSpritesHorizontalAtX(0, -3, ufo, countLabel);

  // The slide depends on the level label's width, so that the banner starts just past the right
  // edge and leaves past the left one. With w = 100 in design points it starts at x = 370, the
  // first slide of -210 brings it to the centre at 160, and the second, equal slide ends at -50.
  // Changing the start or the slide alone would put the resting place off centre. Without a label
  // w is 0.
  const float w = levelLabel ? levelLabel->getContentSize().width : 0.0f;
  group->setPosition(util->_ZQccp(w * 0.5f + 320.0f, 235.0f));
  board->addChild(group, kBannerZ);
  const engine::Vec2 slide(util->_ZQdistW(-160.0f - w * 0.5f), 0.0f);
  group->runAction(sequence({
      engine::DelayTime::create(kBannerWaitSeconds),
      engine::EaseElasticOut::create(engine::MoveBy::create(kBannerInSeconds, slide)),
      engine::DelayTime::create(kBannerStaySeconds),
      engine::EaseBackIn::create(engine::MoveBy::create(kBannerOutSeconds, slide)),
      engine::Hide::create(),
      ZQRemoveFromParentAndCleanUp::action(),
  }));
  ZQMusicBox::sharedEngine()->playEffect("ready.mp3");
}

void LevelBanners::showGameOverPicture(engine::Node* board, leveldoc::LevelLoader* loader) {
  if (!board) return;
  // Played before the picture is made, so the sound is heard even when the picture is missing.
  ZQMusicBox::sharedEngine()->playEffect("missionFail.mp3");
  engine::Node* picture = boardPicture(loader, "gp_go", board, kBannerZ);
  if (!picture) return;
  picture->setTag(kGameOverPictureTag);
  picture->setPosition(ZQUtilMgr->_ZQccp(160, 240));
  // The first step of the blink is a FadeIn, so the picture starts fully transparent to avoid a
  // flash.
  picture->setOpacity(0);
  picture->runAction(sequence({
      engine::Repeat::create(sequence({
                                 engine::FadeIn::create(kGameOverFadeSeconds),
                                 engine::DelayTime::create(kGameOverStaySeconds),
                                 engine::FadeOut::create(kGameOverFadeSeconds),
                             }),
                             kGameOverBlinks),
      ZQRemoveFromParentAndCleanUp::action(),
  }));
}

// Each sweep gives its starting cell a delay of 0. The 23 is 11 + 12, the x + y of the bottom
// right cell (11, 12), so sweep 1 starts there and reaches (0, 0) after 1.15 s. Sweep 2 reaches
// column 11 after 0.77 s and sweep 3 reaches row 0 after 0.84 s. A number outside 0..2 is treated
// as sweep 3.
float LevelBanners::shineDelay(int sweep, int x, int y) {
  switch (sweep) {
    case 0: return 0.05f * static_cast<float>(x + y);
    case 1: return 0.05f * static_cast<float>(23 - x - y);
    case 2: return 0.07f * static_cast<float>(x);
    default: return 0.07f * static_cast<float>(12 - y);
  }
}
