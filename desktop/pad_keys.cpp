/*
 * Merges the state of the open game controllers and tells a sink about the changes as key presses,
 * Back presses and change records. handle stores an SDL event in the record of its controller;
 * update then combines the records, compares them with the previous combination and sends the
 * differences through changeButton, changeAxis and updateDirections. Two memories are kept apart:
 * physical_ and physicalZones_ follow the devices, while held_, zones_ and heldFrames_ follow what
 * the sink was told and are wiped when it takes no input. tick, run once a frame, drives the
 * repeat of held directions.
 */
#include "desktop/pad_keys.h"

#include <algorithm>
#include <cstdlib>

#include "engine/log.h"

namespace host {
namespace {

// The arrow of each direction, in the order of PadKeys::Direction.
constexpr engine::KeyCode kArrows[] = {engine::KeyCode::Left, engine::KeyCode::Right, engine::KeyCode::Up,
                                       engine::KeyCode::Down};

}  // namespace

// pads_ owns its controllers: each entry stands for one successful open and is closed once, here
// or in close().
PadKeys::~PadKeys() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
}

// B is missing because it goes to padBack, and the D-pad because updateDirections joins it with
// the stick.
std::optional<engine::KeyCode> PadKeys::keyOfButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return engine::KeyCode::Space;
    case SDL_CONTROLLER_BUTTON_X: return engine::letterKey('l');
    case SDL_CONTROLLER_BUTTON_Y:
    case SDL_CONTROLLER_BUTTON_START: return kPauseKey;
    default: return std::nullopt;
  }
}

void PadKeys::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_JOYDEVICEADDED:
      // SDL sends this event for mapped controllers too; those also raise the controller event
      // below, so just the unmapped ones are noted here.
      if (!SDL_IsGameController(event.jdevice.which)) noteUnmapped(event.jdevice.which);
      break;
    // For an added device which is an index into SDL's device list; in the other controller events
    // it is the instance id that pads_ is keyed by.
    case SDL_CONTROLLERDEVICEADDED: open(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: close(event.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto it = pads_.find(event.cbutton.which);
      // Events of a controller that was not opened, such as a real one when realDevices_ is false,
      // end here.
      if (it == pads_.end()) break;
      if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        it->second.buttons.insert(event.cbutton.button);
      } else {
        it->second.buttons.erase(event.cbutton.button);
      }
      update();
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      auto it = pads_.find(event.caxis.which);
      if (it == pads_.end() || event.caxis.axis >= SDL_CONTROLLER_AXIS_MAX) break;
      it->second.axes[event.caxis.axis] = event.caxis.value;
      update();
      break;
    }
    default: break;
  }
}

void PadKeys::pump() {
  // SDL_PeepEvents does not gather new input by itself, so this must come first. The type range
  // below covers joystick and controller events and leaves the rest queued.
  SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_JOYAXISMOTION, SDL_FINGERDOWN - 1) > 0) handle(event);
  // Runs after the events, so a direction pressed just now gets its first tick in the same frame.
  tick();
}

void PadKeys::open(int deviceIndex) {
  if (!realDevices_ && !SDL_JoystickIsVirtual(deviceIndex)) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller == nullptr) {
    engine::log("lumigrid: the game controller %d cannot be opened: %s", deviceIndex, SDL_GetError());
    return;
  }
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (pads_.count(id) != 0) {  // SDL counts opens: this one is already ours
    SDL_GameControllerClose(controller);
    return;
  }
  pads_[id].controller = controller;
  const char* name = SDL_GameControllerName(controller);
  engine::log("lumigrid: game controller \"%s\" connected", name ? name : "?");
}

void PadKeys::close(SDL_JoystickID id) {
  auto it = pads_.find(id);
  if (it == pads_.end()) return;
  // The name is read before the controller is closed, as it belongs to SDL's controller object.
  const char* name = SDL_GameControllerName(it->second.controller);
  engine::log("lumigrid: game controller \"%s\" disconnected", name ? name : "?");
  SDL_GameControllerClose(it->second.controller);
  pads_.erase(it);
  update();  // what it held is let go
  if (!sink_.accepting()) return;
  // With A held at the time, the sink gets Space up from update, then P down and up, then
  // padPulled.
  sink_.padKey(kPauseKey, true);
  sink_.padKey(kPauseKey, false);
  sink_.padPulled();
}

void PadKeys::noteUnmapped(int deviceIndex) {
  // 32 hex digits and the terminating zero.
  char guid[33] = {};
  SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(deviceIndex), guid, sizeof guid);
  // insert reports false in second for a GUID already in the set, so plugging the same kind in
  // again logs nothing.
  if (!unmappedLogged_.insert(guid).second) return;
  const char* name = SDL_JoystickNameForIndex(deviceIndex);
  engine::log("lumigrid: the controller \"%s\" (GUID %s) has no mapping in SDL's controller "
              "database; it is ignored (SDL_GAMECONTROLLERCONFIG can give it one)",
              name ? name : "?", guid);
}

