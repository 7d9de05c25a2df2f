/*
 * Builds the rows of the leaderboard table from the entries held by the shared ZQFBUtil. init runs
 * setup, which adds one row per entry: background, medal or rank number, score, name, picture and,
 * for other players, gift buttons. Row names, button names and picture tags all carry the entry's
 * index, which ties a touch or a later picture back to its entry. refreshImage uses those tags to
 * exchange pictures in place without building the rows again.
 */
#include "screens/LeaderBoardCells.h"

#include "ZQFramework.x5/ZQString.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "engine/director.h"
#include "engine/label_bmfont.h"
#include "engine/label_ttf.h"
#include "engine/sprite.h"
#include "leveldoc/level_sprite.h"
#include "social/ZQFBUtil.h"

namespace {

constexpr const char* kRankFont = "LBFont.fnt";
constexpr const char* kNameFont = "Arial-BoldMT";
constexpr float kNameFontSize = 14;
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kNameColor{95, 20, 0};
// Below zero, so the picture lies behind the row's art and shows through its window.
constexpr int kPictureZ = -1;

leveldoc::LevelSprite* sheetSprite(const std::string& frame) {
  return leveldoc::LevelSprite::createWithSheetFrame(frame, LeaderBoardCells::kSheet,
                                                     LeaderBoardCells::kSheetDocument);
}

// The side of a row's picture window, in points: the network's picture at 0.8 of the art's scale.
float pictureSide() { return ZQFBUtil::pictureSide(0.8f); }

// Adds a label to a row, or nothing when its font is missing (logged by the engine).
void addLabel(engine::Node* row, engine::Node* label, engine::Vec2 anchor, float scale,
              engine::Vec2 at) {
  if (!label) return;
  label->setAnchorPoint(anchor);
  label->setScale(scale);
  label->setPosition(at);
  row->addChild(label);
}

}  // namespace

// The object has no rows yet; init() must follow and its result be checked.
LeaderBoardCells* LeaderBoardCells::alloc() { return new LeaderBoardCells(); }

bool LeaderBoardCells::init() {
  if (!ZQTableCells::init()) return false;
  setup();
  return true;
}

void LeaderBoardCells::setup() {
  ZQFBUtil* fb = ZQFBUtil::sharedManager();
  // Both limits are needed: the count may be smaller than the table, and entries beyond kTableSize
  // are not shown.
  for (int i = 0; i < fb->m_LeaderboardCount && i < ZQFBUtil::kTableSize; ++i) addRow(i);
}

void LeaderBoardCells::addRow(int index) {
  ZQFBUtil* fb = ZQFBUtil::sharedManager();
  // Even and odd rows use different backgrounds: index 7 takes "lb_row1" and gets the name
  // "row007".
  leveldoc::LevelSprite* row = sheetSprite(ZQString::stringWithFormat("lb_row%d", index % 2));
  if (!row) return;
  row->setUniqueName(ZQString::stringWithFormat("row%03d", index));
  const engine::Size size = row->getContentSize();
  // Positions below are shares of the row's size, so they follow the art: in a row 300 wide the
  // medal's centre is at x = 22.5.
  const float w = size.width, h = size.height;

  // Indexes 0 to 2 show "lb_medal1" to "lb_medal3"; from index 3 on the place is written as a
  // number, beginning with 4.
  if (index < 3) {
    if (leveldoc::LevelSprite* medal = sheetSprite(ZQString::stringWithFormat("lb_medal%d", index + 1))) {
      medal->setPosition(engine::Vec2{0.075f * w, 0.5f * h});
      row->addChild(medal);
    }
  } else if (engine::LabelBMFont* rank =
                 engine::LabelBMFont::create(ZQString::stringWithFormat("%d", index + 1), kRankFont)) {
    rank->setColor(kWhite);
    rank->setOpacity(240);
    addLabel(row, rank, {0.5f, 0.65f}, 1.0f, {0.075f * w, 0.6f * h});
  }
  engine::LabelBMFont* score = engine::LabelBMFont::create(
      ZQString::localizedNumber(fb->getLeaderboardEntryScore(index)), kRankFont);
  if (score) score->setColor(kWhite);
  // The score may be null here; addLabel then adds nothing and the row goes on.
  addLabel(row, score, {0.0f, 0.65f}, 0.65f, {0.35f * w, 0.36f * h});
  engine::LabelTTF* name = engine::LabelTTF::create(fb->getLeaderboardEntryName(index), kNameFont,
                                                    ZQUtilMgr->_ZQFontSizeTTF(kNameFontSize));
  if (name) name->setColor(kNameColor);
  addLabel(row, name, {0.0f, 0.65f}, 0.9f, {0.35f * w, 0.75f * h});

  const std::string uid = fb->getLeaderboardEntryUID(index);
  if (engine::Sprite* picture = fb->FB_GetProfilePicture(uid)) {
    ZQFBUtil::fitPicture(picture, pictureSide());
    picture->setPosition(engine::Vec2{0.25f * w, 0.55f * h});
    // The tag is how refreshImage finds this picture again, so both must use the same base and
    // index.
    row->addChild(picture, kPictureZ, kPictureTagBase + index);
  }
  cells.emplace_back(row);
  // The player's own row gets no gift buttons.
  if (!fb->isMySelf(uid)) addGiftButtons(row, index, uid);
}

