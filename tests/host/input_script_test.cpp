/*
 * Checks the text format for scripted input: one event per line after its frame number, with
 * optional header lines for seed, design size and scene. The parser gives back either a script or
 * one error that names the source and the line, so most cases compare whole messages. Rules about
 * what may follow what are applied after the events are sorted by frame, not in the order of the
 * text. The writing functions are checked by parsing their output again, so a change to the format
 * has to be made on both sides.
 */
#include "desktop/input_script.h"

#include <SDL.h>
#include <gtest/gtest.h>

using host::parseInputScript;
using host::ScriptEventKind;

TEST(InputScript, EveryEventWithCommentsBlankLinesAndFrameOrder) {
  // Frame 40 is written before frame 30 on purpose: sorting moves "back" ahead of "background",
  // and without that it would be refused as an event in the background. The two events of frame 50
  // must keep their written order, since nothing may follow a quit. The text also mixes in leading
  // blanks, a tab, a CRLF ending and a last line without a newline.
  host::InputScript script = parseInputScript(
      "# a tap on the board, then the app goes away and comes back\n"
      "\n"
      "10 down 160 240\n"
      "  11\tmove 161.5 -2.25   # slid a little\n"
      "12 up 161.5 -2.25\r\n"
      "40 background\n"
      "30 back\n"
      "50 foreground\n"
      "50 quit",
      "s.txt");
  ASSERT_TRUE(script.ok()) << script.error;
  // Nine lines give seven events: the comment and the blank line add none. The check has to stop
  // the test on failure, because the loop below indexes tables of seven entries.
  ASSERT_EQ(script.events.size(), 7u);
  const ScriptEventKind kinds[] = {ScriptEventKind::Down,       ScriptEventKind::Move,
                                   ScriptEventKind::Up,         ScriptEventKind::Back,
                                   ScriptEventKind::Background, ScriptEventKind::Foreground,
                                   ScriptEventKind::Quit};
  const int64_t frames[] = {10, 11, 12, 30, 40, 50, 50};
  const int lines[] = {3, 4, 5, 7, 6, 8, 9};
  for (size_t i = 0; i < script.events.size(); ++i) {
    EXPECT_EQ(script.events[i].kind, kinds[i]) << i;
    EXPECT_EQ(script.events[i].frame, frames[i]) << i;
    EXPECT_EQ(script.events[i].line, lines[i]) << i;
  }
  // Both numbers have an exact binary form (161.5 and 2.25 are sums of powers of two), so no
  // tolerance is needed.
  EXPECT_EQ(script.events[1].x, 161.5f);
  EXPECT_EQ(script.events[1].y, -2.25f);
  EXPECT_TRUE(parseInputScript("", "empty").ok());

  // The third line has frame 8 and sorts between the other two, so index 1 is the right key and
  // index 2 the release of p. The right key is still held at the end, which is no error.
  script = parseInputScript("7 key p down  # the settings\n9 key p up\n8 key right down\n", "k");
  ASSERT_TRUE(script.ok()) << script.error;
  ASSERT_EQ(script.events.size(), 3u);
  EXPECT_EQ(script.events[0].kind, ScriptEventKind::KeyDown);
  EXPECT_EQ(script.events[0].key, engine::letterKey('p'));
  EXPECT_EQ(script.events[1].key, engine::KeyCode::Right);
  EXPECT_EQ(script.events[2].kind, ScriptEventKind::KeyUp);
  EXPECT_EQ(script.events[2].frame, 9);
}

