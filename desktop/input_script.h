// The timed input script of headless (and window) runs: one event per line,
//   <frame> <event> [x y]   or   <frame> key <name> down|up   or   <frame> pad <button> down|up
//   or   <frame> axis <name> <value>
// with frame a whole number >= 0 (the first frame of the run is frame 0), event one of down, move,
// up (one touch, at design points x y), back, background, foreground, quit, key (a key of the
// keyboard going down or up: left, right, up, down, tab, enter, space, a .. z), pad (a button of
// the game controller going down or up, by SDL's name: a, b, x, y, back, guide, start, leftstick,
// rightstick, leftshoulder, rightshoulder, dpup, dpdown, dpleft, dpright, misc1, paddle1 .. 4,
// touchpad), axis (a stick or trigger of the controller moved to a value from -1 to 1, by SDL's
// name: leftx, lefty, rightx, righty, lefttrigger, righttrigger), and '#' starting a
// comment that runs to the end of the line. Events are applied before the update of their frame,
// in frame order and, within one frame, in the order of the file. docs/host.md has the details.
//
// A script is checked as a whole before any frame runs: besides the line format, a move or up needs
// a touch down, a down needs the previous touch lifted, background and foreground alternate
// (starting in the foreground), touches, keys the controller and the Back key need the foreground (going to
// the background cancels a touch that is down and forgets the keys and buttons that are), a key or
// button goes down before it comes up and not twice, and nothing may follow a quit.
//
// A script may start with header lines, before its first event: `seed N` (the --seed the run
// was recorded with), `design W H` (its layout, 320 480 or 320 568) and `scene NAME` (its
// --scene). A replay takes them where its own command line gives none; a script without them
// runs as it always did.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/keypad_dispatcher.h"

namespace host {

enum class ScriptEventKind { Down, Move, Up, Back, Background, Foreground, Quit, KeyDown, KeyUp, PadDown, PadUp, Axis };

struct ScriptEvent {
  int64_t frame = 0;
  ScriptEventKind kind = ScriptEventKind::Back;
  float x = 0, y = 0;  // design points, for down, move and up
  engine::KeyCode key = engine::KeyCode::Space;  // for key down and key up
  int line = 0;        // in the script, for messages
  int pad = 0;         // the button (SDL_GameControllerButton) or the axis (SDL_GameControllerAxis)
  float value = 0;     // of the axis, -1 .. 1
};

// The layouts a header may name, in design points.
struct ScriptDesign {
  int width = 0;
  int height = 0;
  bool operator==(const ScriptDesign& o) const { return width == o.width && height == o.height; }
};

struct InputScript {
  std::optional<uint32_t> seed;        // from a `seed` header line
  std::optional<ScriptDesign> design;  // from a `design` header line
  std::string scene;                   // from a `scene` header line; empty: none
  std::vector<ScriptEvent> events;  // sorted by frame, file order within a frame
  std::string error;                // "<source>:<line>: what is wrong"; empty when the script is fine
  bool ok() const { return error.empty(); }
};

// sourceName names the script in messages (usually its file name).
InputScript parseInputScript(std::string_view text, const std::string& sourceName);
// Reads and parses a file; a file that cannot be read is an error naming it.
InputScript loadInputScript(const std::string& path);

const char* scriptEventName(ScriptEventKind kind);

// One event as a script line (with its newline) that parses back to the same event: points in
// the shortest form that reads back as the same float.
std::string formatScriptEvent(const ScriptEvent& event);
// The header lines of a recorded script; no scene line for an empty scene.
std::string formatScriptHeader(uint32_t seed, const ScriptDesign& design, const std::string& scene);

}  // namespace host
