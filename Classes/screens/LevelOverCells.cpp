/*
 * Builds the cards of the level-over dialog's list from one of two sources, chosen by whether a
 * session is open when setup() runs. Both are first turned into the same row records, from which
 * addCell then makes the cards. The meaning of spriteName depends on the source: a frame name of
 * the sheet for built-in rows, a user id for friends. Pictures carry a tag made from their row
 * index, by which refreshImage() later finds and replaces them without rebuilding the cards.
 */
#include "screens/LevelOverCells.h"

#include <utility>

#include "ZQFramework.x5/ZQString.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "engine/director.h"
#include "engine/label_bmfont.h"
#include "engine/label_ttf.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "leveldoc/level_sprite.h"
#include "profile/Player.h"
#include "social/ZQFBUtil.h"

namespace {

constexpr engine::Color3B kNameColor{255, 255, 0};
constexpr const char* kNameFont = "Arial-BoldMT";
constexpr float kNameFontSize = 14;
// The picture lies under its frame, and the labels and medal lie over both, so the frame's edge
// covers the picture's border.
constexpr int kCardZ = 3, kFrameZ = 2, kPictureZ = 1;

// A sprite of the level-over sheet, or null (logged by the runtime).
leveldoc::LevelSprite* sheetSprite(const std::string& frame) {
  return leveldoc::LevelSprite::createWithSheetFrame(frame, LevelOverCells::kSheet,
                                                     LevelOverCells::kSheetDocument);
}

const char* frameFor(int index) {
  if (index == 0) return "gp_frameGold";
  if (index == 1) return "gp_frameSilver";
  // From the third place on each row gets bronze, so frame names repeat within a list and don't
  // identify a row by themselves.
  return "gp_frameBronze";
}

// The side of a friend's picture window on a card, in points: the network's picture at 0.95 of
// the art's scale (the card's frame is drawn around it).
float pictureSide() { return ZQFBUtil::pictureSide(0.95f); }

// Takes any node, so bitmap and TTF labels share one placement; all are anchored slightly above
// their middle and lie over the frame.
void addLabel(engine::Node* cell, engine::Node* label, engine::Vec2 at, float scale) {
  if (!label) return;  // a missing font is logged by the engine; the cell goes on without it
  label->setAnchorPoint(engine::Vec2{0.5f, 0.65f});
  label->setScale(scale);
  label->setPosition(at);
  cell->addChild(label, kCardZ);
}

}  // namespace

// All rows after the first must stay in falling score order, because placePlayer makes just one
// pass. The Facebook row's 50000 only fixes its place in the list and is never printed.
std::vector<STRUCT_PLAYER_DETAIL> LevelOverCells::builtInRows(int playerScore) {
  return {
      {"You", "gp_player", playerScore},   {"Zelni", "gp_player1", 999999},
      {"Orvath", "gp_player2", 100000},    {kFacebookRow, "gp_facebook", 50000},
      {"Pimsa", "gp_player3", 10000},      {"Drovin", "gp_player4", 1000},
      {"Talwe", "gp_player5", 100},
  };
}

void LevelOverCells::placePlayer(std::vector<STRUCT_PLAYER_DETAIL>& rows) {
  // Writing i + 1 < size() keeps an empty list out of the loop, where size() - 1 would wrap around
  // to a huge value. With a player score of 5000, "You" is swapped past 999999, 100000, 50000 and
  // 10000, then stops above 1000, at index 4.
  for (size_t i = 0; i + 1 < rows.size(); ++i) {
    if (rows[i].score < rows[i + 1].score) std::swap(rows[i], rows[i + 1]);
  }
}

LevelOverCells* LevelOverCells::alloc() { return new LevelOverCells(); }

bool LevelOverCells::init() {
  if (!ZQTableCells::init()) return false;
  setup();
  return true;
}

void LevelOverCells::setup() {
  ZQFBUtil* fb = ZQFBUtil::sharedManager();
  // Kept for the life of these rows: showsFriends() tells which list was built, even if the
  // session changes afterwards.
  friends_ = fb->FB_isLogined();
  rows_.clear();
  if (friends_) {
    for (int i = 0; i < fb->m_LeaderboardCount && i < ZQFBUtil::kTableSize; ++i) {
      const STRUCT_LEADERBOARD_ENTRY& entry = fb->m_leaderboard[i];
      // The user id goes into the spriteName field; the button test below and the picture lookup
      // in addCell read it back from there.
      rows_.push_back({entry.name, entry.uid, entry.score});
    }
  } else {
    rows_ = builtInRows(Player::sharedPlayer()->gameScore);
    placePlayer(rows_);
  }
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
    const STRUCT_PLAYER_DETAIL& row = rows_[i];
    // Reads spriteName as a user id only for friends' rows; the built-in list is searched by name
    // for its single button.
    const bool button = friends_ ? !fb->isMySelf(row.spriteName) : row.name == kFacebookRow;
    addCell(i, row, !friends_, button);
  }
}

