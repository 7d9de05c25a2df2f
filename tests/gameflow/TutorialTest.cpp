// The first game's guide over the real board: when each message shows, the board frozen under
// it, the taps that confirm it (and go on to the board), the steps kept by the profile, the end.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>

#include "ZQFramework.x5/ZQKeyboardFocus.h"
#include "ZQFramework.x5/ZQMath.h"
#include "ZQFramework.x5/ZQStorage.h"
#include "board/NewRow.h"
#include "engine/action_manager.h"
#include "engine/keypad_dispatcher.h"
#include "engine/label_bmfont.h"
#include "engine/sdl_renderer.h"
#include "gameflow/BoardFlowFixture.h"
#include "screens/GameContinueDialog.h"
#include "screens/GameSettingsDialog.h"
#include "screens/Tutorial.h"

using namespace gameflow_test;

namespace {

class TutorialTest : public BoardFlowTest {
 protected:
  void SetUp() override {
    BoardFlowTest::SetUp();
    player->tutorialEnabled = true;
    player->tutorialStep = 0;
  }

  Tutorial* tutorial() const { return board->tutorial; }
  std::string message() const {
    engine::LabelBMFont* label = tutorial()->getMessageLabel();
    return label ? label->getString() : std::string();
  }
  bool shown(const char* name) const {
    leveldoc::LevelSprite* sprite = tutorial()->documentSprite(name);
    return sprite && sprite->isVisible() && sprite->getPositionX() > -1000;
  }
  // Whether the tutorial would take a touch beginning at `point`.
  bool tutorialClaims(engine::Vec2 point) const {
    engine::RefPtr<engine::Touch> touch =
        engine::RefPtr<engine::Touch>::adopt(new engine::Touch(3, point));
    return tutorial()->touchBegan(touch.get());
  }
  bool boardFrozen() const { return board->levelLoader()->isPaused(); }
  // The centre of a rectangle in the world.
  static engine::Vec2 middle(const engine::Rect& r) { return engine::Vec2(r.midX(), r.midY()); }
  // Waits for the current step's message, then taps OK; false when no message came.
  bool confirmWithOk(float limit) {
    if (!runUntil([&] { return tutorial()->isWaitingForTap(); }, limit)) return false;
    tap(middle(tutorial()->getTouchRect()));
    return !tutorial()->isShowingMessage();
  }
  // Runs until the board rests in "fsmWaitForTouch" after the level introduction.
  void playUntilAtRest() { ASSERT_TRUE(runUntil([&] { return isAtRest(); }, 12)) << state(); }
  // A game far past every step's delay without a message, the board never frozen, and a touch
  // where OK would be left to the board.
  void expectSilentGame(int step) {
    startPlaying();
    ASSERT_NE(tutorial(), nullptr);
    EXPECT_EQ(tutorial()->getParent(), board);
    EXPECT_EQ(tutorial()->getZOrder(), Tutorial::kZOrder);
    for (int i = 0; i < 12 * 60; ++i) {
      frames(1);
      ASSERT_FALSE(boardFrozen());
      ASSERT_FALSE(tutorial()->isShowingMessage());
    }
    setStillBoard({"000"});
    EXPECT_FALSE(tutorialClaims(ZQUtilMgr->_ZQccp(160, 160)));  // where OK would be
    tap(cellPoint(1, 12));
    EXPECT_EQ(standing(), 0);
    EXPECT_EQ(player->tutorialStep, step);
  }
  // Tiles on the board that are not on their way out.
  int standing() const { return tileCount() - deletingCount(); }
  // The board with the rows held still, so a tap at a cell finds the layout where it was set.
  void setStillBoard(const std::vector<std::string>& rows) {
    board->stopAdvanceNewRow();
    setBoard(rows);
  }
  int storedStep() const { return ZQStorage::sharedManager()->getIntForKey("tutorialStep", -1); }
};

}  // namespace

TEST_F(TutorialTest, DisabledItNeverClaimsATouchNorFreezesTheBoard) {
  player->tutorialEnabled = false;
  expectSilentGame(0);
}