TEST(InputScript, MalformedLinesNameTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  // An empty error marks a script that must parse. Going to the background ends whatever is held:
  // after down, background, foreground, an "up" has nothing to release, while a new "down" is
  // accepted. The same holds for keys and pad buttons. Two different keys may be down together,
  // but a second touch may not start while the first is down.
  const Case cases[] = {
      {"1 back\nx back\n", "s:2: frame \"x\" is not a whole number >= 0"},
      {"-1 back\n", "s:1: frame \"-1\" is not a whole number >= 0"},
      {"\n\n5\n", "s:3: an event must follow the frame number"},
      {"5 tap 1 2\n", "s:1: unknown event \"tap\" (events: down, move, up, back, background, "
                      "foreground, quit, key, pad, axis)"},
      {"5 down 1\n", "s:1: \"down\" needs x and y"},
      {"5 down 1 2 3\n", "s:1: \"down\" needs x and y"},
      {"5 down one 2\n", "s:1: x \"one\" is not a number"},
      {"5 down 1 nan\n", "s:1: y \"nan\" is not a number"},
      {"5 back now\n", "s:1: \"back\" takes nothing after it"},
      {"5 DOWN 1 2\n", "s:1: unknown event \"DOWN\" (events: down, move, up, back, background, "
                       "foreground, quit, key, pad, axis)"},
      // The order of events, after sorting by frame.
      {"5 move 1 2\n", "s:1: \"move\" without a touch down"},
      {"5 down 1 2\n6 up 1 2\n7 up 1 2\n", "s:3: \"up\" without a touch down"},
      {"5 down 1 2\n6 down 1 2\n", "s:2: touch down while the touch of line 1 is down"},
      {"9 up 1 2\n5 down 1 2\n", ""},  // sorted by frame: down comes first
      {"5 foreground\n", "s:1: \"foreground\" while not in the background"},
      {"5 background\n8 background\n", "s:2: already in the background since line 1"},
      {"5 quit\n6 back\n", "s:2: event after the quit of line 1"},
      {"5 background\n6 back\n", "s:2: \"back\" while in the background since line 1"},
      {"4 down 1 2\n5 background\n6 foreground\n7 up 1 2\n", "s:4: \"up\" without a touch down"},
      {"4 down 1 2\n5 background\n6 foreground\n7 down 1 2\n8 up 1 2\n", ""},
      // Keys.
      {"5 key left\n", "s:1: \"key\" needs a key name and down or up"},
      {"5 key left pressed\n", "s:1: \"key\" needs a key name and down or up"},
      {"5 key escape down\n", "s:1: unknown key \"escape\" (keys: left, right, up, down, tab, "
                               "enter, space, a .. z; Escape is \"back\")"},
      {"5 key L down\n", "s:1: unknown key \"L\" (keys: left, right, up, down, tab, enter, "
                          "space, a .. z; Escape is \"back\")"},
      {"5 key space up\n", "s:1: key space up without a key down"},
      {"5 key tab down\n6 key tab down\n", "s:2: key tab down while it is down since line 1"},
      {"5 key tab down\n6 key enter down\n7 key tab up\n8 key enter up\n", ""},
      {"4 background\n5 key l down\n", "s:2: \"key\" while in the background since line 1"},
      {"4 key l down\n5 background\n6 foreground\n7 key l up\n", "s:4: key l up without a key down"},
      // The game controller, by SDL's names.
      {"5 pad a down\n6 pad a up\n7 pad dpleft down\n8 pad dpleft up\n9 pad start down\n", ""},
      {"5 axis leftx -1\n6 axis lefty 0.75\n7 axis righttrigger 1\n8 axis leftx 0\n", ""},
      {"5 pad a\n", "s:1: \"pad\" needs a button name and down or up"},
      {"5 pad a pressed\n", "s:1: \"pad\" needs a button name and down or up"},
      {"5 pad A down\n", "s:1: unknown controller button \"A\" (buttons: a, b, x, y, back, guide, start, "
                          "leftstick, rightstick, leftshoulder, rightshoulder, dpup, dpdown, dpleft, "
                          "dpright, misc1, paddle1, paddle2, paddle3, paddle4, touchpad)"},
      {"5 pad leftx down\n", "s:1: unknown controller button \"leftx\" (buttons: a, b, x, y, back, guide, "
                              "start, leftstick, rightstick, leftshoulder, rightshoulder, dpup, dpdown, "
                              "dpleft, dpright, misc1, paddle1, paddle2, paddle3, paddle4, touchpad)"},
      {"5 pad b up\n", "s:1: pad b up without a pad down"},
      {"5 pad x down\n6 pad x down\n", "s:2: pad x down while it is down since line 1"},
      {"4 pad y down\n5 background\n6 foreground\n7 pad y up\n", "s:4: pad y up without a pad down"},
      {"4 pad y down\n5 background\n6 foreground\n7 pad y down\n", ""},
      {"4 background\n5 pad a down\n", "s:2: \"pad\" while in the background since line 1"},
      {"4 background\n5 axis leftx 1\n", "s:2: \"axis\" while in the background since line 1"},
      {"5 axis leftx\n", "s:1: \"axis\" needs an axis name and a value from -1 to 1"},
      {"5 axis dpup 1\n", "s:1: unknown controller axis \"dpup\" (axes: leftx, lefty, rightx, righty, "
                           "lefttrigger, righttrigger)"},
      {"5 axis leftx 1.5\n", "s:1: axis value \"1.5\" is not a number from -1 to 1"},
      {"5 axis leftx left\n", "s:1: axis value \"left\" is not a number from -1 to 1"},
  };
  for (const Case& c : cases) {
    host::InputScript script = parseInputScript(c.text, "s");
    EXPECT_EQ(script.error, c.error) << c.text;
    // Accepted cases do carry events, hence the condition. A refused script must hold none, not
    // even those read before the bad line, such as "1 back" in the first case.
    if (!script.ok()) {
      EXPECT_TRUE(script.events.empty());
    }
  }
}

