// The settings panel: the fan-out and its dead first quarter second, the two bars shown one at a
// time, the volumes applied at once with the sample sound, and the ways out, from the menu and
// from the board.
#include <gtest/gtest.h>

#include "ZQFramework.x5/ZQSlideBar.h"
#include "engine/notification_center.h"
#include "board/GameBoard.h"
#include "menus_fixture.h"
#include "screens/GameSettingsDialog.h"
#include "screens/MainMenu.h"
#include "screens/PowerUpDialog.h"

namespace menus_test {
namespace {

// Opens the settings panel over an empty opener layer and works it with simulated touches, one
// frame at a time. Effects are read back from several places: the visibility and position of the
// panel's named sprites, the shared profile, the audio engine, and opener->names, which collects
// the name the panel reports on closing. Except where the dead time itself is tested, a test must
// run about 0.3 s of frames after open() before it touches a button. Once a touch has closed the
// panel, its pointer must not be used again.
class SettingsDialogTest : public OverOpenerTest {
 protected:
  GameSettingsDialog* open() {
    GameSettingsDialog* dialog =
        GameSettingsDialog::initWithTarget(opener, callfuncO_selector(OpenerLayer::dialogClosed));
    // EXPECT rather than ASSERT, because gtest's fatal checks can only be used in functions
    // returning void.
    EXPECT_NE(dialog, nullptr);
    opener->addChild(dialog, MainMenu::kDialogZOrder);
    frames(1);
    return dialog;
  }
  static bool shown(GameSettingsDialog* d, const char* name) { return named(d, name)->isVisible(); }
  // Moves the knob with one frame between the touch events, so the bar handles press, move and
  // release separately. The height stays that of the knob; toX may lie beyond a stop, which tests
  // the clamping.
  static void drag(leveldoc::LevelSprite* knob, float toX) {
    engine::TouchDispatcher* touches = engine::Director::sharedDirector()->getTouchDispatcher();
    const engine::Vec2 from = worldOf(knob);
    touches->touchesBegan(0, from);
    frames(1);
    touches->touchesMoved(0, engine::Vec2(toX, from.y));
    frames(1);
    touches->touchesEnded(0, engine::Vec2(toX, from.y));
    frames(1);
  }
};

TEST_F(SettingsDialogTest, ButtonsFanOutFromTheSettingsButtonAndWakeAfterAQuarterSecond) {
  GameSettingsDialog* dialog = open();
  const engine::Vec2 origin = named(dialog, "st_btnSettings")->getPosition();
  const struct {
    const char* name;
    float x;  // its place in the document
    float seconds;
  } fan[] = {{"st_btnMusic", 68, 0.05f}, {"st_btnSfx", 112, 0.10f}, {"st_btnPu", 156, 0.15f},
             {"st_btnHome", 200, 0.20f}};
  // Only the single frame from open() has run, about 0.017 s, so even the quickest button (0.05 s)
  // must still be short of its place.
  for (const auto& b : fan) {
    EXPECT_TRUE(shown(dialog, b.name)) << b.name;
    EXPECT_LT(named(dialog, b.name)->getPosition().x, b.x) << b.name << " still on its way";
    EXPECT_GE(named(dialog, b.name)->getPosition().x, origin.x) << b.name;
  }
  EXPECT_EQ(dialog->openControl(), GameSettingsDialog::kNone);

  // Plain taps, since tapSprite would also wait 20 frames and push the second touch past the
  // quarter second. Two frames a tap after the first frame puts both within 5 frames, about 0.08
  // s.
  tap(worldOf(named(dialog, "st_btnMusic")));  // 0.05 s in: dead
  tap(worldOf(named(dialog, "st_btnHome")));
  // Long enough for a wrongly accepted click to be reported, so the checks below can't pass merely
  // by looking too early. At 25 frames, about 0.42 s, the fan-out is over too.
  frames(kClickFrames);
  EXPECT_FALSE(shown(dialog, "st_musicBar"));
  EXPECT_TRUE(opener->names.empty());
  for (const auto& b : fan) EXPECT_FLOAT_EQ(named(dialog, b.name)->getPosition().x, b.x) << b.name;
  tapSprite(named(dialog, "st_btnMusic"));
  EXPECT_TRUE(shown(dialog, "st_musicBar"));
}

TEST_F(SettingsDialogTest, OneBarAtATimeAndATouchOnItsButtonClosesIt) {
  GameSettingsDialog* dialog = open();
  seconds(0.3f);
  tapSprite(named(dialog, "st_btnMusic"));
  EXPECT_EQ(dialog->openControl(), GameSettingsDialog::kMusicBar);
  EXPECT_TRUE(shown(dialog, "st_musicBar"));
  EXPECT_TRUE(shown(dialog, "gp_lightningMusic"));
  tapSprite(named(dialog, "st_btnMusic"));
  EXPECT_EQ(dialog->openControl(), GameSettingsDialog::kNone);
  EXPECT_FALSE(shown(dialog, "st_musicBar"));
  EXPECT_FALSE(shown(dialog, "gp_lightningMusic"));

  // Here the music bar is left open, so the touch on the other button has to close one bar and
  // open the other in a single step.
  tapSprite(named(dialog, "st_btnMusic"));
  tapSprite(named(dialog, "st_btnSfx"));
  EXPECT_EQ(dialog->openControl(), GameSettingsDialog::kSfxBar);
  EXPECT_FALSE(shown(dialog, "st_musicBar"));
  EXPECT_FALSE(shown(dialog, "gp_lightningMusic"));
  EXPECT_TRUE(shown(dialog, "st_sfxBar"));
  EXPECT_TRUE(shown(dialog, "st_btnSfxBar"));
  EXPECT_TRUE(shown(dialog, "gp_lightningSfx"));
}

TEST_F(SettingsDialogTest, TheBarsStartAtTheProfileAndApplyTheVolumeAtOnce) {
  // The volumes are set before open() because the bars take their starting values from the profile
  // as the panel is built.
  player->musicVolume = 0.5f;
  player->sfxVolume = 0.75f;
  GameSettingsDialog* dialog = open();
  auto* music = dynamic_cast<ZQSlideBar*>(named(dialog, "st_musicBar"));
  auto* sfx = dynamic_cast<ZQSlideBar*>(named(dialog, "st_sfxBar"));
  ASSERT_TRUE(music && sfx);
  EXPECT_FLOAT_EQ(music->value(), 0.5f);
  EXPECT_FLOAT_EQ(sfx->value(), 0.75f);
  seconds(0.3f);

  tapSprite(named(dialog, "st_btnMusic"));
  drag(music->knob(), music->leftStop() - 30);  // past the stop: 0
  EXPECT_FLOAT_EQ(player->musicVolume, 0.0f);
  EXPECT_FLOAT_EQ(engine::AudioEngine::sharedEngine()->getBackgroundMusicVolume(), 0.0f);

  tapSprite(named(dialog, "st_btnSfx"));
  // Drops the sounds recorded so far, so that the count below covers this drag alone.
  recorder()->clear();
  drag(sfx->knob(), sfx->leftStop() - 30);
  EXPECT_FLOAT_EQ(player->sfxVolume, 0.0f);
  EXPECT_FLOAT_EQ(engine::AudioEngine::sharedEngine()->getEffectsVolume(), 0.0f);
  // The sample plays (silently now): one of the four star sounds.
  int samples = 0;
  // Summing over the four files accepts whichever one was picked, yet fails if the move and the
  // release each played a sample.
  for (int i = 1; i <= 4; ++i) samples += recorder()->timesPlayed("gemClear2-" + std::to_string(i) + ".mp3");
  EXPECT_EQ(samples, 1);

  drag(sfx->knob(), (sfx->leftStop() + sfx->rightStop()) / 2);
  EXPECT_NEAR(player->sfxVolume, 0.5f, 0.02f);
  EXPECT_NEAR(engine::AudioEngine::sharedEngine()->getEffectsVolume(), 0.5f, 0.02f);
}

// Every control says what it is, and a bar's lit part follows its volume from the left end.
TEST_F(SettingsDialogTest, ControlsHaveCaptionsAndTheBarsFillToTheirVolume) {
  // Two different volumes, so bars wired to each other's setting would be noticed.
  player->musicVolume = 0.25f;
  player->sfxVolume = 1.0f;
  GameSettingsDialog* dialog = open();
  const std::pair<const char*, const char*> captions[] = {
      {"st_btnMusic", "Music"},         {"st_btnSfx", "Sound"},
      {"st_btnPu", "Power-ups"},        {"st_btnHome", "Home"},
      {"st_btnSymbols", "Symbols"},     {"st_btnSymbolsOff", "Symbols"},
      {"st_musicBar", "Music volume"},  {"st_sfxBar", "Sound volume"}};
  for (const auto& [name, text] : captions) EXPECT_EQ(dialog->captionOf(name), text) << name;
  EXPECT_NEAR(dialog->filledShare("st_musicBar"), 0.25f, 1e-4f);
  EXPECT_NEAR(dialog->filledShare("st_sfxBar"), 1.0f, 1e-4f);
  seconds(0.3f);
  tapSprite(named(dialog, "st_btnMusic"));
  auto* music = dynamic_cast<ZQSlideBar*>(named(dialog, "st_musicBar"));
  ASSERT_NE(music, nullptr);
  drag(music->knob(), music->leftStop() + (music->rightStop() - music->leftStop()) * 0.75f);
  // Compared with the stored volume rather than 0.75: the lit part must match the volume exactly,
  // while where the drag lands has a tolerance of 0.02.
  EXPECT_NEAR(dialog->filledShare("st_musicBar"), player->musicVolume, 1e-4f);
  EXPECT_NEAR(player->musicVolume, 0.75f, 0.02f);
}

TEST_F(SettingsDialogTest, HomeAndSettingsCloseAtOnceWithTheirNames) {
  // The second round opens a new panel on the same opener, so the first must be gone and its name
  // cleared by then.
  for (const char* button : {"st_btnHome", "st_btnSettings"}) {
    GameSettingsDialog* dialog = open();
    seconds(0.3f);
    tapSprite(named(dialog, button));  // the dialog is gone after this
    frames(2);
    // Searches the scene by type because the dialog pointer is no longer valid here.
    EXPECT_EQ(find<GameSettingsDialog>(), nullptr) << button;
    ASSERT_EQ(opener->names.size(), 1u);
    EXPECT_EQ(opener->names.back(), button);
    opener->names.clear();
  }
}

TEST_F(SettingsDialogTest, ThePowerUpButtonOpensTheShopAndItsCloseClosesThePanel) {
  GameSettingsDialog* dialog = open();
  seconds(0.3f);
  tapSprite(named(dialog, "st_btnPu"));
  PowerUpDialog* shop = find<PowerUpDialog>();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->getParent(), dialog);
  EXPECT_EQ(shop->getZOrder(), ZQDialog::kDialogZOrder);
  EXPECT_LT(shop->getPositionX(), 0.0f);  // coming in from the left
  // The fanned-out buttons would stand beside the shop's title tab: they hide under the shop;
  // the settings button, over the screen's own, stays.
  for (const char* name : {"st_btnMusic", "st_btnSfx", "st_btnPu", "st_btnHome", "st_panel"}) {
    EXPECT_FALSE(shown(dialog, name)) << name;
  }
  EXPECT_TRUE(shown(dialog, "st_btnSettings"));
  seconds(0.6f);
  // Opening the shop must not count as closing the panel; the opener hears nothing until the shop
  // is left.
  EXPECT_TRUE(opener->names.empty());