TEST_F(TutorialTest, FinishedItNeverClaimsATouchNorFreezesTheBoard) {
  player->tutorialStep = 12;
  expectSilentGame(12);
}

TEST_F(TutorialTest, WelcomeShowsASecondAfterTheBoardWaitsAndTwoOksAreKept) {
  startBoard();
  ASSERT_TRUE(runUntil([&] { return state() == GameBoard::kWaitForTouchState; }, 12));
  int waited = 0;
  while (!tutorial()->isShowingMessage() && waited < 180) {
    frames(1);
    ++waited;
  }
  EXPECT_NEAR(waited, 61, 2);  // the step's delay of 1 s
  EXPECT_EQ(message(), "Welcome!\n\nYou will be guided by\na simple tutorial\non your first game");
  EXPECT_TRUE(shown("tu_dialog"));
  EXPECT_TRUE(shown("tu_btnOk"));
  EXPECT_FALSE(shown("arrow"));
  EXPECT_FALSE(shown("fingerTap"));
  EXPECT_TRUE(boardFrozen());
  // OK under the message, the message raised above it with its frame.
  const engine::Vec2 ok = middle(tutorial()->getTouchRect());
  EXPECT_NEAR(ok.x, 160, 1);
  EXPECT_NEAR(ok.y, 160, 1);
  EXPECT_EQ(tutorial()->getMessageLabel()->getPosition(), engine::Vec2(160, 270));
  EXPECT_EQ(tutorial()->documentSprite("tu_dialog")->getPosition(), engine::Vec2(160, 270));

  tap(ok);
  EXPECT_FALSE(tutorial()->isShowingMessage());
  EXPECT_FALSE(shown("tu_dialog"));
  EXPECT_EQ(tutorial()->getMessageLabel(), nullptr);
  EXPECT_FALSE(boardFrozen());
  EXPECT_EQ(player->tutorialStep, 1);
  EXPECT_EQ(storedStep(), 1);

  seconds(1.5f);  // step 1 comes 2 s after the board waits again
  EXPECT_FALSE(tutorial()->isShowingMessage());
  ASSERT_TRUE(runUntil([&] { return tutorial()->isShowingMessage(); }, 1));
  EXPECT_EQ(message(), "Scoring\n\nTap on 3 or more\nmatching stars");
  ASSERT_TRUE(confirmWithOk(1));
  EXPECT_EQ(player->tutorialStep, 2);
  EXPECT_EQ(storedStep(), 2);
  EXPECT_TRUE(ZQStorage::sharedManager()->getBoolForKey("tutorialEnabled", false));
}

TEST_F(TutorialTest, OkShowsTheFocusRingAboveTheMessageAndEnterPressesIt) {
  startBoard();
  ASSERT_TRUE(runUntil([&] { return tutorial()->isWaitingForTap(); }, 15));
  ZQKeyboardFocus* focus = tutorial()->keyboardFocus();
  ASSERT_NE(focus, nullptr);
  EXPECT_TRUE(focus->isRingShown()) << "Enter presses OK: the ring says so";
  EXPECT_EQ(focus->focused(), tutorial()->documentSprite("tu_btnOk"));
  EXPECT_GT(focus->getZOrder(), tutorial()->getMessageLabel()->getZOrder()) << "over the message";
  EXPECT_GT(focus->getZOrder(), tutorial()->documentSprite("tu_dialog")->getZOrder()) << "over its frame";
  engine::KeypadDispatcher* keys = engine::Director::sharedDirector()->getKeypadDispatcher();
  keys->dispatchKeyPressed(engine::KeyCode::Enter);
  frames(1);
  keys->dispatchKeyReleased(engine::KeyCode::Enter);
  frames(1);
  EXPECT_FALSE(tutorial()->isShowingMessage());
  EXPECT_EQ(player->tutorialStep, 1);
  EXPECT_FALSE(focus->isRingShown()) << "gone with the message";

  // The next message's ring; a finger hides it, and OK still takes the tap.
  ASSERT_TRUE(runUntil([&] { return tutorial()->isWaitingForTap(); }, 5));
  EXPECT_TRUE(focus->isRingShown());
  tap(engine::Vec2(10, 10));
  EXPECT_FALSE(focus->isRingShown());
  EXPECT_TRUE(confirmWithOk(0));
}

