/*
 * Runs the settings panel: it places the controls, fans the buttons out, shows one volume bar at a
 * time and writes changes to the shared Player. setupDialog puts the profile's values into the
 * controls; the slide bar and switch callbacks carry later changes back to the profile, and
 * volumes also to the music box. m_openControl remembers which bar is open. m_closing is set by
 * closeWith, the one way out for the home, settings and shop routes, and from then on button
 * touches and the pending fan-out timer have no effect. Sprites are looked up by name each time,
 * and a missing one is logged and skipped.
 */
#include "screens/GameSettingsDialog.h"

#include <algorithm>
#include <vector>

#include "ZQFramework.x5/ZQMusicBox.h"
#include "ZQFramework.x5/ZQSlideBar.h"
#include "ZQFramework.x5/ZQSwitchButton.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "engine/actions.h"
#include "engine/label_bmfont.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "profile/Player.h"
#include "screens/TallScreenLayout.h"
#include "screens/PowerUpDialog.h"

namespace {

// What goes to the top edge on tall screens with the opener's settings button: the eleven
// controls and the panel drawn behind them (the dimming already covers a tall screen).
const std::vector<std::string> kTallScreenNames = {
    "st_btnSettings", "st_btnMusic",    "st_btnSfx",      "st_btnPu",
    "st_btnHome",     "st_musicBar",    "st_btnMusicBar", "st_sfxBar",
    "st_btnSfxBar",   "gp_lightningMusic", "gp_lightningSfx", "st_panel",
    "st_btnSymbols",  "st_btnSymbolsOff"};

// The fanned-out buttons, in the order they leave the settings button.
constexpr const char* kFanOutButtons[] = {"st_btnMusic", "st_btnSfx", "st_btnPu", "st_btnHome"};
// The symbol-mode switch leaves last, both its pictures together; the switch shows the one of
// its state.
constexpr const char* kSymbolSwitch = "st_btnSymbols";
constexpr const char* kSymbolSwitchOff = "st_btnSymbolsOff";

struct ControlSprites {
  const char* bar;
  const char* lightning;
};
// Everything other than kMusicBar gets the sound pair, kNone included, so callers must sort out
// kNone first, as toggleControl does.
ControlSprites spritesOf(int control) {
  return control == GameSettingsDialog::kMusicBar
             ? ControlSprites{"st_musicBar", "gp_lightningMusic"}
             : ControlSprites{"st_sfxBar", "gp_lightningSfx"};
}

}  // namespace

GameSettingsDialog* GameSettingsDialog::initWithTarget(engine::Ref* target,
                                                       engine::SelCallFuncO callback) {
  return ZQDialog::createWithTarget<GameSettingsDialog>(target, callback);
}

void GameSettingsDialog::setupDialog() {
  loadLevel(kLevelName);
  m_openControl = kNone;
  m_closing = false;
  // This must come before expandButtons, which takes each button's current position as the end of
  // its move. Moved afterwards, the buttons would still run to their old places.
  TallScreenLayout::moveToTopEdge(*this, kTallScreenNames);
  Player* player = Player::sharedPlayer();
  if (auto* symbols = dynamic_cast<ZQSwitchButton*>(sprite(kSymbolSwitch))) {
    symbols->setStatus(player->symbolMode);
    // The off picture is shown only while symbolMode is false, so the panel opens with the look
    // that matches the profile.
    if (leveldoc::LevelSprite* off = sprite(kSymbolSwitchOff)) off->setVisible(!player->symbolMode);
  }
  // addCaptions also creates the lit parts of the bars, so it has to run before the fillBar calls
  // below, which find them by tag.
  addCaptions();
  expandButtons();
  if (auto* bar = dynamic_cast<ZQSlideBar*>(sprite("st_sfxBar"))) bar->setValue(player->sfxVolume);
  if (auto* bar = dynamic_cast<ZQSlideBar*>(sprite("st_musicBar"))) {
    bar->setValue(player->musicVolume);
  }
  // The lit parts are set here directly, so the first picture does not depend on whether setValue
  // reports a change.
  fillBar("st_sfxBar", player->sfxVolume);
  fillBar("st_musicBar", player->musicVolume);
}

std::vector<std::string> GameSettingsDialog::peekingPartNames() const {
  std::vector<std::string> names;
  if (levelLoader() == nullptr) return names;
  for (leveldoc::LevelSprite* part : levelLoader()->allSprites()) {
    const std::string& name = part->uniqueName();
    // The settings button is recognised through backButtonName(), so the two stay in step if that
    // name changes. The dimming is left out as well.
    if (name != backButtonName() && name != "st_dim") names.push_back(name);
  }
  return names;
}

