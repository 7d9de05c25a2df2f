// Keys other than Back: asked from the delegate registered last, taken by the first that wants
// them, released only to their taker; a taker removed before the release hears nothing more.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/keypad_dispatcher.h"

namespace {

using engine::KeyCode;

struct KeyLog : engine::KeypadDelegate {
  KeyLog(std::string n, std::vector<std::string>* l, bool takes) : name(std::move(n)), log(l), takes(takes) {}
  bool keyPressed(KeyCode key) override {
    log->push_back(name + " pressed " + engine::keyName(key));
    return takes;
  }
  void keyReleased(KeyCode key) override { log->push_back(name + " released " + engine::keyName(key)); }
  std::string name;
  std::vector<std::string>* log;
  bool takes;
};

TEST(KeypadKeys, TheLastRegisteredIsAskedFirstAndOnlyTheTakerHearsTheRelease) {
  std::vector<std::string> log;
  engine::KeypadDispatcher keys;
  KeyLog screen("screen", &log, true), overlay("overlay", &log, false);
  keys.addDelegate(&screen);
  keys.addDelegate(&overlay);
  keys.dispatchKeyPressed(KeyCode::Left);
  keys.dispatchKeyReleased(KeyCode::Left);
  keys.dispatchKeyReleased(KeyCode::Left);  // no longer down: nobody hears it
  EXPECT_EQ(log, (std::vector<std::string>{"overlay pressed left", "screen pressed left",
                                           "screen released left"}));
  log.clear();

  {
    KeyLog dialog("dialog", &log, true);
    keys.addDelegate(&dialog);
    keys.dispatchKeyPressed(*engine::letterKey('L'));
  }  // the dialog goes before the key comes up
  keys.dispatchKeyReleased(*engine::letterKey('l'));
  EXPECT_EQ(log, (std::vector<std::string>{"dialog pressed l"}));
  log.clear();

  keys.dispatchKeyPressed(KeyCode::Space);
  keys.cancelAllKeys();  // the application left the screen
  keys.dispatchKeyReleased(KeyCode::Space);
  EXPECT_EQ(log, (std::vector<std::string>{"overlay pressed space", "screen pressed space"}));
}

TEST(KeypadKeys, NamesReadBackAsTheirKeys) {
  for (const char* name : {"left", "right", "up", "down", "tab", "enter", "space", "a", "l", "p", "z"}) {
    ASSERT_TRUE(engine::keyFromName(name).has_value()) << name;
    EXPECT_STREQ(engine::keyName(*engine::keyFromName(name)), name);
  }
  for (const char* name : {"", "L", "escape", "f1", "ab", "1"}) EXPECT_FALSE(engine::keyFromName(name)) << name;
  EXPECT_EQ(engine::letterKey('q'), engine::letterKey('Q'));
  EXPECT_FALSE(engine::letterKey('1'));
}

}  // namespace