TEST_F(TutorialTest, WhileAMessageShowsTheBoardIsFrozenAndOnlyOkCounts) {
  player->tutorialStep = 3;
  startPlaying();
  ASSERT_TRUE(runUntil([&] { return tutorial()->isShowingMessage(); }, 5));
  EXPECT_EQ(message(), "Higher score can be achieved\nby tapping larger group\nof stars");
  setBoard({"000111"});
  const float row = board->getNewRow()->progress;
  const int charges = player->gameLaserCount;
  ASSERT_GT(charges, 0);
  seconds(2);
  tap(cellPoint(0, 12));                                         // a group on the board
  tapNode(board->namedSprite("gp_laserGunPlate"));               // the laser gun
  tapNode(board->namedSprite("st_btnSettings"));                 // the settings button
  back();                                                        // the Back key
  seconds(1);
  EXPECT_EQ(deletingCount(), 0);
  EXPECT_EQ(player->gameLaserCount, charges);
  EXPECT_EQ(board->getNewRow()->progress, row);
  EXPECT_EQ(state(), GameBoard::kWaitForTouchState);
  EXPECT_EQ(boardChild<ZQDialog>(), nullptr);
  EXPECT_EQ(player->tutorialStep, 3);
  EXPECT_TRUE(tutorial()->isShowingMessage());

  ASSERT_TRUE(confirmWithOk(0));
  EXPECT_EQ(player->tutorialStep, 4);
  frames(2);
  EXPECT_GT(board->getNewRow()->progress, row);
  setStillBoard({"000111"});
  tap(cellPoint(0, 12));
  EXPECT_EQ(standing(), 3);
}

TEST_F(TutorialTest, AFingerLiftedWhileAMessageShowsClearsNothing) {
  player->tutorialStep = 3;
  startPlaying();
  setStillBoard({"0.111"});
  ASSERT_TRUE(runUntil([&] { return tutorial()->getFSM()->isStateActive(Tutorial::kWaitState); }, 1));
  down(cellPoint(0, 12));  // a lone star: the board takes the finger, nothing is cleared
  move(cellPoint(3, 12));  // onto the group, which shows selected
  EXPECT_EQ(selectedCount(), 3);
  ASSERT_TRUE(runUntil([&] { return tutorial()->isShowingMessage(); }, 5));
  up(cellPoint(3, 12));
  frames(1);
  EXPECT_EQ(standing(), 4);
  EXPECT_EQ(selectedCount(), 0);
}

TEST_F(TutorialTest, StepTwoPointsAtAPlayableStarWhoseTapAdvancesAndClears) {
  player->tutorialStep = 2;
  startPlaying();
  ASSERT_TRUE(runUntil([&] { return tutorial()->isShowingMessage(); }, 1));
  EXPECT_EQ(message(), "Tap this star");
  EXPECT_FALSE(shown("tu_btnOk"));
  EXPECT_TRUE(shown("fingerTap"));
  EXPECT_TRUE(tutorial()->documentSprite("fingerTap")->isAnimationPlaying());
  EXPECT_TRUE(tutorial()->isPassThrough());
  auto* star = dynamic_cast<TileClass*>(tutorial()->getTargetSprite());
  ASSERT_NE(star, nullptr);
  const engine::Vec2 cell = board->getTileIndexAtPosition(star->getPosition());
  board->queryResetToNormal();
  const int group = board->findMatchesAtXY(static_cast<int>(cell.x), static_cast<int>(cell.y));
  EXPECT_GE(group, 3);
  // The finger's tip at the middle of the star's lower edge, the hand below it.
  const engine::Vec2 tip = worldOf(tutorial()->documentSprite("fingerTap"));
  EXPECT_NEAR(tip.x, worldOf(star).x, 0.5);
  EXPECT_NEAR(tip.y, worldOf(star).y - star->getContentSize().height / 2, 0.5);

  tap(ZQUtilMgr->_ZQccp(160, 160));  // where OK would be: nothing
  EXPECT_EQ(deletingCount(), 0);
  EXPECT_EQ(player->tutorialStep, 2);

  const int score = player->levelScore;
  const int before = standing();
  tap(worldOf(star));
  EXPECT_EQ(player->tutorialStep, 3);
  EXPECT_TRUE(star->isDeleting);
  EXPECT_EQ(standing(), before - group);
  EXPECT_GT(player->levelScore, score);
  EXPECT_FALSE(shown("fingerTap"));
  EXPECT_FALSE(boardFrozen());
}

