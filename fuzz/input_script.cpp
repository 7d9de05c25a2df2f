// Fuzzes the host's input-script parser on arbitrary bytes: no crash; a rejected script names its
// source and a line and keeps no events; an accepted one is in frame order with finite
// coordinates and a touch sequence that the engine can take (no move or up without a down).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "desktop/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  host::InputScript script = host::parseInputScript(text, "fuzz");
  if (!script.ok()) {
    if (script.error.rfind("fuzz:", 0) != 0 || !script.events.empty()) std::abort();
    return 0;
  }
  bool down = false;
  int64_t frame = 0;
  for (const host::ScriptEvent& e : script.events) {
    if (e.frame < frame || e.line < 1 || !std::isfinite(e.x) || !std::isfinite(e.y)) std::abort();
    frame = e.frame;
    switch (e.kind) {
      case host::ScriptEventKind::Down:
        if (down) std::abort();
        down = true;
        break;
      case host::ScriptEventKind::Move:
        if (!down) std::abort();
        break;
      case host::ScriptEventKind::Up:
        if (!down) std::abort();
        down = false;
        break;
      case host::ScriptEventKind::Background:
        down = false;
        break;
      default:
        break;
    }
  }
  return 0;
}
