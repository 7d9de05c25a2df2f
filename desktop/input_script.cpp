/*
 * Turns the text of an input script into a checked list of events sorted by frame, and writes
 * events and headers back as text. parseInputScript takes the text line by line: it cuts the
 * comment, splits the rest into words and offers them to parseHeader, then to parseLine, which
 * hands key, pad and axis lines to their own parsers. The collected events are then sorted and
 * walked once by checkSequence, which follows the touch, keys, buttons and background through
 * time. The line parsers and checkSequence return an error text, with "" for success;
 * parseInputScript stops at the first one and puts source and line in front of it.
 */
#include "desktop/input_script.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <SDL.h>

#include "desktop/visible_text.h"

namespace host {
namespace {

struct EventName {
  const char* name;
  ScriptEventKind kind;
  bool takesPoint;
};

// Serves both directions: parseLine looks up a word here, scriptEventName looks up a kind. key,
// pad and axis are absent because parseLine branches off to their parsers before it searches this
// table.
constexpr EventName kEvents[] = {
    {"down", ScriptEventKind::Down, true},          {"move", ScriptEventKind::Move, true},
    {"up", ScriptEventKind::Up, true},              {"back", ScriptEventKind::Back, false},
    {"background", ScriptEventKind::Background, false},
    {"foreground", ScriptEventKind::Foreground, false},
    {"quit", ScriptEventKind::Quit, false},
};
// Shown in the message for an unknown event. It is separate from kEvents, so a new event has to be
// added in both places.
constexpr const char* kEventNames = "down, move, up, back, background, foreground, quit, key, pad, axis";

// The words are views into the caller's text and stay valid just as long as that text does. A
// carriage return counts as a blank, so files with Windows line ends parse alike. A blank line
// gives an empty list.
std::vector<std::string_view> splitWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    // After trailing blanks i is at the end of the line and equals start, so no empty word is
    // stored.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Reads a finite decimal number, whatever the locale.
std::optional<float> coordinate(std::string_view word) {
  float value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be used up: "12x" stops at the x and is refused. from_chars also accepts
  // "inf" and "nan", which the isfinite test turns away.
  if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// "key NAME down|up"; returns an error text or fills event.
std::string parseKey(const std::vector<std::string_view>& words, ScriptEvent& event) {
  // The count includes the frame and the word "key": "12 key a down" is four words, with the name
  // at index 2 and the direction at index 3.
  if (words.size() != 4 || (words[3] != "down" && words[3] != "up")) {
    return "\"key\" needs a key name and down or up";
  }
  std::optional<engine::KeyCode> key = engine::keyFromName(words[2]);
  if (!key) {
    return "unknown key \"" + visibleText(words[2]) +
           "\" (keys: left, right, up, down, tab, enter, space, a .. z; Escape is \"back\")";
  }
  event.kind = words[3] == "down" ? ScriptEventKind::KeyDown : ScriptEventKind::KeyUp;
  event.key = *key;
  return "";
}

// SDL's names of the controller's buttons or axes, for messages.
template <class Name>
std::string namesOf(int count, Name name) {
  // name is called with 0 to count - 1 and must return a real string for each, since the result is
  // appended directly.
  std::string names;
  for (int i = 0; i < count; ++i) names += std::string(i ? ", " : "") + name(i);
  return names;
}

// The button or axis SDL names exactly `word` (SDL itself also takes other spellings); -1 if none.
int padButton(std::string_view word) {
  // SDL wants a zero-terminated string, which a view into the middle of a line is not; hence the
  // copy.
  const std::string name(word);
  const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
  if (button == SDL_CONTROLLER_BUTTON_INVALID) return -1;
  const char* exact = SDL_GameControllerGetStringForButton(button);
  // SDL's lookup ignores letter case, so the number is turned back into SDL's own name and
  // compared: "DPUP" finds a button, but its name is "dpup", so the result is -1. One spelling per
  // button keeps scripts uniform with what formatScriptEvent writes.
  return exact && name == exact ? button : -1;
}

// The same round trip as padButton, for axes. Valid axis numbers start at 0, so -1 cannot be
// mistaken for one.
int padAxis(std::string_view word) {
  const std::string name(word);
  const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
  if (axis == SDL_CONTROLLER_AXIS_INVALID) return -1;
  const char* exact = SDL_GameControllerGetStringForAxis(axis);
  return exact && name == exact ? axis : -1;
}

// "pad BUTTON down|up"; returns an error text or fills event.
std::string parsePad(const std::vector<std::string_view>& words, ScriptEvent& event) {
  if (words.size() != 4 || (words[3] != "down" && words[3] != "up")) {
    return "\"pad\" needs a button name and down or up";
  }
  const int button = padButton(words[2]);
  if (button < 0) {
    return "unknown controller button \"" + visibleText(words[2]) + "\" (buttons: " +
           namesOf(SDL_CONTROLLER_BUTTON_MAX, [](int b) {
             return SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b));
           }) +
           ")";
  }
  event.kind = words[3] == "down" ? ScriptEventKind::PadDown : ScriptEventKind::PadUp;
  event.pad = button;
  return "";
}

// "axis NAME VALUE"; returns an error text or fills event.
std::string parseAxis(const std::vector<std::string_view>& words, ScriptEvent& event) {
  if (words.size() != 4) return "\"axis\" needs an axis name and a value from -1 to 1";
  const int axis = padAxis(words[2]);
  if (axis < 0) {
    return "unknown controller axis \"" + visibleText(words[2]) + "\" (axes: " +
           namesOf(SDL_CONTROLLER_AXIS_MAX, [](int a) {
             return SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(a));
           }) +
           ")";
  }
  std::optional<float> value = coordinate(words[3]);
  // Both ends belong to the range: -1 and 1 pass, 1.01 does not. The test for a missing value must
  // come first, as the comparisons read the value.
  if (!value || *value < -1 || *value > 1) {
    return "axis value \"" + visibleText(words[3]) + "\" is not a number from -1 to 1";
  }
  event.kind = ScriptEventKind::Axis;
  event.pad = axis;
  event.value = *value;
  return "";
}