TEST_F(TutorialTest, EventStepsWaitForTheirOwnEvent) {
  struct Case { int step; int event; const char* pointsAt; };
  const Case cases[] = {{2, 2, nullptr},
                        {4, 4, "gp_UFOPlateProgress"},
                        {5, 5, nullptr},
                        {6, 6, "specialReqLabel"},
                        {7, 7, "gp_shieldBatteryOutline"}};
  player->tutorialStep = 4;
  startPlaying();
  // Only the events sent here: no rising row (whose search for a group would send 2), no stars.
  board->stopAdvanceNewRow();
  setBoard({});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.step);
    // Straight to the step, past the countdown the step before may have started.
    player->tutorialStep = c.step;
    tutorial()->getFSM()->changeState(Tutorial::kIdleState);
    for (int event : {-1, 2, 4, 5, 6, 7}) {
      if (event != c.event) tutorial()->triggerSequentialEvent(event, nullptr);
    }
    seconds(2);
    ASSERT_TRUE(tutorial()->getFSM()->isStateActive(Tutorial::kIdleState))
        << tutorial()->getFSM()->getCurrentStateName() << " " << message();
    // The landed UFO and the playable star come with the event.
    TileClass* tile = board_layout::put(board, 6, 12, c.step == 5 ? 'U' : '2');
    tutorial()->triggerSequentialEvent(c.event, tile);
    ASSERT_TRUE(runUntil([&] { return tutorial()->isShowingMessage(); }, 2));
    EXPECT_TRUE(boardFrozen());
    EXPECT_EQ(message(), Tutorial::kSteps[c.step].message);
    if (c.pointsAt || c.step == 5) {
      ASSERT_TRUE(shown("arrow"));
      leveldoc::LevelSprite* arrow = tutorial()->documentSprite("arrow");
      const engine::Vec2 tip = worldOf(arrow);
      if (c.pointsAt) {
        EXPECT_NEAR(tip.x, worldOf(board->namedSprite(c.pointsAt)).x, 0.5);
        EXPECT_NEAR(tip.y, worldOf(board->namedSprite(c.pointsAt)).y, 0.5);
      } else {
        // The landed UFO: the tip on its rim, on the side the arrow comes from.
        const engine::Vec2 ufo = worldOf(tile);
        EXPECT_NEAR(std::hypot(tip.x - ufo.x, tip.y - ufo.y), tile->boundingBox().size.height / 2, 0.5);
        EXPECT_LT(std::hypot(tip.x - 160, tip.y - 240), std::hypot(ufo.x - 160, ufo.y - 240));
      }
    }
    tap(middle(tutorial()->getTouchRect()));
    EXPECT_EQ(player->tutorialStep, c.step + 1);
    EXPECT_FALSE(boardFrozen());
    board->getBlocks()->setBlock(nullptr, 6, 12);
    tile->removeFromParentAndCleanup(true);
  }
}

TEST_F(TutorialTest, AUfoShotBeforeItsMessageLeavesTheStepForTheNextOne) {
  player->tutorialStep = 5;
  startPlaying();
  board->stopAdvanceNewRow();
  setBoard({});
  TileClass* first = board_layout::put(board, 3, 12, 'U');
  tutorial()->triggerSequentialEvent(5, first);
  first->isDeleting = true;  // shot down within the step's 1.5 s
  seconds(2);
  EXPECT_FALSE(tutorial()->isShowingMessage());
  EXPECT_TRUE(tutorial()->getFSM()->isStateActive(Tutorial::kIdleState));
  TileClass* second = board_layout::put(board, 8, 12, 'U');
  tutorial()->triggerSequentialEvent(5, second);
  ASSERT_TRUE(runUntil([&] { return tutorial()->isShowingMessage(); }, 2));
  EXPECT_EQ(message(), Tutorial::kSteps[5].message);
  EXPECT_TRUE(shown("arrow"));
}