void LevelOverCells::addCell(int index, const STRUCT_PLAYER_DETAIL& row, bool builtIn,
                             bool isButton) {
  leveldoc::LevelSprite* cell = sheetSprite("lo_playerGuide");
  if (!cell) return;
  cell->setUniqueName(ZQString::stringWithFormat("row%03d", index));
  cell->setOpacity(0);
  const engine::Size size = cell->getContentSize();
  const float w = size.width, h = size.height;
  // builtIn is part of the test so that a friend who happens to be named "Facebook" still gets a
  // normal card.
  const bool facebookRow = builtIn && row.name == kFacebookRow;
  ZQUtil* util = ZQUtilMgr;

  // The Facebook row shows its name instead of a number but still uses up an index: standing
  // third, it is followed by a card that reads 4.
  const std::string rank = facebookRow ? std::string(kFacebookRow)
                                       : std::string(ZQString::stringWithFormat("%d", index + 1));
  addLabel(cell, engine::LabelBMFont::create(rank, "ScoreFont2.fnt"), {0.5f * w, 0.95f * h}, 0.5f);
  const std::string score = facebookRow ? "" : ZQString::localizedNumber(row.score);
  addLabel(cell, engine::LabelBMFont::create(score, "LBFont.fnt"), {0.5f * w, 0.08f * h}, 0.5f);
  engine::LabelTTF* name = engine::LabelTTF::create(facebookRow ? "" : row.name, kNameFont,
                                                    util->_ZQFontSizeTTF(kNameFontSize));
  if (name) name->setColor(kNameColor);
  addLabel(cell, name, {0.5f * w, 0.22f * h}, 0.7f);

  engine::Sprite* picture = builtIn ? sheetSprite(row.spriteName)
                                    : ZQFBUtil::sharedManager()->FB_GetProfilePicture(row.spriteName);
  if (picture) {
    if (builtIn) {
      picture->setScale(1.0f);
    } else {
      // Downloaded pictures can come in any size, so they are fitted to the window; the sheet's
      // own art is already drawn to fit and keeps scale 1.
      ZQFBUtil::fitPicture(picture, pictureSide());
    }
    picture->setPosition(engine::Vec2{0.5f * w, 0.57f * h});
    cell->addChild(picture, kPictureZ, kPictureTagBase + index);
  }
  leveldoc::LevelSprite* frame = sheetSprite(frameFor(index));
  if (frame) {
    frame->setPosition(engine::Vec2{0.5f * w, 0.57f * h});
    // This name marks the login button; the other frames bear names shared between rows, so only
    // the row index tells which friend was pressed.
    frame->setUniqueName(facebookRow ? kFacebookRow : frameFor(index));
    cell->addChild(frame, kFrameZ);
  }
  if (index == 0) {
    if (leveldoc::LevelSprite* medal = sheetSprite("gp_medal")) {
      medal->setScale(0.5f);
      medal->setPosition(engine::Vec2{0.2f * w, 0.3f * h});
      cell->addChild(medal, kCardZ);
    }
  }
  cells.emplace_back(cell);
  if (frame && isButton) registerTableCellButtonObservers(frame);
}

void LevelOverCells::refreshImage() {
  ZQFBUtil* fb = ZQFBUtil::sharedManager();
  for (int i = 0; i < fb->m_LeaderboardCount && i < ZQFBUtil::kTableSize; ++i) {
    engine::Node* cell = cellAtIndex(i);
    engine::Node* old = cell ? cell->getChildByTag(kPictureTagBase + i) : nullptr;
    // A card that doesn't exist, or was built without a picture, is skipped; nothing is added to
    // it.
    if (!old) continue;
    engine::Sprite* picture = fb->FB_GetProfilePicture(fb->m_leaderboard[i].uid);
    // The new picture is fetched before the old one goes, so if none can be made the card keeps
    // what it shows.
    if (!picture) continue;
    // Position is copied while the old picture is still a child, as its removal may destroy it.
    picture->setPosition(old->getPosition());
    ZQFBUtil::fitPicture(picture, pictureSide());
    cell->removeChild(old, true);
    // The same tag is set again, otherwise the next refresh would not find this picture.
    cell->addChild(picture, kPictureZ, kPictureTagBase + i);
  }
}
