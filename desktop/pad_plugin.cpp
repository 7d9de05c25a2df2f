#include "desktop/pad_plugin.h"

#include <algorithm>
#include <cmath>

#include "desktop/autoplay_plugin.h"
#include "desktop/host_session.h"
#include "engine/log.h"

namespace host {
namespace {

bool drivesController(const InputScript& script) {
  return std::any_of(script.events.begin(), script.events.end(), [](const ScriptEvent& e) {
    return e.kind == ScriptEventKind::PadDown || e.kind == ScriptEventKind::PadUp ||
           e.kind == ScriptEventKind::Axis;
  });
}

// Scripts write axes from -1 to 1; SDL's values run from -32768 to 32767.
int sdlAxisValue(float value) {
  return static_cast<int>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

float scriptAxisValue(int value) { return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

PadPlugin::~PadPlugin() { shutDown(); }

void PadPlugin::shutDown() {
  virtual_.reset();
  keys_.reset();
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  subsystemStarted_ = false;
}

bool PadPlugin::attach(HostSession& session) {
  const bool wantsVirtual = drivesController(session.inputScript()) || session.options().extra.count(AutoplayPlugin::kPadOption) != 0;
  const bool realDevices = !session.options().headless;
  if (!wantsVirtual && !realDevices) return true;
  // Without a window to have the focus, SDL would drop every controller event as "in the
  // background".
  if (session.options().headless) SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    engine::log("lumigrid: no game controllers: %s", SDL_GetError());
    return !wantsVirtual;  // a script or bot that plays by controller cannot run without one
  }
  subsystemStarted_ = true;
  session_ = &session;
  keys_ = std::make_unique<PadKeys>(*this, realDevices);
  if (wantsVirtual) {
    virtual_ = VirtualPad::attach();
    if (!virtual_) return false;
    session.setPadDriver([this](const ScriptEvent& event) { drive(event); });
  }
  session.addInputHook([this] { beforeFrame(); });
  return true;
}

void PadPlugin::finishRun(HostSession&) {
  session_ = nullptr;
  shutDown();
}

void PadPlugin::drive(const ScriptEvent& event) {
  if (!virtual_) return;
  if (event.kind == ScriptEventKind::Axis) {
    virtual_->setAxis(event.pad, sdlAxisValue(event.value));
  } else {
    virtual_->setButton(event.pad, event.kind == ScriptEventKind::PadDown);
  }
}

void PadPlugin::beforeFrame() {
  if (!keys_ || !session_) return;
  // The game forgets what was held when it leaves the screen; so does a script's controller,
  // whose next line after the return is a fresh press.
  const bool accepting = this->accepting();
  if (wasAccepting_ && !accepting && virtual_) virtual_->releaseAll();
  wasAccepting_ = accepting;
  keys_->pump();
}

void PadPlugin::padKey(engine::KeyCode key, bool down) {
  if (down) {
    session_->keyDown(key, true);
  } else {
    session_->keyUp(key, true);
  }
}

void PadPlugin::padBack() { session_->backKey(true); }

// The pause went to the game as a controller's key; a replay presses it as the keyboard's.
void PadPlugin::padPulled() {
  for (ScriptEventKind kind : {ScriptEventKind::KeyDown, ScriptEventKind::KeyUp}) {
    ScriptEvent event;
    event.kind = kind;
    event.key = PadKeys::kPauseKey;
    session_->notePad(event);
  }
}

void PadPlugin::padChanged(const PadKeys::Change& change) {
  ScriptEvent event;
  event.pad = change.index;
  if (change.isAxis) {
    event.kind = ScriptEventKind::Axis;
    event.value = scriptAxisValue(change.value);
  } else {
    event.kind = change.down ? ScriptEventKind::PadDown : ScriptEventKind::PadUp;
  }
  session_->notePad(event);
}

bool PadPlugin::accepting() const { return session_ != nullptr && !session_->inBackground() && !session_->finished(); }

}  // namespace host