TEST_F(TutorialTest, StepEightFiresTheLaserWithTheSameTap) {
  player->tutorialStep = 8;
  startPlaying();
  ASSERT_TRUE(runUntil([&] { return tutorial()->isShowingMessage(); }, 2));
  EXPECT_EQ(message(), "The Laser Gun is\na powerful weapon\nTap the laser gun to\nwipe out some stars");
  leveldoc::LevelSprite* gun = board->namedSprite("gp_laserGunPlate");
  EXPECT_EQ(tutorial()->getTargetSprite(), gun);
  EXPECT_TRUE(shown("fingerTap"));
  const int charges = player->gameLaserCount;
  ASSERT_GT(charges, 0);
  tapNode(gun);
  EXPECT_EQ(player->tutorialStep, 9);
  EXPECT_EQ(player->gameLaserCount, charges - 1);
}

TEST_F(TutorialTest, ADialogOverTheBoardHoldsTheNextMessageBack) {
  player->tutorialStep = 9;  // due 5 s after the board waits for a touch
  startPlaying();
  ASSERT_TRUE(runUntil([&] { return tutorial()->getFSM()->isStateActive(Tutorial::kWaitState); }, 1));
  tapNode(board->namedSprite("st_btnSettings"));
  ASSERT_NE(boardChild<GameSettingsDialog>(), nullptr);
  seconds(8);
  EXPECT_FALSE(tutorial()->isShowingMessage());
  EXPECT_TRUE(tutorial()->getFSM()->isStateActive(Tutorial::kWaitState));
  pressButton(boardChild<GameSettingsDialog>(), "st_btnSettings");  // closes the panel
  ASSERT_TRUE(runUntil([&] { return tutorial()->isShowingMessage(); }, 6));
  EXPECT_EQ(message(), Tutorial::kSteps[9].message);
  EXPECT_TRUE(boardFrozen());
}

TEST_F(TutorialTest, AfterStepElevenTheNextEventEndsItSilently) {
  player->tutorialStep = 11;
  startPlaying();
  ASSERT_TRUE(runUntil([&] { return tutorial()->isShowingMessage(); }, 11));
  EXPECT_EQ(message(), "Rapid scoring can\nlead you to x2 x3 or x4 bonus\n\nGood Luck!");
  // The arrow's tip on the first speed-bonus level, turned away from the screen centre, blinking.
  leveldoc::LevelSprite* arrow = tutorial()->documentSprite("arrow");
  ASSERT_TRUE(shown("arrow"));
  const engine::Vec2 bonus = worldOf(board->namedSprite("gp_speedBonus2x"));
  EXPECT_NEAR(worldOf(arrow).x, bonus.x, 0.01);
  EXPECT_NEAR(worldOf(arrow).y, bonus.y, 0.01);
  EXPECT_EQ(arrow->getAnchorPoint(), engine::Vec2(0.5f, 1.0f));
  EXPECT_FLOAT_EQ(arrow->getRotation(), ZQMath::degreesFromPointtoPoint(engine::Vec2(160, 240), bonus));
  EXPECT_GT(arrow->getRotation(), 180);  // down and a little to the left
  EXPECT_GT(director()->getActionManager()->numberOfRunningActionsInTarget(arrow), 0u);

  ASSERT_TRUE(confirmWithOk(0));
  EXPECT_EQ(player->tutorialStep, 12);
  EXPECT_FALSE(shown("arrow"));
  ASSERT_TRUE(runUntil([&] { return !player->tutorialEnabled; }, 1));
  EXPECT_FALSE(ZQStorage::sharedManager()->getBoolForKey("tutorialEnabled", true));
  seconds(12);
  EXPECT_FALSE(tutorial()->isShowingMessage());
  EXPECT_FALSE(boardFrozen());
  setStillBoard({"000"});
  EXPECT_FALSE(tutorialClaims(ZQUtilMgr->_ZQccp(160, 160)));
  tap(cellPoint(0, 12));
  EXPECT_EQ(standing(), 0);
}