void GameSettingsDialog::addCaptions() {
  ZQUtil* util = ZQUtilMgr;
  // A caption becomes a child of its control, so it travels with the button during the fan-out and
  // is hidden together with its bar. The tag lets captionOf find it again.
  auto caption = [&](const char* name, const char* text, bool below) {
    leveldoc::LevelSprite* owner = sprite(name);
    if (!owner) return;
    engine::LabelBMFont* label = engine::LabelBMFont::create(text, kCaptionFont);
    if (!label) {
      engine::log("GameSettingsDialog: the caption \"%s\" could not be written in %s", text, kCaptionFont);
      return;
    }
    label->setScale(util->_ZQFontScaleBM(kCaptionScale));
    const engine::Size size = owner->getContentSize();
    if (below) {
      // Centred across the control and one point below its lower edge, in the control's own space.
      label->setPosition(engine::Vec2(size.width / 2, -1));
    } else {
      // Beside the bar's right end, clear of the knob at full volume.
      label->setAnchorPoint(engine::Vec2(0, 0.5f));
      // For a bar 100 wide and 20 high this is (114, 10): 14 points past the right end, at half
      // height.
      label->setPosition(engine::Vec2(size.width + 14, size.height / 2));
    }
    owner->addChild(label, 2, kCaptionTag);
  };
  caption("st_btnMusic", "Music", true);
  caption("st_btnSfx", "Sound", true);
  caption("st_btnPu", "Power-ups", true);
  caption("st_btnHome", "Home", true);
  caption(kSymbolSwitch, "Symbols", true);
  caption(kSymbolSwitchOff, "Symbols", true);
  caption("st_musicBar", "Music volume", false);
  caption("st_sfxBar", "Sound volume", false);
  for (const char* bar : {"st_musicBar", "st_sfxBar"}) {
    leveldoc::LevelSprite* track = sprite(bar);
    if (!track || !levelLoader()) continue;
    leveldoc::LevelSprite* fill = levelLoader()->createSpriteWithName(kFillFrame, "st", "st.pshs", track);
    if (!fill) continue;
    // The anchor at the left end keeps that end fixed when fillBar changes the horizontal scale,
    // so the lit part grows to the right only.
    fill->setAnchorPoint(engine::Vec2(0, 0.5f));
    fill->setPosition(engine::Vec2(0, track->getContentSize().height / 2));
    fill->setTag(kFillTag);
  }
}

void GameSettingsDialog::fillBar(const char* bar, float value) {
  leveldoc::LevelSprite* track = sprite(bar);
  engine::Node* fill = track ? track->getChildByTag(kFillTag) : nullptr;
  // The clamp keeps the lit part within its full length: 0.4 scales it to 0.4, and 1.2 is drawn as
  // 1.
  if (fill) fill->setScaleX(std::clamp(value, 0.0f, 1.0f));
}

std::string GameSettingsDialog::captionOf(const char* name) const {
  leveldoc::LevelSprite* owner = sprite(name);
  auto* label = owner ? dynamic_cast<engine::LabelBMFont*>(owner->getChildByTag(kCaptionTag)) : nullptr;
  return label ? label->getString() : std::string();
}

float GameSettingsDialog::filledShare(const char* bar) const {
  leveldoc::LevelSprite* track = sprite(bar);
  engine::Node* fill = track ? track->getChildByTag(kFillTag) : nullptr;
  // The width test also avoids a division by zero below.
  if (!fill || track->getContentSize().width <= 0) return -1;
  // The lit part's unscaled width times its scale, over the bar's width: a 200 point picture at
  // scale 0.5 on a 200 point bar gives 0.5.
  return fill->getContentSize().width * fill->getScaleX() / track->getContentSize().width;
}

void GameSettingsDialog::onEnter() {
  ZQDialog::onEnter();
  ZQMusicBox::sharedEngine()->playBackgroundMusic("mainTheme.mp3", true);
}

// Each button starts on the settings button and moves to its own place.
void GameSettingsDialog::expandButtons() {
  // Touches stay off until enableAfterFanOut runs, so no button can be taken while it is still
  // moving.
  ZQguiDisable();
  leveldoc::LevelSprite* settings = sprite("st_btnSettings");
  const engine::Vec2 from = settings ? settings->getPosition() : engine::Vec2();
  float seconds = 0;
  for (const char* name : kFanOutButtons) {
    // The time is added before the null test, so a missing button leaves its turn empty and the
    // others keep their timing.
    seconds += kFanOutStep;
    leveldoc::LevelSprite* button = sprite(name);
    if (button == nullptr) continue;
    // The present position is the target, so this method may run only once per set-up; a second
    // call during the move would take a halfway point as the button's place.
    const engine::Vec2 place = button->getPosition();
    button->setPosition(from);
    button->setVisible(true);
    button->runAction(engine::MoveTo::create(seconds, place));
  }
  // Four buttons take 0.20 s, so the switch arrives at 0.25 s, which equals kFanOutSeconds.
  // Another entry in kFanOutButtons needs a longer kFanOutSeconds too, or touches return before
  // the last move ends.
  seconds += kFanOutStep;
  for (const char* name : {kSymbolSwitch, kSymbolSwitchOff}) {
    leveldoc::LevelSprite* picture = sprite(name);
    if (picture == nullptr) continue;
    const engine::Vec2 place = picture->getPosition();
    // Visibility is not touched here, unlike for the buttons above, because setupDialog has
    // already chosen which of the two pictures shows.
    picture->setPosition(from);
    picture->runAction(engine::MoveTo::create(seconds, place));
  }
  scheduleOnce(schedule_selector(GameSettingsDialog::enableAfterFanOut), kFanOutSeconds);
}

