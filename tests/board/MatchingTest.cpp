// Groups and scoring on a real board: which taps clear, what a cleared group scores and shows,
// the UFOs shot above it, what is booked into the profile (read back after a restart), the
// playable-group search, the preview, the comments and the speed-bonus multiplier.
#include <algorithm>

#include "BoardFixture.h"

#include "ZQFramework.x5/ZQLabelBMFont.h"
#include "ZQFramework.x5/ZQProgressBar.h"
#include "ZQFramework.x5/ZQProgressRadial.h"
#include "ZQFramework.x5/ZQScoreCounter.h"
#include "board/TutorialEventReceiver.h"

namespace {

// Counts the deletions a clear has scheduled. The tiles are looked for in the tile batch, not
// in the grid: the first star of a clear is deleted at once and has already left its cell.
int deleting() {
  int count = 0;
  for (engine::Node* child : GameParams::sharedManager()->tileBatch->getChildren()) {
    auto* tile = dynamic_cast<TileClass*>(child);
    if (tile && tile->isDeleting) ++count;
  }
  return count;
}

int clearSounds(engine::RecordingAudioBackend* recorder) {
  int count = 0;
  for (int i = 1; i <= 4; ++i) count += recorder->timesPlayed("gemClear2-" + std::to_string(i) + ".mp3");
  return count;
}

struct RecordingTutorial : TutorialEventReceiver {
  void triggerSequentialEvent(int event, engine::Node* sprite) override {
    events.push_back(event);
    sprites.push_back(sprite);
  }
  std::vector<int> events;
  std::vector<engine::Node*> sprites;
};

}  // namespace