TEST_F(TutorialTest, AStepNotConfirmedShowsAgainAfterARestart) {
  startBoard();
  ASSERT_TRUE(confirmWithOk(12));
  ASSERT_TRUE(confirmWithOk(3));
  ASSERT_TRUE(runUntil([&] { return tutorial()->isShowingMessage(); }, 2));
  EXPECT_EQ(message(), "Tap this star");
  // The program ends with the star pointed at but not tapped, and starts again.
  board->saveGameState();
  director()->reset();
  Player::purgeSharedPlayer();
  player = Player::sharedPlayer();
  EXPECT_TRUE(player->tutorialEnabled);
  EXPECT_EQ(player->tutorialStep, 2);
  startBoard();
  ASSERT_TRUE(runUntil([&] { return boardChild<GameContinueDialog>() != nullptr; }, 4));
  pressButton(boardChild<GameContinueDialog>(), "dl_btnContinue");
  ASSERT_TRUE(runUntil([&] { return tutorial()->isShowingMessage(); }, 10));
  EXPECT_EQ(message(), "Tap this star");
}

namespace {

// The guide on its own, for its looks on both designs.
// The parameter: the tall design (320 x 568) or the 320 x 480 one.
class TutorialLayoutTest : public HeadlessGameTest, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    startWorld(3, [] { return std::time_t(1394150400); });
    useScreen(GetParam() ? kTallPhone : kPhone);
  }
  void TearDown() override { endWorld(); }

  static engine::Rect worldBox(const engine::Node* node) {
    const engine::Rect box = node->boundingBox();
    const engine::Vec2 low = node->getParent()->convertToWorldSpace(box.origin);
    const engine::Vec2 high =
        node->getParent()->convertToWorldSpace(engine::Vec2(box.maxX(), box.maxY()));
    return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
  }
};

}  // namespace

TEST_P(TutorialLayoutTest, EveryMessageFitsInsideItsFrameAboveOk) {
  engine::Scene* scene = engine::Scene::create();
  Tutorial* tutorial = Tutorial::create();
  ASSERT_NE(tutorial, nullptr);
  scene->addChild(tutorial, Tutorial::kZOrder);
  runScene(scene);
  leveldoc::LevelSprite* frame = tutorial->documentSprite("tu_dialog");
  leveldoc::LevelSprite* ok = tutorial->documentSprite("tu_btnOk");
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(ok, nullptr);
  const float rim = 8;  // the frame's glass starts this far inside its picture
  for (int step = 0; step < Tutorial::kStepCount; ++step) {
    SCOPED_TRACE(testing::Message() << "step " << step);
    tutorial->msgBox(Tutorial::kSteps[step].message, true);
    engine::LabelBMFont* label = tutorial->getMessageLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getLineCount(),
              1 + std::count(label->getString().begin(), label->getString().end(), '\n'));
    const engine::Rect text = worldBox(label);
    const engine::Rect glass = worldBox(frame);
    EXPECT_GT(text.minX(), glass.minX() + rim);
    EXPECT_LT(text.maxX(), glass.maxX() - rim);
    EXPECT_GT(text.minY(), glass.minY() + rim);
    EXPECT_LT(text.maxY(), glass.maxY() - rim);
    // The whole message on screen, OK below its frame.
    EXPECT_GT(glass.minX(), 0);
    EXPECT_LT(glass.maxX(), director()->getWinSize().width);
    EXPECT_LT(worldBox(ok).maxY(), glass.minY() + rim);
  }
}

INSTANTIATE_TEST_SUITE_P(Designs, TutorialLayoutTest, testing::Bool());