void GameSettingsDialog::enableAfterFanOut(float) {
  // Closing turns the GUI off, and this timer must not turn it on again if it fires afterwards.
  if (!m_closing) ZQguiEnable();
}

void GameSettingsDialog::ZQButtonClickedForUniqueName(std::string uniqueName) {
  if (m_closing) return;
  if (uniqueName == "st_btnHome" || uniqueName == "st_btnSettings") {
    closeWith(uniqueName);
  } else if (uniqueName == "st_btnMusic") {
    toggleControl(kMusicBar);
  } else if (uniqueName == "st_btnSfx") {
    toggleControl(kSfxBar);
  } else if (uniqueName == "st_btnPu") {
    openPowerUpShop();
  }
}

void GameSettingsDialog::openPowerUpShop() {
  // The panel is both parent and target of the shop: it stays underneath while the shop is open
  // and hears of its closing through powerUpShopClosed.
  PowerUpDialog* shop = PowerUpDialog::initWithTarget(
      this, callfuncO_selector(GameSettingsDialog::powerUpShopClosed));
  if (shop == nullptr) return;
  addChild(shop, kDialogZOrder);
  shop->playStyleIn(ZQDialogStyleInFromLeft);
}

// The visit to the shop ends the panel too, so the owner goes back to what it was doing.
void GameSettingsDialog::powerUpShopClosed(engine::Ref*) {
  // The name the shop reports is ignored; the opener gets "st_btnPu" whichever button closed the
  // shop.
  if (!m_closing) closeWith("st_btnPu");
}

void GameSettingsDialog::ZQSlideBarValueChanged(float value, std::string uniqueName) {
  Player* player = Player::sharedPlayer();
  ZQMusicBox* music = ZQMusicBox::sharedEngine();
  // Only the drawing is clamped, inside fillBar. The profile and the music box receive the value
  // as it came.
  fillBar(uniqueName.c_str(), value);
  if (uniqueName == "st_musicBar") {
    player->musicVolume = value;
    music->setBackgroundMusicVolume(value);
  } else if (uniqueName == "st_sfxBar") {
    player->sfxVolume = value;
    // The volume is set before the sample is played, so the sample is heard at the new level.
    music->setEffectsVolume(value);
    music->playEffect("gemClear2-%d.mp3", -1);  // a sample at the new volume
  }
}

void GameSettingsDialog::ZQSwitchButtonValueChanged(bool status, std::string uniqueName) {
  if (uniqueName != kSymbolSwitch) return;
  // The notification carries no value, so the profile must be written before it is posted;
  // observers find the new state there.
  Player::sharedPlayer()->symbolMode = status;
  engine::NotificationCenter::sharedNotificationCenter()->postNotification(
      Player::kSymbolModeChangedNotification);
}

void GameSettingsDialog::toggleControl(int control) {
  const int wasOpen = m_openControl;
  // The open bar is hidden first, whichever button was touched. From closed, music gives 1; sound
  // then hides 1 and gives 2; sound again hides 2 and returns to 0.
  if (wasOpen != kNone) showControl(wasOpen, false);
  if (wasOpen == control) {
    m_openControl = kNone;
    return;
  }
  m_openControl = control;
  showControl(control, true);
}

void GameSettingsDialog::showControl(int control, bool show) {
  const ControlSprites names = spritesOf(control);
  if (leveldoc::LevelSprite* bar = sprite(names.bar)) bar->setVisible(show);
  if (leveldoc::LevelSprite* lightning = sprite(names.lightning)) lightning->setVisible(show);
}

void GameSettingsDialog::closeWith(const std::string& name) {
  // Set before the base is called, so a touch or timer arriving during the closing already finds
  // it.
  m_closing = true;
  closeDialogWithZQButton(ZQRefString::create(name));
}

leveldoc::LevelSprite* GameSettingsDialog::sprite(const char* name) const {
  if (!levelLoader()) return nullptr;
  leveldoc::LevelSprite* found = levelLoader()->spriteWithUniqueName(name);
  if (found == nullptr) {
    engine::log("GameSettingsDialog: no sprite \"%s\" in \"%s\"", name, kLevelName);
  }
  return found;
}
