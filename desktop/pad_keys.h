// Game controllers as the keys the game plays by: SDL's game-controller events (devices with a
// mapping in SDL's own database) become key events of the keypad dispatcher, so the board's ring,
// the focus of menus and dialogs and the Back key work by controller exactly as by keyboard.
//
//   controller                         key
//   ---------------------------------  -----------------------------------------------------
//   D-pad, left stick (past kDeadZone)  the arrows; held, repeated after kRepeatDelayFrames every
//                                       kRepeatEveryFrames
//   A                                   Space (the board: preview while held, tap on release;
//                                       menus and dialogs: press the focused button)
//   X                                   L (the laser gun)
//   Y, Start                            P (the settings)
//   B                                   the Back key
//   pulled out                          P pressed and let go (the game pauses with its settings,
//                                       as a console's game does)
//
// Every open controller counts: what any of them holds is held (two players' controllers both
// work; a button goes up when the last one holding it lets go). A controller plugged in is taken
// at once; one pulled out lets go of what it held and asks for a pause (Sink::padPulled). A
// joystick SDL has no mapping for is logged once by name and GUID and ignored.
//
// Both hosts use it: the desktop's (real controllers in a window, the virtual controller of
// input scripts and the bot) and the browser's (the Gamepad interface through SDL's joystick
// support). The host feeds it SDL's joystick and controller events (handle) and calls tick()
// once a frame, before the update; held directions repeat by frames, so a run repeats exactly.
#pragma once

#include <SDL.h>

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/keypad_dispatcher.h"

namespace host {

class PadKeys {
 public:
  // A stick counts as pushed past half way, so a resting or drifting stick moves nothing.
  static constexpr int kDeadZone = 16384;
  static constexpr int kRepeatDelayFrames = 20;
  static constexpr int kRepeatEveryFrames = 6;
  // What a controller pulled out presses: the settings.
  static constexpr engine::KeyCode kPauseKey = engine::KeyCode('P');

  // A change of the controllers' combined state that reached the game, for recording: a button
  // (SDL_GameControllerButton) going down or up, or an axis (SDL_GameControllerAxis) entering a
  // new zone (pushed one way, the other, or back at rest) with the value that took it there.
  struct Change {
    bool isAxis = false;
    int index = 0;
    bool down = false;  // buttons
    int value = 0;      // axes, SDL's -32768 .. 32767
  };

  class Sink {
   public:
    virtual ~Sink() = default;
    virtual void padKey(engine::KeyCode key, bool down) = 0;
    virtual void padBack() = 0;
    // A controller that was open went away; the pause key has been pressed and let go.
    virtual void padPulled() {}
    virtual void padChanged(const Change& change) { (void)change; }
    // False while the game takes no input (in the background): presses are then dropped, and
    // what was held is forgotten, as the keypad dispatcher forgets its keys.
    virtual bool accepting() const = 0;
  };

  // `realDevices` false takes only SDL's virtual controllers (headless runs must not hear a
  // controller that happens to be plugged in).
  PadKeys(Sink& sink, bool realDevices) : sink_(sink), realDevices_(realDevices) {}
  ~PadKeys();
  PadKeys(const PadKeys&) = delete;
  PadKeys& operator=(const PadKeys&) = delete;

  // One SDL event; all but joystick and controller events are ignored.
  void handle(const SDL_Event& event);
  // Once a frame: repeats held directions.
  void tick();
  // SDL_PumpEvents, every joystick and controller event waiting, then tick(). Other events stay
  // queued for whoever reads them.
  void pump();
  int openCount() const { return static_cast<int>(pads_.size()); }

  // The key a controller button means, if any.
  static std::optional<engine::KeyCode> keyOfButton(int button);

 private:
  enum Direction { Left, Right, Up, Down, kDirections };
  struct Pad {
    SDL_GameController* controller = nullptr;
    std::set<int> buttons;  // held
    std::array<int, SDL_CONTROLLER_AXIS_MAX> axes{};
  };
  void open(int deviceIndex);
  void close(SDL_JoystickID id);
  void noteUnmapped(int deviceIndex);
  void update();
  void changeButton(int button, bool down);
  void changeAxis(int axis, int value);
  void updateDirections();
  void forget();
  static int zoneOf(int value);

  Sink& sink_;
  const bool realDevices_;
  std::map<SDL_JoystickID, Pad> pads_;
  std::set<std::string> unmappedLogged_;  // GUIDs
  // The controllers' combined state as last seen: buttons held, each axis's zone (-1, 0, 1).
  std::set<int> physical_;
  std::array<int, SDL_CONTROLLER_AXIS_MAX> physicalZones_{};
  // What the game has been told: buttons held, and each axis's zone (-1, 0, 1).
  std::set<int> held_;
  std::array<int, SDL_CONTROLLER_AXIS_MAX> zones_{};
  std::array<int, kDirections> heldFrames_{};  // 0: not held
};

}  // namespace host