// Parses one line without its comment; returns an error text or fills event.
std::string parseLine(const std::vector<std::string_view>& words, ScriptEvent& event) {
  // Needs at least one word; parseInputScript skips empty lines before it calls this.
  int64_t frame = -1;
  std::string_view frameWord = words[0];
  auto [end, ec] = std::from_chars(frameWord.data(), frameWord.data() + frameWord.size(), frame);
  // "-5" parses as a number and is refused by the last test, "1.5" stops at the point, and a
  // number too large for 64 bits comes back with an error code.
  if (ec != std::errc() || end != frameWord.data() + frameWord.size() || frame < 0) {
    return "frame \"" + visibleText(frameWord) + "\" is not a whole number >= 0";
  }
  event.frame = frame;
  if (words.size() < 2) return "an event must follow the frame number";
  if (words[1] == "key") return parseKey(words, event);
  if (words[1] == "pad") return parsePad(words, event);
  if (words[1] == "axis") return parseAxis(words, event);
  const EventName* name = nullptr;
  for (const EventName& candidate : kEvents) {
    if (words[1] == candidate.name) name = &candidate;
  }
  if (name == nullptr) {
    return "unknown event \"" + visibleText(words[1]) + "\" (events: " + kEventNames + ")";
  }
  event.kind = name->kind;
  // Events without a point must end after their name, so "7 back 1" is an error rather than a line
  // with an ignored rest.
  if (!name->takesPoint) {
    if (words.size() > 2) return std::string("\"") + name->name + "\" takes nothing after it";
    return "";
  }
  if (words.size() != 4) return std::string("\"") + name->name + "\" needs x and y";
  auto x = coordinate(words[2]);
  auto y = coordinate(words[3]);
  if (!x) return "x \"" + visibleText(words[2]) + "\" is not a number";
  if (!y) return "y \"" + visibleText(words[3]) + "\" is not a number";
  event.x = *x;
  event.y = *y;
  return "";
}