void LeaderBoardCells::addGiftButtons(engine::Node* row, int index, const std::string& uid) {
  ZQFBUtil* fb = ZQFBUtil::sharedManager();
  struct Gift {
    const char* frame;
    const char* name;
    bool shown;
  };
  // Each button depends on its own permission: asking on isAllowToAsk, sending on a request of
  // type ask, accepting on one of type coins. The name is a format string and must hold exactly
  // one integer field, as it is filled with the row's index: 7 gives "btnAsk007".
  const Gift gifts[] = {
      {"lb_btnCoinAsk", "btnAsk%03d", fb->isAllowToAsk(uid)},
      {"lb_btnCoinSend", "btnSend%03d", fb->isAllowToReceive(uid, REQUEST_TYPE_ASK)},
      {"lb_btnCoinAccept", "btnReceive%03d", fb->isAllowToReceive(uid, REQUEST_TYPE_COINS)},
  };
  const engine::Size size = row->getContentSize();
  for (const Gift& gift : gifts) {
    if (!gift.shown) continue;
    leveldoc::LevelSprite* button = sheetSprite(gift.frame);
    if (!button) continue;
    button->setUniqueName(ZQString::stringWithFormat(gift.name, index));
    button->setPosition(engine::Vec2{0.85f * size.width, 0.5f * size.height});
    // The button keeps its touch to itself, so the touch does not also go on to handlers of lower
    // priority.
    button->setSwallowsTouches(true);
    button->setTouchPriority(kButtonPriority);
    row->addChild(button);
    registerTableCellButtonObservers(button);
  }
}

void LeaderBoardCells::refreshImage() {
  ZQFBUtil* fb = ZQFBUtil::sharedManager();
  for (int i = 0; i < fb->m_LeaderboardCount && i < ZQFBUtil::kTableSize; ++i) {
    engine::Node* row = cellAtIndex(i);
    engine::Node* old = row ? row->getChildByTag(kPictureTagBase + i) : nullptr;
    // The old picture supplies the place for the new one, so a row without one is left as it is.
    if (!old) continue;
    engine::Sprite* picture = fb->FB_GetProfilePicture(fb->getLeaderboardEntryUID(i));
    // The new picture is fetched before the old one is removed; when there is none, the old one
    // stays.
    if (!picture) continue;
    // The position must be read before removeChild, after which the old picture may no longer
    // exist.
    picture->setPosition(old->getPosition());
    ZQFBUtil::fitPicture(picture, pictureSide());
    row->removeChild(old, true);
    // The same tag is given again, so the next refresh finds this picture in turn.
    row->addChild(picture, kPictureZ, kPictureTagBase + i);
  }
}