// A word the script could not read is quoted with what cannot be seen written out, so that the
// message never names a word that looks right.
TEST(InputScript, InvisibleCharactersInAnErrorAreShownEscaped) {
  using namespace std::string_literals;
  // The texts are std::string with the s suffix where needed, because a const char* would end at
  // the NUL byte in the first case. Some literals are split since a hex escape takes in every hex
  // digit after it: without the split, "\xBF" would swallow the "10" and "\xC3" the "c".
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"5 back\0\n"s, "s:1: unknown event \"back\\x00\" (events: down, move, up, back, background, "
                      "foreground, quit, key, pad, axis)"},
      {"\xEF\xBB\xBF" "10 back\n", "s:1: frame \"\\u{FEFF}10\" is not a whole number >= 0"},
      {"5 down 1\u200B 2\n", "s:1: x \"1\\u{200B}\" is not a number"},
      {"5 down 1 2\u00A0\n", "s:1: y \"2\\u{00A0}\" is not a number"},
      {"5 key l\x7F down\n", "s:1: unknown key \"l\\x7f\" (keys: left, right, up, down, tab, enter, "
                              "space, a .. z; Escape is \"back\")"},
      {"5 b\xC3" "ck\n", "s:1: unknown event \"b\\xc3ck\" (events: down, move, up, back, background, "
                      "foreground, quit, key, pad, axis)"},
      {"5 \xC3\xA9v\\\n", "s:1: unknown event \"\xC3\xA9v\\\\\" (events: down, move, up, back, "
                            "background, foreground, quit, key, pad, axis)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseInputScript(c.text, "s").error, c.error) << c.text;
  }
}

TEST(InputScript, UnreadableFileIsAnError) {
  host::InputScript missing = host::loadInputScript("no-such-script.txt");
  EXPECT_EQ(missing.error,
            "cannot read the input script no-such-script.txt: No such file or directory");
  // On some systems a folder can be opened like a file and fails only when read, so it needs its
  // own message. Only a part is compared, as the path differs between machines.
  EXPECT_EQ(host::loadInputScript(testing::TempDir()).error.find("is a folder") != std::string::npos,
            true);
}

TEST(InputScript, HeaderLinesComeBeforeTheEventsAndOldScriptsHaveNone) {
  host::InputScript recorded = parseInputScript(
      "# recorded\nseed 4294967295\ndesign 320 568\nscene board\n5 back\n", "r");
  ASSERT_TRUE(recorded.ok()) << recorded.error;
  EXPECT_EQ(recorded.seed, 4294967295u);
  // Stops the test here if the design is absent, since the next line dereferences the optional.
  ASSERT_TRUE(recorded.design);
  EXPECT_EQ(recorded.design->height, 568);
  EXPECT_EQ(recorded.scene, "board");
  ASSERT_EQ(recorded.events.size(), 1u);
  EXPECT_EQ(recorded.events[0].line, 5);

  host::InputScript old = parseInputScript("5 back\n", "o");
  ASSERT_TRUE(old.ok());
  EXPECT_FALSE(old.seed);
  EXPECT_FALSE(old.design);
  EXPECT_EQ(old.scene, "");

  struct Case {
    const char* text;
    const char* error;
  };
  // A repeated header is refused even when it says the same thing, as with the two equal "design"
  // lines. The seed has to fit 32 unsigned bits, so 4294967296 is one too many.
  const Case cases[] = {
      {"5 back\nseed 1\n", "s:2: \"seed\" must come before the first event"},
      {"seed 1\nseed 2\n", "s:2: a second \"seed\" line"},
      {"seed -1\n", "s:1: \"seed\" needs one whole number from 0 to 4294967295"},
      {"seed 4294967296\n", "s:1: \"seed\" needs one whole number from 0 to 4294967295"},
      {"seed\n", "s:1: \"seed\" needs one whole number from 0 to 4294967295"},
      {"design 640 960\n", "s:1: \"design\" needs 320 480 or 320 568"},
      {"design 320\n", "s:1: \"design\" needs 320 480 or 320 568"},
      {"design 320 480\ndesign 320 480\n", "s:2: a second \"design\" line"},
      {"scene\n", "s:1: \"scene\" needs one scene name"},
      {"scene a b\n", "s:1: \"scene\" needs one scene name"},
  };
  for (const Case& c : cases) {
    host::InputScript script = parseInputScript(c.text, "s");
    EXPECT_EQ(script.error, c.error) << c.text;
    EXPECT_FALSE(script.seed) << c.text;  // a bad script carries nothing
  }
}