// The limit itself counts as pushed: 16384 gives 1, 16383 gives 0.
int PadKeys::zoneOf(int value) {
  if (value >= kDeadZone) return 1;
  if (value <= -kDeadZone) return -1;
  return 0;
}

// Compares the controllers' combined state with what the game was told and passes on the
// differences. While the game takes no input, what it was told is forgotten; a button held from
// before then counts only once it is let go and pressed again.
void PadKeys::update() {
  std::set<int> buttons;
  std::array<int, SDL_CONTROLLER_AXIS_MAX> axes{};
  for (const auto& [id, pad] : pads_) {
    buttons.insert(pad.buttons.begin(), pad.buttons.end());
    for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis) {
      // The strongest push wins: with one stick at -20000 and another at 12000 the axis is -20000,
      // zone -1.
      if (std::abs(pad.axes[axis]) > std::abs(axes[axis])) axes[axis] = pad.axes[axis];
    }
  }
  const std::set<int> before = physical_;
  const std::array<int, SDL_CONTROLLER_AXIS_MAX> zonesBefore = physicalZones_;
  // Stored even when the sink takes no input. A button pressed in that time is then part of before
  // at the next update and does not look like a new press.
  physical_ = buttons;
  for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis) physicalZones_[axis] = zoneOf(axes[axis]);
  if (!sink_.accepting()) {
    forget();
    return;
  }
  // Releases go out ahead of presses, so a change from one button to another in one update does
  // not overlap.
  for (int button : before) {
    if (buttons.count(button) == 0) changeButton(button, false);
  }
  for (int button : buttons) {
    if (before.count(button) == 0) changeButton(button, true);
  }
  for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis) {
    if (physicalZones_[axis] != zonesBefore[axis]) changeAxis(axis, axes[axis]);
  }
  // Must come last: it reads held_ and zones_, which the calls above bring up to date.
  updateDirections();
}

// Sends no releases; the sink is expected to drop its keys itself. physical_ stays, which is how
// buttons still held are recognised later.
void PadKeys::forget() {
  held_.clear();
  zones_.fill(0);
  heldFrames_.fill(0);
}

void PadKeys::changeButton(int button, bool down) {
  // Passes on real changes alone. A button held since before a forget is no longer in held_, so
  // its release erases nothing and the sink hears no key up without a key down.
  if (down ? !held_.insert(button).second : held_.erase(button) == 0) return;
  sink_.padChanged({false, button, down, 0});
  if (button == SDL_CONTROLLER_BUTTON_B) {
    if (down) sink_.padBack();
  } else if (std::optional<engine::KeyCode> key = keyOfButton(button)) {
    sink_.padKey(*key, down);
  }
}

void PadKeys::changeAxis(int axis, int value) {
  // Moving from 17000 to 30000 stays in zone 1 and reports nothing; falling to 10000 reports zone
  // 0 with that value.
  if (zones_[axis] == zoneOf(value)) return;
  zones_[axis] = zoneOf(value);
  sink_.padChanged({true, axis, false, value});
}

void PadKeys::updateDirections() {
  // D-pad and left stick feed the same four directions, so letting go of one while the other still
  // points that way keeps the arrow down. SDL's vertical axis is negative upwards.
  const bool wanted[kDirections] = {
      held_.count(SDL_CONTROLLER_BUTTON_DPAD_LEFT) != 0 || zones_[SDL_CONTROLLER_AXIS_LEFTX] < 0,
      held_.count(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) != 0 || zones_[SDL_CONTROLLER_AXIS_LEFTX] > 0,
      held_.count(SDL_CONTROLLER_BUTTON_DPAD_UP) != 0 || zones_[SDL_CONTROLLER_AXIS_LEFTY] < 0,
      held_.count(SDL_CONTROLLER_BUTTON_DPAD_DOWN) != 0 || zones_[SDL_CONTROLLER_AXIS_LEFTY] > 0,
  };
  for (int d = 0; d < kDirections; ++d) {
    if (wanted[d] && heldFrames_[d] == 0) {
      // The counter doubles as the held flag, so it starts at 1 and not 0.
      heldFrames_[d] = 1;
      sink_.padKey(kArrows[d], true);
    } else if (!wanted[d] && heldFrames_[d] > 0) {
      heldFrames_[d] = 0;
      sink_.padKey(kArrows[d], false);
    }
  }
}

void PadKeys::tick() {
  if (!sink_.accepting()) {
    forget();
    return;
  }
  for (int d = 0; d < kDirections; ++d) {
    if (heldFrames_[d] == 0) continue;
    // The press sets 1, so the first tick gives 0 and leaves 2. Repeats come at 20, 26, 32 and so
    // on.
    const int sincePress = heldFrames_[d]++ - 1;  // 0 on the frame of the press
    if (sincePress >= kRepeatDelayFrames && (sincePress - kRepeatDelayFrames) % kRepeatEveryFrames == 0) {
      sink_.padKey(kArrows[d], false);  // a held direction presses again, as a held key repeats
      sink_.padKey(kArrows[d], true);
    }
  }
}

}  // namespace host
