// An SDL virtual game controller (SDL_JoystickAttachVirtualEx): what input scripts and the bot
// play through, so their buttons and sticks take the same path through SDL (its joystick
// update, its controller mapping, its events) as a real controller's. Every button and axis of
// SDL's game controller is there, button i being SDL_GameControllerButton i.
#pragma once

#include <SDL.h>

#include <memory>

namespace host {

class VirtualPad {
 public:
  static constexpr const char* kName = "Lumigrid virtual controller";

  // Attaches one (SDL's game-controller subsystem must be up); null, logged, when SDL cannot.
  static std::unique_ptr<VirtualPad> attach();
  ~VirtualPad();  // detaches it: SDL reports the controller removed
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  // Take effect at SDL's next joystick update (SDL_PumpEvents).
  void setButton(int button, bool down);
  void setAxis(int axis, int value);
  // Every button up, every axis at rest.
  void releaseAll();

 private:
  VirtualPad(int deviceIndex, SDL_Joystick* joystick) : deviceIndex_(deviceIndex), joystick_(joystick) {}
  int deviceIndex_;
  SDL_Joystick* joystick_;
};

}  // namespace host
