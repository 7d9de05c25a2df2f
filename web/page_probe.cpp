/*
 * Answers a script's questions about the running game by walking the live scene tree on each call
 * and building the reply as text. Both describe() and buttonPoint() start from the director's
 * running scene and look for a dialog first, then the screen, then a tutorial message waiting over
 * the board, so that the two agree on what is in front. The probe keeps no state between calls.
 * The label probe swaps the log sink while it draws and then puts the earlier one back.
 */
#include "web/page_probe.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ZQFramework.x5/ZQButton.h"
#include "ZQFramework.x5/ZQDialog.h"
#include "board/GameBoard.h"
#include "engine/director.h"
#include "engine/label_ttf.h"
#include "engine/log.h"
#include "engine/texture.h"
#include "engine/scene.h"
#include "engine/user_store.h"
#include "leveldoc/level_loader.h"
#include "profile/Player.h"
#include "screens/Tutorial.h"

namespace web {
namespace {

// Depth first, in child order: the last dialog found is drawn over the others.
void findTopDialog(engine::Node* node, ZQDialog** top) {
  for (engine::Node* child : node->getChildren()) {
    // A later match overwrites an earlier one, and a dialog nested in another replaces its parent.
    // With no match *top stays as it was, so callers set it to null first.
    if (auto* dialog = dynamic_cast<ZQDialog*>(child)) *top = dialog;
    findTopDialog(child, top);
  }
}

ZQLayerLHPhysic* findScreen(engine::Node* scene) {
  // Looks at direct children alone and takes the first match, unlike the dialog search, which goes
  // down the whole tree.
  for (engine::Node* child : scene->getChildren()) {
    if (auto* layer = dynamic_cast<ZQLayerLHPhysic*>(child)) return layer;
  }
  return nullptr;
}

bool shown(const engine::Node* node) {
  // A node visible in itself still counts as hidden under a hidden ancestor. A null node would
  // come out as shown, so centreOf tests for null first.
  for (; node != nullptr; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    // Control bytes are dropped, so a newline in a log line vanishes. The cast keeps UTF-8 bytes
    // of 0x80 and up, which a signed char would make negative and lose.
    if (static_cast<unsigned char>(c) >= 0x20) out += c;
  }
  return out + "\"";
}

std::string pointText(const engine::Vec2& p) {
  char text[64];
  std::snprintf(text, sizeof text, "[%.1f,%.1f]", p.x, p.y);
  return text;
}

// Null for a node hidden or off the screen (still sliding in, say).
std::string centreOf(const engine::Node* node) {
  if (!node || !node->getParent() || !shown(node)) return "null";
  const engine::Rect box = node->boundingBox();
  const engine::Vec2 centre = node->getParent()->convertToWorldSpace({box.midX(), box.midY()});
  const engine::Size screen = engine::Director::sharedDirector()->getWinSize();
  // The centre alone decides: a node partly off the screen still gets its point, and a centre
  // exactly on an edge counts as on it.
  if (centre.x < 0 || centre.y < 0 || centre.x > screen.width || centre.y > screen.height) {
    return "null";
  }
  return pointText(centre);
}

// The tutorial's message waiting for its OK over the running board, or null. (A message that
// points at a star waits for that star's tap, which the board's move is.)
Tutorial* tutorialWaitingForOk(ZQLayerLHPhysic* screen) {
  // The cast gives null for a null screen as well as for one that is no board, so callers need not
  // check.
  auto* board = dynamic_cast<GameBoard*>(screen);
  Tutorial* tutorial = board ? board->tutorial : nullptr;
  if (!tutorial || !tutorial->isWaitingForTap() || tutorial->isPassThrough()) return nullptr;
  return tutorial;
}

}  // namespace

std::string PageProbe::describe() {
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  ZQLayerLHPhysic* screen = scene ? findScreen(scene) : nullptr;
  ZQDialog* dialog = nullptr;
  if (scene) findTopDialog(scene, &dialog);
  std::string state;
  std::string move = "null";
  if (auto* board = dynamic_cast<GameBoard*>(screen)) {
    if (FSM* fsm = board->getFSM()) state = fsm->getCurrentStateName();
    // A move is looked for only with no dialog open, the board in its waiting state and its tiles
    // stable; otherwise "move" stays null.
    if (!dialog && state == GameBoard::kWaitForTouchState && board->isBoardStable()) {
      const engine::Vec2 cell = board->getValidMove();
      if (cell.x >= 0) {
        move = pointText(board->convertToWorldSpace(
            board->positionOfTileAtXY(static_cast<int>(cell.x), static_cast<int>(cell.y))));
      }
    }
  }
  const Player* player = Player::sharedPlayer();
  Tutorial* tutorial = dialog ? nullptr : tutorialWaitingForOk(screen);
  // A message waiting for its OK comes before the board, so a move found above is withdrawn.
  if (tutorial) move = "null";
  const std::string over = dialog ? dialog->levelName() : tutorial ? Tutorial::kLevelName : "";
  return "{\"screen\":" + quoted(screen ? screen->levelName() : "") +
         ",\"dialog\":" + quoted(over) + ",\"state\":" + quoted(state) +
         ",\"move\":" + move + ",\"score\":" + std::to_string(static_cast<long long>(player->gameScore) + player->levelScore) +
         "}";
}

std::string PageProbe::buttonPoint(const std::string& uniqueName) {
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  if (!scene) return "null";
  ZQDialog* dialog = nullptr;
  findTopDialog(scene, &dialog);
  ZQLayerLHPhysic* layer = dialog ? dialog : findScreen(scene);
  if (Tutorial* tutorial = dialog ? nullptr : tutorialWaitingForOk(layer)) {
    // Its OK is a picture the tutorial itself takes the tap on.
    return uniqueName == "tu_btnOk" ? centreOf(tutorial->documentSprite(uniqueName)) : "null";
  }
  leveldoc::LevelLoader* loader = layer ? layer->levelLoader() : nullptr;
  auto* button = loader ? dynamic_cast<ZQButton*>(loader->spriteWithUniqueName(uniqueName)) : nullptr;
  if (!button || !button->isEnabled()) return "null";
  return centreOf(button);
}

std::string PageProbe::textLabel(const std::string& text, float boxWidth) {
  std::vector<std::string> logs;
  engine::LogSink previous;
  // The lambda holds references to this function's locals, so the earlier sink must be back in
  // place before they go out of scope. Lines are passed on to it too.
  previous = engine::setLogSink([&](const std::string& line) {
    logs.push_back(line);
    if (previous) previous(line);
  });
  engine::LabelTTF* label =
      engine::LabelTTF::create(text, "Arial-BoldMT", 20, engine::Size(std::max(0.0f, boxWidth), 0), engine::TextAlignment::Left);
  engine::setLogSink(previous);
  const engine::Texture* texture = label ? label->getTexture() : nullptr;
  const int width = texture ? texture->pixelsWide() : 0;
  const int height = texture ? texture->pixelsHigh() : 0;
  std::vector<long> columns(static_cast<std::size_t>(width), 0);
  int coloured = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Four bytes a pixel, row by row, alpha last: in a texture 100 wide, x 5 and y 2 start at
      // byte (2 * 100 + 5) * 4 = 820.
      const std::uint8_t* p = texture->pixels().data() + (static_cast<std::size_t>(y) * width + x) * 4;
      columns[static_cast<std::size_t>(x)] += p[3];
      // Grey and white have equal channels and never count; 200, 120, 110 differ by up to 90 and
      // do, if alpha is above 128.
      if (p[3] > 128 && std::max({std::abs(p[0] - p[1]), std::abs(p[1] - p[2]), std::abs(p[0] - p[2])}) > 60) ++coloured;
    }
  }
  const float scale = engine::Director::sharedDirector()->getContentScaleFactor();
  std::string out = "{\"scale\":" + std::to_string(scale) + ",\"width\":" + std::to_string(width) + ",\"height\":" + std::to_string(height) +
                    ",\"coloured\":" + std::to_string(coloured) + ",\"columns\":[";
  for (std::size_t x = 0; x < columns.size(); ++x) out += (x ? "," : "") + std::to_string(columns[x]);
  out += "],\"logs\":[";
  for (std::size_t i = 0; i < logs.size(); ++i) out += (i ? "," : "") + quoted(logs[i]);
  return out + "]}";
}

std::string PageProbe::storeValue(const std::string& key) {
  const auto value = engine::UserStore::shared().valueForKey(key);
  return value ? engine::formatStoreValue(*value) : "";
}

}  // namespace web