namespace {

// Where the HUD's score digits stand on the screen.
engine::Rect scoreDigits(const GameBoard* board) {
  const engine::Rect digits = board->scoreCounter->label()->boundingBox();
  const engine::Vec2 low = board->scoreCounter->convertToWorldSpace(digits.origin);
  const engine::Vec2 high =
      board->scoreCounter->convertToWorldSpace(engine::Vec2(digits.maxX(), digits.maxY()));
  return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

}  // namespace

TEST_F(BoardTest, LoneStarsPairsAndCornersDoNotClear) {
  layout({"0.1.2.3..3..",
          "0.12.23.3.3.",
          "1.21.3....3."});
  // An isolated star, pairs, stars touching at corners only, a diagonal of three.
  const int taps[][2] = {{2, 10}, {0, 11}, {3, 11}, {2, 11}, {5, 11}, {8, 11}, {10, 11}};
  for (const auto& tap : taps) {
    EXPECT_EQ(board->checkForMatchesAtXY(tap[0], tap[1]), 0) << tap[0] << ", " << tap[1];
  }
  EXPECT_EQ(board->checkForMatchesAtXY(1, 12), 0);  // an empty cell
  EXPECT_EQ(deleting(), 0);
  EXPECT_EQ(clearSounds(recorder()), 0);
  EXPECT_EQ(player->levelScore, 0);
  EXPECT_TRUE(boardLabels().empty());
  // One more 3 beside the pair at the right edge makes a group.
  put(11, 12, '3');
  EXPECT_EQ(board->checkForMatchesAtXY(10, 12), 3);
}

TEST_F(BoardTest, LShapeClearsAndUFOsNeverJoinAGroup) {
  layout({"2....",
          "22.0U0",
          "1U1.U."});
  board->queryResetToNormal();
  EXPECT_EQ(board->findMatchesAtXY(3, 11), 1);  // a UFO between two 0s keeps them apart
  board->queryResetToNormal();
  EXPECT_EQ(board->findMatchesAtXY(0, 12), 1);
  EXPECT_EQ(board->findMatchesAtXY(4, 11), 0);  // a UFO is never a group
  EXPECT_EQ(board->checkForMatchesAtXY(2, 12), 0);

  EXPECT_EQ(board->checkForMatchesAtXY(1, 11), 3);  // the L: two in a column, one beside
  EXPECT_EQ(deleting(), 3);
  // The first star (lowest row, leftmost) goes at once; the other two wait in their cells,
  // their columns unstable.
  EXPECT_EQ(board->tileAt(0, 11), nullptr);
  ASSERT_NE(board->tileAt(1, 11), nullptr);
  ASSERT_NE(board->tileAt(0, 10), nullptr);
  EXPECT_TRUE(board->tileAt(1, 11)->isDeleting);
  EXPECT_FALSE(board->isColStable(0));
  EXPECT_FALSE(board->isColStable(1));
  EXPECT_EQ(clearSounds(recorder()), 1);
}

TEST_F(BoardTest, ThreeStarsAtMultiplierTwoScoreTwentyEightLowestFirst) {
  layout({"1", "1", "1", "2"});
  board->speedBonusLevel = 2;
  EXPECT_EQ(board->checkForMatchesAtXY(0, 10), 3);
  // Travel labels 2, 8, 18 from the lowest cleared star up, then the move's pop-up.
  std::vector<engine::LabelBMFont*> labels = boardLabels();
  ASSERT_EQ(labels.size(), 4u);
  EXPECT_EQ(labels[0]->getString(), "2");
  EXPECT_EQ(labels[1]->getString(), "8");
  EXPECT_EQ(labels[2]->getString(), "18");
  EXPECT_EQ(labels[3]->getString(), "28");
  EXPECT_EQ(labels[0]->getPosition(), board->positionOfTileAtXY(0, 11));
  EXPECT_EQ(labels[2]->getPosition(), board->positionOfTileAtXY(0, 9));
  EXPECT_EQ(labels[3]->getPosition(), board->positionOfTileAtXY(0, 10));  // the group's centre
  for (auto* label : labels) EXPECT_FALSE(label->isVisible());
  EXPECT_EQ(player->levelScore, 28);
  EXPECT_EQ(player->levelSpecialTileProgress, 28);
  EXPECT_EQ(player->getLevelChainCount(3), 1);
  EXPECT_EQ(board->scoreCounter->targetValue(), 28);
  EXPECT_NEAR(board->speedBonusBar->targetValue(), 0.03f, 1e-6f);

  // Staggered by 0.08 s: each label shows with its tick and travels 1 s to the score counter.
  engine::RefPtr<engine::LabelBMFont> first(labels[0]), last(labels[2]);
  seconds(0.1f);
  EXPECT_TRUE(first->isVisible());
  EXPECT_FALSE(last->isVisible());
  EXPECT_EQ(recorder()->timesPlayed("scoreTick1.mp3"), 1);
  seconds(1.0f);
  EXPECT_EQ(first->getParent(), nullptr);  // arrived and removed itself
  EXPECT_EQ(last->getParent(), board);
  EXPECT_LT(last->getPosition().distance(board->scoreCounter->getPosition()), 20.0f);
  seconds(0.2f);
  EXPECT_EQ(last->getParent(), nullptr);
  EXPECT_EQ(recorder()->timesPlayed("scoreTick1.mp3"), 3);

  // Booked into the profile: a restart reads the move back.
  player->savePlayer();
  Player* restarted = restartProfile();
  EXPECT_EQ(restarted->levelScore, 28);
  EXPECT_EQ(restarted->getLevelChainCount(3), 1);
}

TEST_F(BoardTest, TwoStackedUFOsAreShotButNotTheStarAboveThem) {
  layout({"2", "U", "U", "000"});
  EXPECT_EQ(board->checkForMatchesAtXY(1, 12), 3);
  EXPECT_EQ(recorder()->timesPlayed("ufoHit1.mp3"), 2);
  EXPECT_EQ(board->tileAt(0, 11), nullptr);  // shot: they leave their cells at once
  EXPECT_EQ(board->tileAt(0, 10), nullptr);
  ASSERT_NE(board->tileAt(0, 9), nullptr);
  EXPECT_FALSE(board->tileAt(0, 9)->isDeleting);
  EXPECT_EQ(player->levelSpecialTileEarned, 2);
  EXPECT_EQ(board->specialTilesHit, 0);  // reset by the booking
  // Level 1 asks for two UFOs: the level is won.
  EXPECT_EQ(board->specialReqLabel->getString(), "x0");
  EXPECT_EQ(state(), GameBoard::kLevelUpState);
  EXPECT_FALSE(board->isNewRowRunning);
}

TEST_F(BoardTest, OnlyUFOsRestingOnTheTopmostClearedStarAreHit) {
  // Hit: the UFO on the top cleared star of column 0. Not hit: a UFO still falling (column 2)
  // and one resting on a star that is not cleared (column 3).
  layout({"U.UU", "0.01", "0000"});
  board->tileAt(2, 10)->isMoving = true;
  EXPECT_EQ(board->checkForMatchesAtXY(0, 12), 6);
  EXPECT_EQ(recorder()->timesPlayed("ufoHit1.mp3"), 1);
  EXPECT_EQ(board->tileAt(0, 10), nullptr);
  EXPECT_NE(board->tileAt(2, 10), nullptr);
  EXPECT_NE(board->tileAt(3, 10), nullptr);
  EXPECT_EQ(player->levelSpecialTileEarned, 1);
  EXPECT_EQ(board->specialReqLabel->getString(), "x1");
  EXPECT_EQ(state(), GameBoard::kWaitForTouchState);
}

TEST_F(BoardTest, CommentsFollowTheMovesPoints) {
  const struct {
    long points;
    const char* comment;
  } table[] = {{129, nullptr},       {130, "Very Nice"},    {199, "Very Nice"},
               {200, "Very Good"},   {349, "Very Good"},    {350, "Excellent!"},
               {800, "Brilliant!"},  {1500, "Perfect!"},    {2999, "Perfect!"},
               {3000, "Supreme!"},   {4999, "Supreme!"},    {5000, "Insane!"},
               {90000, "Insane!"}};
  for (const auto& row : table) {
    const char* comment = GameBoard::scoreComment(row.points);
    if (!row.comment) {
      EXPECT_EQ(comment, nullptr) << row.points;
    } else {
      EXPECT_STREQ(comment, row.comment) << row.points;
    }
  }

  // What the player sees: a plaque with the comment grows on the score counter.
  auto plaques = [this] {
    std::vector<leveldoc::LevelSprite*> found;
    for (engine::Node* child : board->getChildren()) {
      auto* sprite = dynamic_cast<leveldoc::LevelSprite*>(child);
      if (sprite && sprite->frameName() == "gp_scorePopUp") found.push_back(sprite);
    }
    return found;
  };
  board->showPopUpScoreComment(129, 0);
  EXPECT_TRUE(plaques().empty());
  board->showPopUpScoreComment(130, 0.2f);
  board->showPopUpScoreComment(5000, 0);
  ASSERT_EQ(plaques().size(), 2u);
  auto text = [](engine::Node* plaque) {
    for (engine::Node* child : plaque->getChildren()) {
      if (auto* label = dynamic_cast<engine::LabelBMFont*>(child)) return label->getString();
    }
    return std::string();
  };
  EXPECT_EQ(text(plaques()[0]), "Very Nice");
  EXPECT_EQ(text(plaques()[1]), "Insane!");
  // Under the score counter, hung from the top panel's lower edge.
  EXPECT_EQ(plaques()[0]->getPositionX(), board->scoreCounter->getPositionX());
  EXPECT_LT(plaques()[0]->getPositionY(), board->hudBottomEdge());
  EXPECT_FLOAT_EQ(plaques()[0]->getScale(), 0.0f);
  // Neither plaque ever covers the score while it grows, stays and leaves.
  ASSERT_NE(board->scoreCounter->label(), nullptr);
  const engine::Rect score = scoreDigits(board);
  for (int frame = 0; frame < 48; ++frame) {
    for (leveldoc::LevelSprite* plaque : plaques()) {
      EXPECT_FALSE(plaque->boundingBox().intersectsRect(score)) << "frame " << frame;
    }
    frames(1);
  }
  EXPECT_NEAR(plaques()[0]->getScale(), 1.0f, 0.05f);
  seconds(0.9f);
  EXPECT_TRUE(plaques().empty());
}

TEST_F(BoardTest, AMovesPointsRiseNoHigherThanTheTopPanel) {
  ASSERT_NE(board->scoreCounter->label(), nullptr);
  const engine::Rect score = scoreDigits(board);
  // A group in the top row, right under the panel, and one low on the board.
  for (const engine::Vec2& at : {board->positionOfTileAtXY(6, 0), board->positionOfTileAtXY(6, 12)}) {
    SCOPED_TRACE(testing::Message() << "from y " << at.y);
    const std::vector<engine::LabelBMFont*> before = boardLabels();
    board->showPopUpScore(at, 360, 0);
    engine::LabelBMFont* points = nullptr;
    for (engine::LabelBMFont* label : boardLabels()) {
      if (std::find(before.begin(), before.end(), label) == before.end()) points = label;
    }
    ASSERT_NE(points, nullptr);
    for (int frame = 0; frame < 60; ++frame) {
      EXPECT_FALSE(points->boundingBox().intersectsRect(score)) << "frame " << frame;
      EXPECT_LE(points->getPositionY(),
                std::max(at.y, board->hudBottomEdge() - points->boundingBox().size.height / 2) + 0.5f);
      frames(1);
    }
    EXPECT_GE(points->getPositionY(), at.y);
    seconds(1.0f);
  }
}

TEST_F(BoardTest, AMoveEarnsOneUFOAtMostAndItsProgressShows) {
  const int perUFO = params->specialTileScore;  // 300 at level 1
  board->scoreUpdated(perUFO / 2 + 1, 0);
  EXPECT_EQ(board->pendingSpecialTiles, 0);
  seconds(1.0f);
  EXPECT_NEAR(board->ufoPlateProgress->shownValue(), 151.0f / 300.0f, 1e-4f);
  board->scoreUpdated(2 * perUFO, 0);
  EXPECT_EQ(board->pendingSpecialTiles, 1);
  EXPECT_EQ(player->levelSpecialTileProgress, 0);  // the excess is dropped
  EXPECT_FLOAT_EQ(board->ufoPlateProgress->targetValue(), 0.0f);
  EXPECT_EQ(player->levelScore, perUFO / 2 + 1 + 2 * perUFO);
}

TEST_F(BoardTest, PassingTheHighScoreShowsTheBannerOnce) {
  auto banners = [this] {
    int count = 0;
    for (auto* label : boardLabels()) count += label->getString() == "New high score!";
    return count;
  };
  player->totalHighScore = 0;
  board->scoreUpdated(50, 0);
  EXPECT_EQ(banners(), 0);  // a best of 0 never shows it
  player->totalHighScore = 100;
  board->scoreUpdated(40, 0);  // 90
  EXPECT_EQ(banners(), 0);
  board->scoreUpdated(20, 0);  // 110: passed
  EXPECT_EQ(banners(), 1);
  board->scoreUpdated(20, 0);
  EXPECT_EQ(banners(), 1);
}

// Reaching the best score exactly passes it; a move that starts on the best does not pass it
// again.
TEST_F(BoardTest, AScoreEqualToTheBestPassesItOnce) {
  auto banners = [this] {
    int count = 0;
    for (auto* label : boardLabels()) count += label->getString() == "New high score!";
    return count;
  };
  player->totalHighScore = 100;
  board->scoreUpdated(100, 0);  // 100: equal to the best
  EXPECT_EQ(banners(), 1);
  makeBoard();
  player->levelScore = 100;  // standing on the best already
  board->scoreUpdated(20, 0);
  EXPECT_EQ(banners(), 0);
}

TEST_F(BoardTest, PlayableGroupSearchAndTheTutorialsStepTwo) {
  layout({"0101..", "1010.2", "0101.2"});
  EXPECT_EQ(board->getValidMove(), engine::Vec2(-1, -1));
  put(4, 11, '2');  // completes an L of 2s
  RecordingTutorial tutorial;
  board->tutorialReceiver = &tutorial;
  player->tutorialEnabled = true;
  player->tutorialStep = 2;
  EXPECT_EQ(board->getValidMove(), engine::Vec2(4, 11));  // rows from the top, columns from the left
  ASSERT_EQ(tutorial.events, std::vector<int>{2});
  EXPECT_EQ(tutorial.sprites[0], board->tileAt(4, 11));
  player->tutorialStep = 3;
  board->getValidMove();
  EXPECT_EQ(tutorial.events.size(), 1u);
  board->tutorialReceiver = nullptr;
}

TEST_F(BoardTest, PreviewSelectsTheGroupUnderTheFinger) {
  layout({"33..1", "3.3.1", "3333."});
  auto selected = [this] {
    int count = 0;
    for (int x = 0; x < 12; ++x)
      for (int y = 0; y < 13; ++y)
        if (board->tileAt(x, y) && board->tileAt(x, y)->isSelected) ++count;
    return count;
  };
  board->selectedTile(engine::Vec2(4, 10));  // a pair: nothing
  EXPECT_EQ(selected(), 0);
  board->selectedTile(engine::Vec2(1, 12));
  EXPECT_EQ(selected(), 8);
  EXPECT_TRUE(board->tileAt(2, 11)->selectedSprite->isVisible());
  board->deSelectAllTiles();
  EXPECT_EQ(selected(), 0);
  board->tileAt(0, 12)->isMoving = true;  // a moving tile shows no preview
  board->selectedTile(engine::Vec2(0, 12));
  EXPECT_EQ(selected(), 0);
}

TEST_F(BoardTest, SpeedBonusStepsUpAndDownWithAGap) {
  const char* bar = "gp_speedBonusColor";
  leveldoc::LevelSprite* twice = board->speedBonusPictures[0];
  const struct {
    float value;
    int level;
  } steps[] = {{0.30f, 1}, {0.33f, 2}, {0.30f, 2}, {0.29f, 2}, {0.27f, 1},  // around 0.32 / 0.28
               {0.95f, 2}, {0.95f, 3}, {0.95f, 4},                          // one step per call
               {0.90f, 4}, {0.87f, 3}, {0.60f, 3}, {0.57f, 2}, {0.10f, 1}};
  for (const auto& step : steps) {
    board->ZQProgressBarValueChanged(step.value, bar);
    EXPECT_EQ(board->speedBonusLevel, step.level) << step.value;
  }
  board->ZQProgressBarValueChanged(0.99f, "gp_shieldBatteryDisplay");  // other bars: nothing
  EXPECT_EQ(board->speedBonusLevel, 1);

  // Up to 2: the 2x badge pops and the marks spin over it; down to 1 hides them.
  board->ZQProgressBarValueChanged(0.4f, bar);
  for (auto* mark : board->speedBonusMarks) {
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(mark->getPosition(), twice->getPosition());
  }
  seconds(0.8f);
  EXPECT_NEAR(twice->getScale(), 1.5f, 0.05f);
  const float turned = board->speedBonusMarks[1]->getRotation();
  EXPECT_NEAR(std::fmod(turned + 720.0f, 360.0f), std::fmod(0.8f * 215.0f, 360.0f), 2.0f);
  seconds(0.6f);
  EXPECT_NEAR(twice->getScale(), 1.0f, 1e-4f);
  board->ZQProgressBarValueChanged(0.2f, bar);
  for (auto* mark : board->speedBonusMarks) {
    EXPECT_FALSE(mark->isVisible());
    EXPECT_EQ(mark->numberOfRunningActions(), 0u);
  }

  // The real bar drives it: a big group lifts it past 0.32, and the next clear pays double.
  layout({"000000000000", "000000000000", "000000000000"});
  EXPECT_EQ(board->checkForMatchesAtXY(0, 12), 36);
  seconds(1.0f);
  EXPECT_EQ(board->speedBonusLevel, 2);
}

// Every step up adds a spin to the marks: at 3x they turn twice as fast as at 2x.
TEST_F(BoardTest, SpeedBonusMarksSpinFasterAtEveryStepUp) {
  const char* bar = "gp_speedBonusColor";
  leveldoc::LevelSprite* mark = board->speedBonusMarks[1];  // 215 degrees a second per spin
  auto turnIn = [&](float s) {
    const float from = mark->getRotation();
    seconds(s);
    return std::fmod(mark->getRotation() - from + 720.0f, 360.0f);
  };
  board->ZQProgressBarValueChanged(0.4f, bar);
  EXPECT_NEAR(turnIn(0.5f), 107.5f, 2.0f);
  board->ZQProgressBarValueChanged(0.7f, bar);
  ASSERT_EQ(board->speedBonusLevel, 3);
  EXPECT_NEAR(turnIn(0.5f), 215.0f, 2.0f);
}

TEST_F(BoardTest, ChainBonusPaysFivePointsPerClearedStar) {
  // Two groups of 3 and one of 12 in one level: 15 + 15 + 60.
  layout({"111.........", "222.........", "333333333333"});
  EXPECT_EQ(board->checkForMatchesAtXY(0, 10), 3);
  EXPECT_EQ(board->checkForMatchesAtXY(0, 11), 3);
  EXPECT_EQ(board->checkForMatchesAtXY(0, 12), 12);
  board->addChainBonus();
  EXPECT_EQ(player->levelBonus, 90);
  player->savePlayer();
  EXPECT_EQ(restartProfile()->levelBonus, 90);
  EXPECT_EQ(player->getLevelChainCount(12), 1);
  EXPECT_EQ(player->getLevelChainCount(3), 2);
}
