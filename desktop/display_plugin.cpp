/*
 * Sets up what a run draws on: a window, an offscreen renderer for screenshots, or nothing. attach
 * settles the layout first, because the director's sizes, the window and the offscreen frame all
 * follow from it, then tries the window and falls back to headless. A frame hook feeds the
 * screenshotter, finishRun completes it, and its failures decide runSucceeded.
 */
#include "desktop/display_plugin.h"

#include <SDL.h>

#include "desktop/host_runner.h"
#include "desktop/host_session.h"
#include "engine/director.h"
#include "engine/log.h"

namespace host {

// Drives window runs: the window's own loop, or fixed headless frames when no window opened.
class DisplayPlugin::Runner : public HostRunner {
 public:
  explicit Runner(DisplayPlugin& plugin) : plugin_(plugin) {}
  int run(HostSession& session) override {
    // Tested when the run starts, not when the runner is made, so it follows what attach managed
    // to open.
    if (plugin_.window_) return plugin_.window_->run(session);
    return HeadlessRunner().run(session);
  }

 private:
  DisplayPlugin& plugin_;  // owns this runner's state; outlives the run
};

DisplayPlugin::~DisplayPlugin() {
  engine::Director* director = engine::Director::sharedDirector();
  // The director keeps a bare pointer, so it is cleared before the renderer goes, but only if it
  // is still this one. The second test keeps two nulls from counting as a match.
  if (director->getRenderer() == offscreen_.get() && offscreen_) director->setRenderer(nullptr);
  // The screenshotter was given a pointer to one of the renderers, so it goes before both.
  screenshots_.reset();
  offscreen_.reset();
  window_.reset();
}

engine::SdlRenderer* DisplayPlugin::renderer() const {
  if (window_) return window_->renderer();
  return offscreen_.get();
}

std::unique_ptr<HostRunner> DisplayPlugin::windowRunner() { return std::make_unique<Runner>(*this); }

// Parses only to get the error text; attach parses again and keeps the result.
std::string DisplayPlugin::checkOptions(const HostOptions& options) const {
  std::string error;
  if (!DisplayOptions::fromHost(options, &error)) return error;
  return "";
}

bool DisplayPlugin::attach(HostSession& session) {
  std::string error;
  std::optional<DisplayOptions> display = DisplayOptions::fromHost(session.options(), &error);
  if (!display) {
    engine::log("lumigrid: %s", error.c_str());
    return false;
  }
  display_ = *display;
  // Must come before designSize is read, since the script can switch the layout to tall.
  useScriptDesign(session.inputScript());
  engine::Director* director = engine::Director::sharedDirector();
  const engine::Size design = display_.designSize();
  director->setDesignResolutionSize(design.width, design.height);
  director->setContentScaleFactor(kContentScaleFactor);
  const engine::Size frame = display_.headlessFrameSize();
  director->setFrameSize(frame.width, frame.height);

  // A window that fails to open leaves window_ null, and the run goes on as a headless one.
  if (!session.options().headless) window_ = WindowHost::open(design, display_.scale);
  if (!window_) {
    // Headless from here on: whatever starts SDL later probes no display and no sound card
    // (SDL_VIDEODRIVER and SDL_AUDIODRIVER set by the caller still win).
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  }
  // Without screenshots a headless run gets no renderer from here, and renderer() returns null.
  if (!window_ && display_.wantsScreenshots()) {
    offscreen_ = engine::SdlRenderer::createOffscreen(static_cast<int>(frame.width), static_cast<int>(frame.height));
    if (!offscreen_) {
      engine::log("lumigrid: nothing can draw the screenshots");
      return false;
    }
    director->setRenderer(offscreen_.get());
  }
  if (display_.wantsScreenshots()) {
    std::optional<int64_t> last;
    // Frames count from 0, so a run of 100 frames ends with frame 99. With no limit, or a limit of
    // 0, last stays empty.
    if (session.options().frames && *session.options().frames > 0) last = *session.options().frames - 1;
    screenshots_ = std::make_unique<Screenshotter>(renderer(), display_.screenshotFile, display_.screenshotEvery,
                                                   display_.screenshotDir, last);
    HostSession* run = &session;
    // The hook uses both this plug-in and the session by pointer, so both must outlive the frames.
    session.addFrameHook([this, run](int64_t frame) { screenshots_->afterFrame(frame, run->lastFrameDrawn()); });
  }
  return true;
}

// A recorded script names its layout; a replay takes it unless --tall says otherwise.
void DisplayPlugin::useScriptDesign(const InputScript& script) {
  if (!script.design) return;
  // Only the height is compared; any height other than 568 counts as the normal layout. A script
  // can turn tall on but never off.
  const bool tall = script.design->height == static_cast<int>(DisplayOptions::kTallDesign.height);
  const bool tallAsked = display_.tall;
  if (tall) display_.tall = true;
  if (tallAsked && !tall) {
    engine::log("lumigrid: the input script was recorded on the 320 x 480 layout; --tall is used, so "
                "the run will not repeat the recording");
  }
}

void DisplayPlugin::finishRun(HostSession&) {
  if (screenshots_) screenshots_->finish();
}

// A run without screenshots succeeds; otherwise a single failed one makes it fail.
bool DisplayPlugin::runSucceeded() const { return !screenshots_ || screenshots_->failed() == 0; }

}  // namespace host
