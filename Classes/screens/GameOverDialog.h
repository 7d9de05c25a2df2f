// The game-over dialog (document "go"): the final score, the local top ten with the new entry in
// red, a celebration when the score took a place in the top ten, the best score sent to the social
// network, and the rate-the-app prompt when it is due. Any button closes it at once (no slide)
// and reports its unique name to the opener's callback as a ZQRefString.
//
// Opening, by the board in its show-game-over state (no style-in animation):
//   auto* d = GameOverDialog::initWithTarget(this, callfuncO_selector(GameBoard::gameOverClicked));
//   addChild(d, GameOverDialog::kZOrder);
//
// It reads Player.statFinalScore and Player.statGameLevel, which the game-over bookkeeping
// (Player::setGameLevel(0)) has just set, and offers them to the top ten once, at set-up.
#pragma once

#include <array>
#include <string>

#include "ZQFramework.x5/ZQDialog.h"
#include "engine/color.h"

namespace engine {
class LabelBMFont;
}

class GameOverDialog : public ZQDialog {
 public:
  static constexpr const char* kLevelName = "go";
  static constexpr int kZOrder = 99;
  static constexpr int kCelebrationZOrder = 999;
  static constexpr const char* kNewRecordText = "Congratulations!\nYou have achieved\na new record.";
  static constexpr engine::Color3B kNewEntryColor{255, 0, 0};
  // A light green: the dates stay green, and readable on the dark blue panels of the top ten.
  static constexpr engine::Color3B kDateColor{110, 235, 110};
  // What an empty place of the top ten shows for its score: a dash, not a score of 0.
  static constexpr const char* kEmptyScore = "-";
  // The score column's text for a place of the top ten.
  static std::string topTenScoreText(int score);

  // The labels of one row of the top ten: rank, score, level, date. Level and date are null for
  // an empty entry (score 0). Children of the dialog.
  struct LBRow {
    engine::LabelBMFont* rank = nullptr;
    engine::LabelBMFont* score = nullptr;
    engine::LabelBMFont* level = nullptr;
    engine::LabelBMFont* date = nullptr;
  };

  static GameOverDialog* initWithTarget(engine::Ref* target, engine::SelCallFuncO callback);

  void setupDialog() override;
  void ZQButtonClickedForUniqueName(std::string uniqueName) override;

  // Offers the final score to the top ten, schedules the celebration when it took a place, and
  // lays the ten rows out (each revealed 0.2 s after the one above), the new entry in red.
  void showLocalLB();
  // The celebration: the new-record message blinking, fireworks for 10 s and a star sweep.
  void breakHighScore(float dt);

  // The index the final score took in the top ten, or -1.
  int newEntryIndex() const { return newEntry_; }
  const LBRow& row(int index) const { return rows_.at(index); }

 protected:
  friend class ZQDialog;
  GameOverDialog() = default;

 private:
  void showFinalScore();
  void sendBestScore();
  engine::LabelBMFont* addRowLabel(const std::string& text, const char* font, float x, float y,
                                   float scale, float delay);

  int newEntry_ = -1;
  std::array<LBRow, 10> rows_{};
};