namespace {

// The guide over the real board, drawn offscreen on both designs (the parameter: the tall one).
// A step about a star or a UFO must leave it in sight: drawn with the guide and without it, the
// target's cell (and the keys' ring on it) looks nearly the same.
class TutorialSightTest : public TutorialTest, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    TutorialTest::SetUp();
    const Screen& screen = GetParam() ? kTallPhone : kPhone;
    useScreen(screen);
    renderer_ = engine::SdlRenderer::createSoftware(static_cast<int>(screen.frameWidth),
                                                    static_cast<int>(screen.frameHeight));
    ASSERT_TRUE(renderer_);
  }
  void TearDown() override {
    TutorialTest::TearDown();
    renderer_.reset();
  }
  engine::PixelImage draw() {
    director()->setRenderer(renderer_.get());
    director()->drawScene();
    engine::PixelImage image = renderer_->readPixels();
    director()->setRenderer(nullptr);
    return image;
  }
  // The share of the frame's pixels inside `box` (design points) that the guide changes.
  double coveredShare(const engine::Rect& box) {
    const engine::PixelImage with = draw();
    tutorial()->setVisible(false);
    const engine::PixelImage without = draw();
    tutorial()->setVisible(true);
    const float scale = director()->getContentScaleFactor();
    int changed = 0, all = 0;
    for (int y = static_cast<int>(box.minY() * scale); y < static_cast<int>(box.maxY() * scale); ++y) {
      for (int x = static_cast<int>(box.minX() * scale); x < static_cast<int>(box.maxX() * scale); ++x) {
        const int row = with.height - 1 - y;  // frame rows run from the top
        const engine::Color4B a = with.pixel(x, row), b = without.pixel(x, row);
        const int d = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        changed += d > 24;
        ++all;
      }
    }
    return all ? static_cast<double>(changed) / all : 1.0;
  }
  std::unique_ptr<engine::SdlRenderer> renderer_;
};

}  // namespace

TEST_P(TutorialSightTest, TheStarOrUfoAStepIsAboutStaysInSight) {
  struct Case { int step; int x; int y; };
  // The top, middle and bottom of the board, at its sides and in its middle.
  const Case cases[] = {{2, 6, 0},  {2, 10, 2}, {2, 1, 6}, {2, 6, 9}, {2, 11, 12},
                        {5, 0, 0},  {5, 6, 3},  {5, 9, 6}, {5, 3, 9}, {5, 11, 12}};
  player->tutorialStep = 4;  // waits for an event the board does not send here
  startPlaying();
  board->stopAdvanceNewRow();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.step << " at " << c.x << ", " << c.y);
    // A full board without a group, so the tap on the star clears nothing.
    std::vector<std::string> rows;
    for (int y = 0; y < 13; ++y) rows.push_back(y % 2 ? "230123012301" : "012301230123");
    if (c.step == 5) rows[static_cast<size_t>(c.y)][static_cast<size_t>(c.x)] = 'U';
    setBoard(rows);
    TileClass* tile = board->tileAt(c.x, c.y);
    ASSERT_NE(tile, nullptr);
    board->keyColumn = c.x;
    board->keyRow = c.y;
    board->showKeyRing();
    player->tutorialStep = c.step;
    tutorial()->getFSM()->changeState(Tutorial::kIdleState);
    tutorial()->triggerSequentialEvent(c.step, tile);
    ASSERT_TRUE(runUntil([&] { return tutorial()->isShowingMessage(); }, 2));
    EXPECT_TRUE(shown(c.step == 5 ? "arrow" : "fingerTap"));
    const engine::Vec2 at = worldOf(tile);
    EXPECT_LT(coveredShare(engine::Rect(at.x - 13, at.y - 13, 26, 26)), 0.25);
    // The ring's rim around the cell, too.
    const engine::Size ring = board->keyRing->getContentSize();
    EXPECT_LT(coveredShare(engine::Rect(at.x - ring.width / 2, at.y - ring.height / 2, ring.width,
                                        ring.height)),
              0.3);
    tap(middle(tutorial()->getTouchRect()));
    EXPECT_EQ(player->tutorialStep, c.step + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Designs, TutorialSightTest, testing::Bool());
