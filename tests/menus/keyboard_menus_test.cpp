// Keyboard-only players on the menus, with the keys going in through the engine's keypad
// dispatcher as the host's input scripts send them: Escape (the Back key) steps back out of the
// coin store, the item detail and the power-up shop one at a time; Tab reaches the settings
// panel's volume bars, whose values the arrows set; and where the host asks before quitting (a
// desktop window) Escape on the main menu asks "Quit the game?" first.
#include <gtest/gtest.h>

#include "ZQFramework.x5/ZQKeyboardFocus.h"
#include "ZQFramework.x5/ZQSlideBar.h"
#include "engine/application.h"
#include "engine/audio_backend_recording.h"
#include "engine/keypad_dispatcher.h"
#include "menus_fixture.h"
#include "screens/BuyCreditsDialog.h"
#include "screens/DailyBonusDialog.h"
#include "screens/GameSettingsDialog.h"
#include "screens/MainMenu.h"
#include "screens/PowerUpDetail.h"
#include "screens/PowerUpDialog.h"
#include "screens/YNDialog.h"

namespace menus_test {
namespace {

using engine::KeyCode;

class KeyboardMenusTest : public MenusTest {
 protected:
  void TearDown() override {
    engine::Application::setAsksBeforeQuitting(false);
    MenusTest::TearDown();
  }
  static engine::KeypadDispatcher* keys() { return engine::Director::sharedDirector()->getKeypadDispatcher(); }
  // A key down, a frame, the key up, a frame: as a script's "key NAME down" and "up" lines.
  static void press(KeyCode key) {
    keys()->dispatchKeyPressed(key);
    frames(1);
    keys()->dispatchKeyReleased(key);
    frames(1);
  }
  // Escape: the script's "back".
  static void back() {
    keys()->dispatchBackClicked();
    frames(1);
  }
  // Tab until the focus of `layer` is on `name` (at most once round); false when it never is.
  static bool tabTo(ZQLayerLHPhysic* layer, const std::string& name) {
    ZQKeyboardFocus* focus = layer->keyboardFocus();
    for (int i = 0; i < 20 && focus != nullptr; ++i) {
      if (focus->isRingShown() && focus->focused() != nullptr && focus->focused()->uniqueName() == name) return true;
      press(KeyCode::Tab);
    }
    return false;
  }
  // Tab to `name`, Enter, and the clicked animation: a button pressed by the keys alone.
  static void pressByKeys(ZQLayerLHPhysic* layer, const std::string& name) {
    ASSERT_TRUE(tabTo(layer, name)) << name;
    press(KeyCode::Enter);
    frames(kClickFrames);
  }
  MainMenu* openMenu(bool bonusDue) {
    player->DBLastAwardDay = bonusDue ? 0 : static_cast<int>(now / kDay);
    player->DBAwardedDay = bonusDue ? 0 : 1;
    runScene(MainMenu::scene());
    return find<MainMenu>();
  }
  static bool ended() { return engine::Director::sharedDirector()->hasEnded(); }
  // The volume of the last call `op` to the sound device; -1 when none.
  static float lastVolume(engine::RecordingAudioBackend::Op op) {
    const auto& calls = recorder()->calls();
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
      if (it->op == op) return it->volume;
    }
    return -1;
  }
  template <class T>
  static bool gone(float limit = 2) {
    return runUntil([] { return find<T>() == nullptr; }, limit);
  }
};

TEST_F(KeyboardMenusTest, EscapeStepsBackOutOfTheCoinStoreTheItemDetailAndTheShopOneAtATime) {
  MainMenu* menu = openMenu(false);
  seconds(3.5f);
  pressByKeys(menu, "mm_btnPowerup");
  PowerUpDialog* shop = find<PowerUpDialog>();
  ASSERT_NE(shop, nullptr);
  seconds(0.6f);
  pressByKeys(shop, "pu_btnInfoShieldFuel");
  PowerUpDetail* detail = find<PowerUpDetail>();
  ASSERT_NE(detail, nullptr);
  seconds(0.6f);
  pressByKeys(detail, "pu_btnBuyCoins");
  ASSERT_NE(find<BuyCreditsDialog>(), nullptr);
  seconds(0.6f);

  back();  // the store goes; the detail under it stays
  EXPECT_TRUE(gone<BuyCreditsDialog>());
  EXPECT_EQ(find<PowerUpDetail>(), detail);
  seconds(0.6f);
  back();  // the detail goes; the shop stays
  EXPECT_TRUE(gone<PowerUpDetail>());
  EXPECT_EQ(find<PowerUpDialog>(), shop);
  seconds(0.6f);
  back();  // the shop goes; the menu is back, still running
  EXPECT_TRUE(gone<PowerUpDialog>());
  EXPECT_TRUE(runUntil([&] { return menu->isBackKeyEnabled() && menu->isGUIEnabled(); }, 1));
  EXPECT_FALSE(ended());
}

TEST_F(KeyboardMenusTest, TabReachesTheVolumeBarsAndLeftAndRightSetThem) {
  MainMenu* menu = openMenu(false);
  seconds(3.5f);
  player->musicVolume = 0.5f;
  player->sfxVolume = 0.5f;
  pressByKeys(menu, "st_btnSettings");
  GameSettingsDialog* settings = find<GameSettingsDialog>();
  ASSERT_NE(settings, nullptr);
  seconds(0.3f);  // fanned out
  pressByKeys(settings, "st_btnMusic");
  ASSERT_EQ(settings->openControl(), GameSettingsDialog::kMusicBar);
  ASSERT_TRUE(tabTo(settings, "st_musicBar"));
  auto* music = dynamic_cast<ZQSlideBar*>(settings->keyboardFocus()->focused());
  ASSERT_NE(music, nullptr);
  const float knobAt = music->knob()->getPositionX();
  press(KeyCode::Right);
  EXPECT_NEAR(player->musicVolume, 0.6f, 1e-4);
  EXPECT_GT(music->knob()->getPositionX(), knobAt);
  EXPECT_NEAR(lastVolume(engine::RecordingAudioBackend::Op::MusicVolume), 0.6f, 1e-4) << "applied at once";
  for (int i = 0; i < 8; ++i) press(KeyCode::Left);
  EXPECT_NEAR(player->musicVolume, 0.0f, 1e-4) << "stops at silence";
  EXPECT_EQ(settings->keyboardFocus()->focused(), music) << "the arrows stay on the bar";

  pressByKeys(settings, "st_btnSfx");
  ASSERT_EQ(settings->openControl(), GameSettingsDialog::kSfxBar);
  ASSERT_TRUE(tabTo(settings, "st_sfxBar"));
  const std::size_t played = recorder()->playedEffects().size();
  press(KeyCode::Left);
  EXPECT_NEAR(player->sfxVolume, 0.4f, 1e-4);
  EXPECT_NEAR(lastVolume(engine::RecordingAudioBackend::Op::EffectsVolume), 0.4f, 1e-4);
  EXPECT_GT(recorder()->playedEffects().size(), played) << "a sample at the new volume";
  EXPECT_NEAR(player->musicVolume, 0.0f, 1e-4);
}

TEST_F(KeyboardMenusTest, EscapeOnTheMenuAsksFirstWhereTheHostAsksAndYesOrNoAreKeys) {
  engine::Application::setAsksBeforeQuitting(true);
  MainMenu* menu = openMenu(true);  // the daily bonus waits 3 s
  seconds(1);
  back();
  YNDialog* question = find<YNDialog>();
  ASSERT_NE(question, nullptr);
  EXPECT_TRUE(menu->isAskingToQuit());
  EXPECT_FALSE(ended());
  seconds(3);  // the bonus's moment passes under the question: it waits
  EXPECT_EQ(find<DailyBonusDialog>(), nullptr);
  back();  // Escape again: no
  EXPECT_TRUE(gone<YNDialog>());
  EXPECT_FALSE(ended());
  EXPECT_NE(find<DailyBonusDialog>(), nullptr) << "the bonus comes now";
  DailyBonusDialog* bonus = find<DailyBonusDialog>();
  seconds(0.6f);
  ASSERT_TRUE(tabTo(bonus, "da_btnCollect"));
  press(KeyCode::Enter);
  EXPECT_TRUE(gone<DailyBonusDialog>(4));

  EXPECT_TRUE(runUntil([&] { return menu->isBackKeyEnabled(); }, 1));
  back();
  question = find<YNDialog>();
  ASSERT_NE(question, nullptr);
  seconds(0.6f);
  ASSERT_TRUE(tabTo(question, "btnNo"));
  press(KeyCode::Enter);  // no, by Enter
  EXPECT_TRUE(gone<YNDialog>());
  EXPECT_FALSE(ended());
  back();
  question = find<YNDialog>();
  ASSERT_NE(question, nullptr);
  seconds(0.6f);
  ASSERT_TRUE(tabTo(question, "btnYes"));
  press(KeyCode::Enter);
  EXPECT_TRUE(runUntil([] { return ended(); }, 2));
}

TEST_F(KeyboardMenusTest, WithoutTheHostAskingEscapeOnTheMenuQuitsAtOnce) {
  openMenu(false);
  seconds(1);
  back();
  EXPECT_TRUE(ended());
  EXPECT_EQ(find<YNDialog>(), nullptr);
}

}  // namespace
}  // namespace menus_test