// A header line (`seed N`, `design W H`, `scene NAME`) into the script; returns an error text, or "" when the
// line was a header line. Sets *isHeader when the line's first word names a header.
std::string parseHeader(const std::vector<std::string_view>& words, InputScript& script,
                        bool* isHeader) {
  *isHeader = words[0] == "seed" || words[0] == "design" || words[0] == "scene";
  // An empty result here does not mean the line was understood: with *isHeader false the caller
  // passes the same words to parseLine.
  if (!*isHeader) return "";
  const std::string name(words[0]);
  // Headers may come in any order among themselves, but the first stored event closes the header
  // part.
  if (!script.events.empty()) return "\"" + name + "\" must come before the first event";
  if (name == "seed") {
    // Tests whether the optional is set, not its value, so "seed 0" followed by another seed line
    // is still a duplicate.
    if (script.seed) return "a second \"seed\" line";
    const char* const kNeedsNumber = "\"seed\" needs one whole number from 0 to 4294967295";
    if (words.size() != 2) return kNeedsNumber;
    uint32_t seed = 0;
    auto [end, ec] = std::from_chars(words[1].data(), words[1].data() + words[1].size(), seed);
    // Reading into an unsigned 32-bit number makes from_chars itself refuse a minus sign and
    // anything above 4294967295.
    if (ec != std::errc() || end != words[1].data() + words[1].size()) return kNeedsNumber;
    script.seed = seed;
    return "";
  }
  if (name == "scene") {
    // An empty string can stand for "no scene yet" because splitWords yields no empty words.
    if (!script.scene.empty()) return "a second \"scene\" line";
    if (words.size() != 2) return "\"scene\" needs one scene name";
    script.scene = std::string(words[1]);
    return "";
  }
  if (script.design) return "a second \"design\" line";
  // The sizes are compared as text, so "0320" is refused although it is the same number. Past this
  // test the width is 320 and the height one of two values, which is what the line building
  // ScriptDesign relies on.
  const bool known = words.size() == 3 && words[1] == "320" && (words[2] == "480" || words[2] == "568");
  if (!known) return "\"design\" needs 320 480 or 320 568";
  script.design = ScriptDesign{320, words[2] == "480" ? 480 : 568};
  return "";
}

