/*
 * Lays out the board's pictures and fonts on one static page, with no updates or touches. The page
 * is stacked from both ends: tile sets and the other board pictures hang from the top edge of the
 * window, while backgrounds and font lines have fixed heights above the bottom. Pictures are
 * looked up by sheet and name in one shared document and pass through a helper that skips missing
 * ones, so a gap in the content shows as a gap on the page and a line in the log.
 */
#include "dev/ContentSheetScene.h"

#include <algorithm>
#include <cstdio>

#include "engine/director.h"
#include "engine/label_bmfont.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "leveldoc/sheet_library.h"

namespace {

constexpr const char* kBoardSheets = "gp.pshs";
// Both the distance between tile centres and the box each tile is fitted into.
constexpr float kTile = 26.0f;

leveldoc::SheetDocument* boardDocument() {
  return leveldoc::SheetLibrary::sharedLibrary()->document(kBoardSheets);
}

// Null covers a missing document, sheet or name alike; the log line says which picture was asked
// for.
engine::SpriteFrame* boardFrame(const std::string& sheet, const std::string& name) {
  leveldoc::SheetDocument* document = boardDocument();
  engine::SpriteFrame* frame = document ? document->frame(sheet, name) : nullptr;
  if (!frame) engine::log("content-sheet: no frame '%s' in sheet '%s'", name.c_str(), sheet.c_str());
  return frame;
}

}  // namespace

engine::Scene* ContentSheetScene::scene() {
  return engine::Scene::createWith(ContentSheetScene::create());
}

ContentSheetScene* ContentSheetScene::create() {
  return engine::initialized(new ContentSheetScene());
}

bool ContentSheetScene::init() {
  if (!engine::Layer::init()) return false;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  // A dark backdrop: the darkest background shows the stars as they are seen in play.
  if (engine::SpriteFrame* bg = boardFrame("bg1", "gp_bg1")) {
    engine::Sprite* backdrop = engine::Sprite::createWithSpriteFrame(bg);
    backdrop->setPosition(win.width / 2, win.height / 2);
    // The tint multiplies the picture's colours, leaving about 35% of red and green and 43% of
    // blue.
    backdrop->setColor(engine::Color3B{90, 90, 110});
    addChild(backdrop, -1);
  }
  addTileSets(win.height - 8.0f);
  // Starts below the seven tile rows plus a 6-point gap. In a window 480 high the tiles start at
  // 472 and this block at 472 - 182 - 6 = 284.
  addBoardPictures(win.height - 8.0f - 7 * kTile - 6.0f);
  addBackgrounds(92.0f);
  addFontLines(58.0f);
  return true;
}

// Shrinks by the longer side, so proportions are kept: a 100 x 50 picture in a box of 50 is scaled
// by 0.5. Smaller pictures keep their own size, and a null frame adds nothing.
void ContentSheetScene::addFrame(engine::SpriteFrame* frame, float x, float y, float box) {
  if (!frame) return;
  engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame);
  const engine::Size size = sprite->getContentSize();
  const float longest = std::max(size.width, size.height);
  if (longest > box) sprite->setScale(box / longest);
  sprite->setPosition(x, y);
  addChild(sprite);
}

