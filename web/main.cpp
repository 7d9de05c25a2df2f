// The browser build's entry point: starts the game session with what the page passes
// (design height, optional random seed), runs it on the browser's animation frames, and exports
// the calls through which the page sends touches, the Back key, the keys of the keyboard play and
// its visibility, and reads
// the page's state.
#include <emscripten.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "engine/file_utils.h"
#include "engine/keypad_dispatcher.h"
#include "engine/label_ttf.h"
#include "engine/late_content.h"
#include "engine/log.h"
#include "engine/user_store.h"
#include "web/canvas_text_fallback.h"
#include "web/page_probe.h"
#include "web/web_session.h"

namespace {

std::unique_ptr<web::WebSession> session;
std::string answer;  // the text the last probe call handed to the page

const char* hand(std::string text) {
  answer = std::move(text);
  return answer.c_str();
}

// The first animation frames start the game, a step each; the frames that follow play it.
void runFrame() {
  if (!session) return;
  if (session->started()) {
    session->frame(emscripten_get_now() / 1000.0);
    return;
  }
  switch (session->startStep()) {
    case web::WebSession::StartState::Going: return;
    case web::WebSession::StartState::Started:
      // Text the bundled font cannot draw is drawn by the page, with the bundled font first.
      web::CanvasTextFallback::prepare(engine::FileUtils::sharedFileUtils()->fullPathForFilename(
          engine::LabelTTF::kDefaultFontFile));
      EM_ASM({
        if (Module.lumigridStarted) Module.lumigridStarted();
      });
      return;
    case web::WebSession::StartState::Failed:
      engine::log("web: the game cannot start in this page");
      emscripten_cancel_main_loop();
      EM_ASM({
        if (Module.lumigridFailed) Module.lumigridFailed();
      });
      return;
  }
}

// Every save copies the store's folder to IndexedDB at once, through the page.
void storeSaved() {
  EM_ASM({
    if (Module.lumigridStoreSaved) Module.lumigridStoreSaved();
  });
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void lumigrid_touch(int phase, float x, float y) {
  if (session && phase >= 0 && phase <= 3) {
    session->touch(static_cast<web::WebSession::TouchPhase>(phase), x, y);
  }
}

EMSCRIPTEN_KEEPALIVE void lumigrid_back() {
  if (session) session->backKey();
}

// `name` is the key's name in input scripts: "left", "enter", "space", "a" ...
EMSCRIPTEN_KEEPALIVE void lumigrid_key(int down, const char* name) {
  if (!session) return;
  const std::optional<engine::KeyCode> key = engine::keyFromName(name ? name : "");
  if (!key) {
    engine::log("web: the page sent a key the game does not know: \"%s\"", name ? name : "");
    return;
  }
  if (down) {
    session->keyDown(*key);
  } else {
    session->keyUp(*key);
  }
}

EMSCRIPTEN_KEEPALIVE void lumigrid_visible(int visible) {
  if (!session) return;
  if (visible) {
    session->enterForeground();
  } else {
    session->enterBackground();
  }
}

// The page has written the later file `name` (relative to the content folder) into the file system.
EMSCRIPTEN_KEEPALIVE void lumigrid_content_arrived(const char* name) {
  engine::LateContent::shared().arrived(name ? name : "");
}

EMSCRIPTEN_KEEPALIVE const char* lumigrid_describe() { return hand(web::PageProbe::describe()); }

EMSCRIPTEN_KEEPALIVE const char* lumigrid_button_point(const char* name) {
  return hand(web::PageProbe::buttonPoint(name ? name : ""));
}

EMSCRIPTEN_KEEPALIVE const char* lumigrid_store_value(const char* key) {
  return hand(web::PageProbe::storeValue(key ? key : ""));
}

EMSCRIPTEN_KEEPALIVE const char* lumigrid_text_probe(const char* text, float boxWidth) {
  return hand(web::PageProbe::textLabel(text ? text : "", boxWidth));
}

}  // extern "C"

// argv: the design height (480 or 568) and, for repeatable runs, a random seed.
int main(int argc, char** argv) {
  web::WebSession::Settings settings;
  settings.designHeight = argc > 1 ? std::atoi(argv[1]) : 480;
  settings.seed = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10))
                           : static_cast<uint32_t>(std::time(nullptr));
  settings.resourcesDir = "/Resources/";
  settings.dataDir = "/store/";
  settings.lateContentList = "/content-later.json";
  engine::UserStore::shared().setSaveObserver(storeSaved);
  session = std::make_unique<web::WebSession>();
  session->setSettings(settings);
  // The browser calls runFrame on each of its animation frames; main returns into the browser.
  emscripten_set_main_loop(runFrame, 0, 1);
  return 0;
}