// What the recorder writes reads back as the same events, points to the last bit.
TEST(InputScript, WrittenEventsAndHeaderParseBackExactly) {
  // The events are in rising frame order and form a valid sequence, with each release after its
  // press and the quit last. Otherwise the parser would reorder or refuse them and the comparison
  // by index would fail.
  std::vector<host::ScriptEvent> events(9);
  // Neither 0.1 nor 1/3 is exact in binary, so they come back unchanged only if enough digits are
  // written; a float can need nine.
  events[0] = {7, ScriptEventKind::Down, 0.1f, 1.0f / 3.0f};
  events[1] = {8, ScriptEventKind::Move, -2.5e-7f, 479.99997f};
  events[2] = {9, ScriptEventKind::Up, 319.5f, 12.747234f};
  events[3] = {12, ScriptEventKind::KeyDown, 0, 0, engine::KeyCode::Enter};
  events[4] = {13, ScriptEventKind::KeyUp, 0, 0, engine::KeyCode::Enter};
  // Space stands in for a key that a pad event does not use. It still matters, because the loop
  // below compares the key of every event with the parsed one.
  events[5] = {14, ScriptEventKind::PadDown, 0, 0, engine::KeyCode::Space, 0, SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
  events[6] = {15, ScriptEventKind::PadUp, 0, 0, engine::KeyCode::Space, 0, SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
  // The value is about -0.50002, inside the -1 to 1 that the parser accepts for an axis.
  events[7] = {16, ScriptEventKind::Axis, 0, 0, engine::KeyCode::Space, 0, SDL_CONTROLLER_AXIS_LEFTY, -16384.0f / 32767};
  events[8] = {20, ScriptEventKind::Quit};
  // The empty scene must not come out as a bare "scene" line, which the parser refuses for lack of
  // a name.
  std::string text = host::formatScriptHeader(42, {320, 480}, "");
  // Each formatted event ends with its own newline, so joining them is enough to get one event per
  // line.
  for (const host::ScriptEvent& e : events) text += host::formatScriptEvent(e);
  EXPECT_EQ(host::formatScriptEvent(events[3]), "12 key enter down\n");
  EXPECT_EQ(host::formatScriptEvent(events[5]), "14 pad dpright down\n");
  EXPECT_EQ(host::formatScriptEvent(events[8]), "20 quit\n");
  host::InputScript script = parseInputScript(text, "w");
  ASSERT_TRUE(script.ok()) << script.error << "\n" << text;
  EXPECT_EQ(script.seed, 42u);
  EXPECT_EQ(script.scene, "");
  ASSERT_EQ(script.events.size(), events.size());
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(script.events[i].frame, events[i].frame);
    EXPECT_EQ(script.events[i].kind, events[i].kind);
    // Compared for exact equality, as a tolerance would hide digits lost in writing. The line is
    // left out: it tells where an event stood in the text, which the events built here do not
    // have.
    EXPECT_EQ(script.events[i].x, events[i].x) << i;
    EXPECT_EQ(script.events[i].y, events[i].y) << i;
    EXPECT_EQ(script.events[i].key, events[i].key) << i;
    EXPECT_EQ(script.events[i].pad, events[i].pad) << i;
    EXPECT_EQ(script.events[i].value, events[i].value) << i;
  }
}