// One row per tile set: the five colours, their highlights and the selection ring; then a row
// with both UFO looks and their ring.
void ContentSheetScene::addTileSets(float top) {
  char name[48];
  for (int set = 1; set <= 6; ++set) {
    // Sets count from 1, so taking off half a row gives the row's centre: 13 points below the top
    // for set 1, 143 for set 6.
    const float y = top - kTile * (static_cast<float>(set) - 0.5f);
    for (int colour = 0; colour < 5; ++colour) {
      std::snprintf(name, sizeof name, "gp_tile%01d-%01d", set, colour);
      // Colours stand at x 17 to 121 and their highlights at 160 to 264, both in the same order.
      addFrame(boardFrame("gp", name), 17.0f + kTile * static_cast<float>(colour), y, kTile);
      std::snprintf(name, sizeof name, "gp_tile%01d-%01dHighlight", set, colour);
      addFrame(boardFrame("gp", name), 160.0f + kTile * static_cast<float>(colour), y, kTile);
    }
    std::snprintf(name, sizeof name, "gp_tile%01dSelected", set);
    addFrame(boardFrame("gp", name), 17.0f + kTile * 5.0f, y, kTile);
  }
  // The seventh row, centred 6.5 tile heights below the top.
  const float ufoY = top - kTile * 6.5f;
  addFrame(boardFrame("gp", "gp_tile0-0"), 17.0f, ufoY, kTile);
  addFrame(boardFrame("gp", "gp_tile0-1"), 17.0f + kTile, ufoY, kTile);
  addFrame(boardFrame("gp", "gp_tile0Selected"), 17.0f + 2 * kTile, ufoY, kTile);
}

// Every other picture of the board's sheets, in name order, each in a 34-point box.
void ContentSheetScene::addBoardPictures(float top) {
  leveldoc::SheetDocument* document = boardDocument();
  if (!document) return;
  constexpr float kBox = 34.0f;
  constexpr int kPerRow = 9;
  int index = 0;
  // The index runs on across both sheets, so the second one continues in the slot after the last
  // picture of the first.
  for (const char* sheetName : {"gp", "upperLayer"}) {
    const leveldoc::SheetDocument::Sheet* sheet = document->sheet(sheetName);
    if (!sheet) continue;
    for (const auto& [name, frame] : sheet->frames) {
      // Searching backwards from position 0 can match only at the start of the name, which makes
      // this a prefix test.
      if (name.rfind("gp_tile", 0) == 0) continue;  // shown above
      // Nine columns, then a new row: index 9 is back at x 20, with its centre 51 points below the
      // top.
      const float x = 20.0f + kBox * static_cast<float>(index % kPerRow);
      const float y = top - kBox * (static_cast<float>(index / kPerRow) + 0.5f);
      addFrame(frame.get(), x, y, kBox - 2.0f);
      ++index;
    }
  }
}

void ContentSheetScene::addBackgrounds(float y) {
  char sheet[8];
  char name[16];
  // Each background has a sheet of its own. The centres run from x 28 to 293, and a pitch of 53
  // keeps boxes of 50 apart.
  for (int i = 1; i <= 6; ++i) {
    std::snprintf(sheet, sizeof sheet, "bg%d", i);
    std::snprintf(name, sizeof name, "gp_bg%d", i);
    addFrame(boardFrame(sheet, name), 28.0f + 53.0f * static_cast<float>(i - 1), y, 50.0f);
  }
}

void ContentSheetScene::addFontLines(float top) {
  const char* fonts[] = {"Showcard-shadow.fnt", "Showcard.fnt", "ShowcardBlueShadow.fnt",
                         "ScoreFont2.fnt",      "LBFont.fnt",   "gpScore.fnt"};
  constexpr int kCount = sizeof fonts / sizeof fonts[0];
  // Slots follow the index, not the number of labels made, so a font that fails to load leaves its
  // place empty. Index 3 goes to the right column, second line.
  for (int i = 0; i < kCount; ++i) {
    std::string text = std::string(fonts[i]);
    // Cuts the four characters of ".fnt": "LBFont.fnt" is shown as "LBFont 12,345", drawn in that
    // font.
    text = text.substr(0, text.size() - 4) + " 12,345";
    engine::LabelBMFont* label = engine::LabelBMFont::create(text, fonts[i]);
    if (!label) continue;
    label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    label->setScale(0.38f);
    // Two columns, three lines.
    label->setPosition(6.0f + 160.0f * static_cast<float>(i % 2),
                       top - 14.0f * static_cast<float>(i / 2));
    addChild(label);
  }
}