  tapSprite(named(shop, "pu_btnBack"));
  seconds(0.6f);
  EXPECT_EQ(find<PowerUpDialog>(), nullptr);
  EXPECT_EQ(find<GameSettingsDialog>(), nullptr);
  ASSERT_EQ(opener->names.size(), 1u);
  // The name reported is the panel button that led to the shop, not the shop's own back button.
  EXPECT_EQ(opener->names[0], "st_btnPu");
}

// The symbol-mode switch fans out last and shows the profile's mode; a touch turns it on (the
// board is told), the next off, and a saved profile reads it back as the panel left it.
TEST_F(SettingsDialogTest, TheSymbolSwitchSetsTheModeThatASavedProfileKeeps) {
  int told = 0;
  struct Listener : engine::Ref {
    int* count = nullptr;
    void heard(engine::Ref*) { ++*count; }
  };
  engine::RefPtr<Listener> listener(new Listener());
  // Gives up the reference made by new, leaving the RefPtr as the only owner.
  listener->release();
  listener->count = &told;
  engine::NotificationCenter::sharedNotificationCenter()->addObserver(
      listener.get(), callfuncO_selector(Listener::heard), Player::kSymbolModeChangedNotification,
      nullptr);

  GameSettingsDialog* dialog = open();
  EXPECT_FALSE(shown(dialog, "st_btnSymbols"));
  EXPECT_TRUE(shown(dialog, "st_btnSymbolsOff"));
  seconds(0.3f);
  // The fifth place in the fan, one more step of 44 after the home button: 200 + 44 = 244.
  EXPECT_FLOAT_EQ(named(dialog, "st_btnSymbolsOff")->getPositionX(), 244);
  // A plain tap, without the wait for a clicked animation: the switch must act within the tap's
  // two frames.
  tap(worldOf(named(dialog, "st_btnSymbolsOff")));
  EXPECT_TRUE(player->symbolMode);
  EXPECT_TRUE(shown(dialog, "st_btnSymbols"));
  EXPECT_FALSE(shown(dialog, "st_btnSymbolsOff"));
  EXPECT_EQ(told, 1);
  player->savePlayer();
  // Discards the profile in memory, so the next call has to read the saved one. The fixture's
  // player pointer is stale until it is assigned again.
  Player::purgeSharedPlayer();
  player = Player::sharedPlayer();
  EXPECT_TRUE(player->symbolMode);

  tapSprite(named(dialog, "st_btnSettings"));
  frames(2);
  dialog = open();
  EXPECT_TRUE(shown(dialog, "st_btnSymbols"));  // the panel opens on the mode
  seconds(0.3f);
  tap(worldOf(named(dialog, "st_btnSymbols")));
  EXPECT_FALSE(player->symbolMode);
  // Exactly one notice per touch: neither reloading the profile nor reopening the panel may add to
  // the count.
  EXPECT_EQ(told, 2);
  // The notification center is shared and outlives this test, whereas the listener and its counter
  // are locals, so the registration has to end here. The checks above are all EXPECTs, so a failed
  // one still reaches this line.
  engine::NotificationCenter::sharedNotificationCenter()->removeObserver(
      listener.get(), Player::kSymbolModeChangedNotification);
}

}  // namespace
}  // namespace menus_test