// Checks the order of the sorted events; returns an error text naming the line, or "".
std::string checkSequence(const std::vector<ScriptEvent>& events, int& badLine) {
  // Script lines are counted from 1, which leaves 0 free to mean "none" in these three variables.
  int touchLine = 0;       // line of the touch still down, 0 when none
  int backgroundLine = 0;  // line of the background still in force, 0 when in the foreground
  int quitLine = 0;
  std::map<engine::KeyCode, int> keysDown;  // key -> line of its down
  std::map<int, int> buttonsDown;           // controller button -> line of its down
  for (const ScriptEvent& e : events) {
    // Set before the tests, so at an early return it holds the line of the offending event. After
    // success it has no meaning.
    badLine = e.line;
    if (quitLine != 0) return "event after the quit of line " + std::to_string(quitLine);
    // Background and foreground have their own tests below, and quit is left out because a run may
    // end while in the background.
    bool needsForeground = e.kind == ScriptEventKind::Down || e.kind == ScriptEventKind::Move ||
                           e.kind == ScriptEventKind::Up || e.kind == ScriptEventKind::Back ||
                           e.kind == ScriptEventKind::KeyDown || e.kind == ScriptEventKind::KeyUp ||
                           e.kind == ScriptEventKind::PadDown || e.kind == ScriptEventKind::PadUp ||
                           e.kind == ScriptEventKind::Axis;
    if (needsForeground && backgroundLine != 0) {
      return std::string("\"") + scriptEventName(e.kind) + "\" while in the background since line " +
             std::to_string(backgroundLine);
    }
    switch (e.kind) {
      case ScriptEventKind::Down:
        if (touchLine != 0) {
          return "touch down while the touch of line " + std::to_string(touchLine) + " is down";
        }
        touchLine = e.line;
        break;
      case ScriptEventKind::Move:
      case ScriptEventKind::Up:
        if (touchLine == 0) return std::string("\"") + scriptEventName(e.kind) + "\" without a touch down";
        // A move leaves the touch down, so a number of moves may follow one down.
        if (e.kind == ScriptEventKind::Up) touchLine = 0;
        break;
      case ScriptEventKind::Background:
        if (backgroundLine != 0) {
          return "already in the background since line " + std::to_string(backgroundLine);
        }
        backgroundLine = e.line;
        // After "1 down 5 5", "2 background" and "3 foreground", an "4 up 5 5" is therefore an
        // error: the touch ended with the background and a new down is needed.
        touchLine = 0;  // going to the background cancels the touch
        keysDown.clear();  // and forgets the keys
        buttonsDown.clear();  // and the controller's buttons
        break;
      case ScriptEventKind::Foreground:
        if (backgroundLine == 0) return "\"foreground\" while not in the background";
        backgroundLine = 0;
        break;
      case ScriptEventKind::Quit:
        quitLine = e.line;
        break;
      case ScriptEventKind::KeyDown:
        if (keysDown.count(e.key) != 0) {
          return std::string("key ") + engine::keyName(e.key) + " down while it is down since line " +
                 std::to_string(keysDown[e.key]);
        }
        keysDown[e.key] = e.line;
        break;
      case ScriptEventKind::KeyUp:
        // erase returns how many entries it removed, so one call both tests for the key and lets
        // it go.
        if (keysDown.erase(e.key) == 0) {
          return std::string("key ") + engine::keyName(e.key) + " up without a key down";
        }
        break;
      case ScriptEventKind::PadDown:
        if (buttonsDown.count(e.pad) != 0) {
          return std::string("pad ") + SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.pad)) +
                 " down while it is down since line " + std::to_string(buttonsDown[e.pad]);
        }
        buttonsDown[e.pad] = e.line;
        break;
      case ScriptEventKind::PadUp:
        if (buttonsDown.erase(e.pad) == 0) {
          return std::string("pad ") + SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.pad)) +
                 " up without a pad down";
        }
        break;
      case ScriptEventKind::Back:
      // Neither leaves a state behind; the foreground test above is their whole check. An axis may
      // repeat a value or change at will.
      case ScriptEventKind::Axis:
        break;
    }
  }
  return "";
}

}  // namespace

// Gives the word that stands in a script line, so the down and up kinds of keys and buttons share
// one name. The table and the three tests cover the whole enum; "?" is left for a value outside
// it.
const char* scriptEventName(ScriptEventKind kind) {
  if (kind == ScriptEventKind::KeyDown || kind == ScriptEventKind::KeyUp) return "key";
  if (kind == ScriptEventKind::PadDown || kind == ScriptEventKind::PadUp) return "pad";
  if (kind == ScriptEventKind::Axis) return "axis";
  for (const EventName& e : kEvents) {
    if (e.kind == kind) return e.name;
  }
  return "?";
}

namespace {

// Without a given precision to_chars writes the fewest digits that read back as the same float:
// 0.1f becomes "0.1". It adds no terminating zero, so the string is built from the range up to
// end.
std::string shortestFloat(float value) {
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::string("0");
}

}  // namespace

