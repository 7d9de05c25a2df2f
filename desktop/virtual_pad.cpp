/*
 * Registers a virtual joystick with SDL, opens it, and sets its buttons and axes through the open
 * handle. attach() is the only way to get an instance, and the holder of the returned pointer owns
 * the device, since destroying the pad closes the handle and then detaches.
 */
#include "desktop/virtual_pad.h"

#include "engine/log.h"

namespace host {

std::unique_ptr<VirtualPad> VirtualPad::attach() {
  SDL_VirtualJoystickDesc desc;
  // Members not set below, the optional callbacks among them, stay zero, which SDL reads as not
  // provided.
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  // With every bit set, SDL maps joystick button i to controller button i, and so the axes.
  desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
  // With SDL's six controller axes this is (1 << 6) - 1 = 0x3F, one bit per axis.
  desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
  desc.name = kName;
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) {
    engine::log("lumigrid: no virtual game controller: %s", SDL_GetError());
    return nullptr;
  }
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  if (joystick == nullptr) {
    engine::log("lumigrid: the virtual game controller cannot be opened: %s", SDL_GetError());
    // No VirtualPad exists yet whose destructor would detach the device.
    SDL_JoystickDetachVirtual(index);
    return nullptr;
  }
  return std::unique_ptr<VirtualPad>(new VirtualPad(index, joystick));
}

VirtualPad::~VirtualPad() {
  // Detaching finds the device by index: the one of this joystick now (others may have gone).
  const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
  // The id had to be read before this, because joystick_ is no longer valid once closed.
  SDL_JoystickClose(joystick_);
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == id) {
      SDL_JoystickDetachVirtual(i);
      return;
    }
  }
  SDL_JoystickDetachVirtual(deviceIndex_);
}

void VirtualPad::setButton(int button, bool down) {
  SDL_JoystickSetVirtualButton(joystick_, button, down ? SDL_PRESSED : SDL_RELEASED);
}

void VirtualPad::setAxis(int axis, int value) {
  // Expects a value within -32768..32767, the range of an SDL axis.
  SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(value));
}

void VirtualPad::releaseAll() {
  for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) setButton(button, false);
  for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis) setAxis(axis, 0);
}

}  // namespace host