// Starts with frame and event name, then at most one of the blocks below adds what that kind
// carries: a background gives "7 background", an axis "12 axis leftx 0.5". The event's line number
// is not written.
std::string formatScriptEvent(const ScriptEvent& event) {
  std::string line = std::to_string(event.frame) + " " + scriptEventName(event.kind);
  if (event.kind == ScriptEventKind::KeyDown || event.kind == ScriptEventKind::KeyUp) {
    line += std::string(" ") + engine::keyName(event.key) +
            (event.kind == ScriptEventKind::KeyDown ? " down" : " up");
  }
  if (event.kind == ScriptEventKind::PadDown || event.kind == ScriptEventKind::PadUp) {
    // pad must be a button number SDL has a name for, as parsePad ensures; the axis block below
    // asks the same of axis numbers.
    line += std::string(" ") + SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(event.pad)) +
            (event.kind == ScriptEventKind::PadDown ? " down" : " up");
  }
  if (event.kind == ScriptEventKind::Axis) {
    line += std::string(" ") + SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(event.pad)) +
            " " + shortestFloat(event.value);
  }
  if (event.kind == ScriptEventKind::Down || event.kind == ScriptEventKind::Move ||
      event.kind == ScriptEventKind::Up) {
    line += " " + shortestFloat(event.x) + " " + shortestFloat(event.y);
  }
  return line + "\n";
}

// This text has to precede the events, since parseHeader refuses a header after one. It reads back
// only with a design of 320 480 or 320 568 and a scene name that is a single word without '#'.
std::string formatScriptHeader(uint32_t seed, const ScriptDesign& design, const std::string& scene) {
  std::string text = "seed " + std::to_string(seed) + "\n" + "design " +
                     std::to_string(design.width) + " " + std::to_string(design.height) + "\n";
  if (!scene.empty()) text += "scene " + scene + "\n";
  return text;
}

InputScript parseInputScript(std::string_view text, const std::string& sourceName) {
  InputScript script;
  int lineNumber = 0;
  size_t start = 0;
  // The <= lets an empty text or the end after a final newline count as one more blank line. The
  // last line sets start to size + 1, which ends the loop.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Start and line number move on before blank lines are skipped; otherwise the loop would stand
    // still and messages would name wrong lines.
    start = end + 1;
    ++lineNumber;
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> words = splitWords(line);
    if (words.empty()) continue;
    bool isHeader = false;
    std::string error = parseHeader(words, script, &isHeader);
    ScriptEvent event;
    event.line = lineNumber;
    if (!isHeader) error = parseLine(words, event);
    if (!error.empty()) {
      // Drops the headers and events gathered so far, so a script with a bad line carries nothing
      // but its error.
      script = InputScript();
      script.error = sourceName + ":" + std::to_string(lineNumber) + ": " + error;
      return script;
    }
    if (!isHeader) script.events.push_back(event);
  }
  // Lines may stand in any frame order, but checkSequence needs them in time order. The sort must
  // be stable: "5 down 1 1" followed by "5 up 1 1" share a frame and would fail if swapped.
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  int badLine = 0;
  if (std::string error = checkSequence(script.events, badLine); !error.empty()) {
    // Header values stay set here, so callers should go by ok() and not by whether fields are
    // filled.
    script.events.clear();
    script.error = sourceName + ":" + std::to_string(badLine) + ": " + error;
  }
  return script;
}

InputScript loadInputScript(const std::string& path) {
  InputScript script;
  std::error_code ec;
  // Some systems open a folder like a file and fail later on reading, so it gets its own message
  // first. With ec passed, a missing path gives false instead of an exception and is reported by
  // the open below.
  if (std::filesystem::is_directory(path, ec)) {
    script.error = "cannot read the input script " + path + ": it is a folder";
    return script;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    script.error = "cannot read the input script " + path + ": " + std::strerror(errno);
    return script;
  }
  std::stringstream text;
  // Inserting an empty file sets the fail state of text, not of in, so an empty file goes on as a
  // script without events.
  text << in.rdbuf();
  if (in.bad()) {
    script.error = "cannot read the input script " + path;
    return script;
  }
  // The temporary string lives until the call returns, and the result holds its own copies, so no
  // view outlives the text.
  return parseInputScript(text.str(), path);
}

}  // namespace host
