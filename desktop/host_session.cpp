/*
 * Carries one run from its options to its final save. Setting up checks the scene and the data
 * folder, then configures the engine's shared objects; launching then puts a scene in the
 * Director. Each runFrame call applies the due script events, runs the input hooks, advances the
 * engine and calls the frame hooks. Script and live input go through the same methods, which drop
 * what the game cannot receive, report the rest to the event hooks and then dispatch it. The flags
 * inBackground_ and quit_ decide what is still accepted, and every normal end of a run passes
 * through quit().
 */
#include "desktop/host_session.h"

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "ZQFramework.x5/ZQMath.h"
#include "desktop/scene_registry.h"
#include "desktop/visible_text.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/keypad_dispatcher.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/scene.h"
#include "engine/touch_dispatcher.h"
#include "engine/user_store.h"

namespace host {
namespace {

// The one finger of scripts and the mouse.
constexpr int kTouchId = 0;

// Asks the user database, for when the environment names no usable home. The text is copied into a
// string because getpwuid's record may be overwritten by a later call.
std::string homeFolder() {
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return "";
}

// Every random source of the game and the engine that is not seeded per object.
void seedRandomSources(uint32_t seed) {
  // The two C library generators keep separate states, so each needs its own seeding.
  srand48(static_cast<long>(seed));
  std::srand(seed);
  engine::ParticleSystem::setDefaultSeed(seed);  // each system seeds itself from this
  ZQMath::setSeed(static_cast<int>(seed));  // else the game's first draw reseeds from the clock
}

}  // namespace

HostSession::HostSession(HostOptions options, InputScript script)
    : options_(std::move(options)), script_(std::move(script)) {}

HostSession::~HostSession() {
  // A session whose setup failed before it changed the shared engine objects leaves them as they
  // were.
  if (!started_) return;
  engine::Director::sharedDirector()->reset();
  engine::FileUtils::sharedFileUtils()->reset();
}

// The checks that can fail come first, so an unknown scene creates no folder and a bad folder
// leaves the engine's paths, seeds and store alone.
bool HostSession::setUp() {
  if (!script_.scene.empty()) {
    if (options_.scene.empty()) {
      options_.scene = script_.scene;
    } else if (options_.scene != script_.scene) {
      engine::log("lumigrid: the input script was recorded in the scene \"%s\"; --scene %s is used, so "
                  "the run will not repeat the recording",
                  script_.scene.c_str(), options_.scene.c_str());
    }
  }
  if (!options_.scene.empty() && findScene(options_.scene) == nullptr) {
    error_ = "no scene named \"" + visibleText(options_.scene) + "\" (scenes:";
    for (const std::string& name : sceneNames()) error_ += " " + name;
    error_ += ")";
    return false;
  }
  if (!setUpDataDir()) return false;
  // Set before the first change to a shared engine object, so that the destructor undoes the setup
  // even if launch() fails later.
  started_ = true;
  engine::FileUtils* files = engine::FileUtils::sharedFileUtils();
  files->setWritablePath(dataDir_);
  files->addSearchPath(options_.resourcesDir);

  chooseSeed();
  seedRandomSources(seed_);

  engine::UserStore& store = engine::UserStore::shared();
  const std::string storePath = dataDir_ + engine::UserStore::kFileName;
  // The store is shared by the whole process and the destructor does not close it, so a second
  // session with the same folder keeps the store that is already open.
  if (store.path() != storePath) store.open(storePath);

  if (options_.frames) {
    for (const ScriptEvent& e : script_.events) {
      // Frames count from 0, so with --frames 10 the last one is 9 and an event at 10 is too late.
      // The first such event is enough for the message, as the events are taken to be in frame
      // order.
      if (e.frame >= *options_.frames) {
        engine::log("lumigrid: input script line %d and later: frame %lld is past the last frame "
                    "(%lld frames), not applied",
                    e.line, static_cast<long long>(e.frame),
                    static_cast<long long>(*options_.frames));
        break;
      }
    }
  }
  return true;
}

// --seed wins over the seed a recorded script was made with (the run then differs from the
// recording, which is said); with neither the clock and the process id give one.
void HostSession::chooseSeed() {
  if (options_.seed) {
    seed_ = *options_.seed;
    if (script_.seed && *script_.seed != seed_) {
      engine::log("lumigrid: the input script was recorded with seed %u; --seed %u is used, so the "
                  "run will not repeat the recording",
                  *script_.seed, seed_);
    }
  } else if (script_.seed) {
    seed_ = *script_.seed;
  } else {
    // Mixing in the process id gives different seeds to two runs started within the same second.
    seed_ = static_cast<uint32_t>(std::time(nullptr)) ^ static_cast<uint32_t>(getpid());
  }
}

// The writable folder: made absolute (so the game's paths do not depend on the working folder)
// and created when missing.
bool HostSession::setUpDataDir() {
  std::string dir = options_.dataDir;
  if (dir.empty()) {
    dir = defaultDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    // Reached when neither variable holds an absolute path.
    if (dir.empty()) dir = defaultDataDir(nullptr, homeFolder().c_str());
    if (dir.empty()) {
      error_ = "no home folder for the data folder: give one with --data-dir";
      return false;
    }
  }
  // With an error code these calls report a failure instead of throwing, so it can become a
  // message for the user.
  std::error_code ec;
  std::filesystem::path path = std::filesystem::absolute(dir, ec);
  if (!ec) std::filesystem::create_directories(path, ec);
  if (ec || !std::filesystem::is_directory(path)) {
    error_ = "cannot use the data folder " + dir + ": " +
             (ec ? ec.message() : std::string("not a folder"));
    return false;
  }
  // With the working folder /tmp, "./save" becomes "/tmp/save/". The closing slash is needed
  // because setUp() appends the store's file name directly.
  dataDir_ = path.lexically_normal().string();
  if (dataDir_.back() != '/') dataDir_ += '/';
  return true;
}

// The game's delegate sets the design resolution and runs its first scene; a --scene replaces
// that scene before the first frame. Without a game the host runs an empty scene.
bool HostSession::launch() {
  engine::Director* director = engine::Director::sharedDirector();
  if (engine::Application* app = engine::Application::sharedApplication()) {
    if (!app->applicationDidFinishLaunching()) {
      error_ = "the game did not finish launching";
      return false;
    }
  }
  // A name given by --scene or the script was already looked up in setUp(); "empty" is the
  // fallback for a run with neither a game scene nor a chosen one.
  SceneFactory factory = findScene(options_.scene.empty() ? "empty" : options_.scene);
  // The delegate's scene may be running already or only waiting as the next one, so both are
  // asked.
  bool gameScene = director->getRunningScene() != nullptr || director->getNextScene() != nullptr;
  if (!options_.scene.empty() || !gameScene) {
    engine::Scene* scene = factory();
    if (scene == nullptr) {
      error_ = "the scene \"" + options_.scene + "\" could not be made";
      return false;
    }
    // A Director that already has a scene needs it replaced; one without any has to be started
    // with its first.
    if (gameScene) {
      director->replaceScene(scene);
    } else {
      director->runWithScene(scene);
    }
  }
  return true;
}

// Callers report before they dispatch, so hooks see an event ahead of anything it causes. frame_
// is still the number of the coming frame while script events and input hooks run.
void HostSession::report(ScriptEventKind kind, const engine::Vec2& point, engine::KeyCode key) {
  if (eventHooks_.empty()) return;
  ScriptEvent event;
  event.frame = frame_;
  event.kind = kind;
  event.key = key;
  event.x = point.x;
  event.y = point.y;
  for (const EventHook& hook : eventHooks_) hook(event);
}

void HostSession::touchDown(const engine::Vec2& point) {
  // A second press while the finger is down is dropped, since there is only one touch id.
  if (!acceptsTouch() || fingerDown_) return;
  fingerDown_ = true;
  report(ScriptEventKind::Down, point);
  engine::Director::sharedDirector()->getTouchDispatcher()->touchesBegan(kTouchId, point);
}

void HostSession::touchMove(const engine::Vec2& point) {
  if (!acceptsTouch() || !fingerDown_) return;
  report(ScriptEventKind::Move, point);
  engine::Director::sharedDirector()->getTouchDispatcher()->touchesMoved(kTouchId, point);
}

void HostSession::touchUp(const engine::Vec2& point) {
  if (!acceptsTouch() || !fingerDown_) return;
  fingerDown_ = false;
  report(ScriptEventKind::Up, point);
  engine::Director::sharedDirector()->getTouchDispatcher()->touchesEnded(kTouchId, point);
}

void HostSession::backKey(bool fromPad) {
  if (!acceptsTouch()) return;
  // A pad's own events reach the hooks through notePad(); reporting their meaning too would make a
  // replay apply the input twice.
  if (!fromPad) report(ScriptEventKind::Back);
  engine::Director::sharedDirector()->getKeypadDispatcher()->dispatchBackClicked();
}

void HostSession::keyDown(engine::KeyCode key, bool fromPad) {
  // The insert fails for a key that is already down, which filters out key repeats. acceptsTouch()
  // is tested first so that a key refused in the background is not remembered as held.
  if (!acceptsTouch() || !keysDown_.insert(key).second) return;
  if (!fromPad) report(ScriptEventKind::KeyDown, {}, key);
  engine::Director::sharedDirector()->getKeypadDispatcher()->dispatchKeyPressed(key);
}

void HostSession::keyUp(engine::KeyCode key, bool fromPad) {
  // Going to the background empties the set, so the late release of a key held at that moment is
  // dropped here.
  if (!acceptsTouch() || keysDown_.erase(key) == 0) return;
  if (!fromPad) report(ScriptEventKind::KeyUp, {}, key);
  engine::Director::sharedDirector()->getKeypadDispatcher()->dispatchKeyReleased(key);
}

void HostSession::padInput(const ScriptEvent& event) {
  if (padDriver_) {
    padDriver_(event);
  } else if (!padDriverMissingLogged_) {
    padDriverMissingLogged_ = true;
    engine::log("lumigrid: no game controller to play the controller events through (line %d on)", event.line);
  }
}

void HostSession::notePad(ScriptEvent event) {
  if (!acceptsTouch() || eventHooks_.empty()) return;
  event.frame = frame_;
  for (const EventHook& hook : eventHooks_) hook(event);
}

void HostSession::enterBackground() {
  if (inBackground_ || quit_) return;
  report(ScriptEventKind::Background);
  leaveForBackground();
}

// Also used by quit(), which is why reporting is left to the callers: quitting from the foreground
// records a Quit and no Background. The flag is set first so that input arriving during the
// cancelling is refused. Touches and keys are cancelled before the delegate is told, and the store
// is saved last so that it includes what the delegate writes.
void HostSession::leaveForBackground() {
  inBackground_ = true;
  fingerDown_ = false;  // the touch is cancelled, the keys are forgotten
  keysDown_.clear();
  engine::Director::sharedDirector()->getTouchDispatcher()->cancelAllTouches();
  engine::Director::sharedDirector()->getKeypadDispatcher()->cancelAllKeys();
  if (engine::Application* app = engine::Application::sharedApplication()) {
    app->applicationDidEnterBackground();
  }
  saveStore();
}

// Saves the store and copies its write-ahead log into the database file, so that the file alone
// holds the profile while the game is away (a copy or backup of it is then whole).
void HostSession::saveStore() {
  engine::UserStore& store = engine::UserStore::shared();
  store.flush();
  store.checkpoint();
}

void HostSession::enterForeground() {
  if (!inBackground_ || quit_) return;
  report(ScriptEventKind::Foreground);
  // Cleared before the delegate is called, so input is accepted again from that point on.
  inBackground_ = false;
  if (engine::Application* app = engine::Application::sharedApplication()) {
    app->applicationWillEnterForeground();
  }
}

void HostSession::quit() {
  if (quit_) return;
  report(ScriptEventKind::Quit);
  if (!inBackground_) leaveForBackground();
  quit_ = true;
  // When the session was already in the background, leaveForBackground() is skipped, and this
  // saves what was written since.
  saveStore();
}

bool HostSession::runFrame(float dt, bool draw) {
  if (quit_) return false;
  // Tested before anything runs, so --frames 0 quits on the first call without a frame.
  if (options_.frames && frame_ >= *options_.frames) {
    quit();
    return false;
  }
  applyScriptEvents();
  // A script event may have quit the run, and then this frame must not start.
  if (quit_) return false;
  for (const std::function<void()>& hook : inputHooks_) hook();
  engine::Director* director = engine::Director::sharedDirector();
  // Advanced before the update, so an event reported by a frame hook after frame 4 carries the
  // number 5, the frame it precedes. The hooks themselves get the saved number, 4.
  const int64_t frame = frame_++;
  lastFrameDrawn_ = false;
  // In the background the engine and the frame hooks rest, but the number has already advanced, so
  // a scripted Foreground event still comes due and --frames still runs out.
  if (!inBackground_) {
    director->mainLoop(dt, draw);
    lastFrameDrawn_ = draw && director->getRenderer() != nullptr && director->isAnimating();
    // The frame's sample is added first; the game-work hooks then add their own time to the
    // statistics.
    recordStatistics();
    runGameWorkHooks(frame);
    for (const FrameHook& hook : hooks_) hook(frame);
  }
  if (director->hasEnded()) {
    quit();
    return false;
  }
  // Tested again after the frame so that the last one already returns false: with --frames 3, the
  // third call runs frame 2 and quits.
  if (options_.frames && frame_ >= *options_.frames) {
    quit();
    return false;
  }
  return true;
}

void HostSession::recordStatistics() {
  const engine::Director* director = engine::Director::sharedDirector();
  engine::FrameSample sample;
  sample.updateMs = director->getLastUpdateSeconds() * 1000;
  sample.drawMs = director->getLastDrawSeconds() * 1000;
  // lastFrameDrawn_ also implies that there is a renderer. An undrawn frame leaves the counters of
  // its sample at their defaults.
  if (lastFrameDrawn_) {
    engine::Renderer* renderer = director->getRenderer();
    sample.submissions = renderer->submissionCount();
    if (auto* batching = dynamic_cast<engine::BatchingRenderer*>(renderer)) {
      // A sprite is counted as two triangles, so 200 triangles give 100 sprites.
      sample.sprites = batching->triangleCount() / 2;
    }
  }
  statistics_.add(sample);
}

void HostSession::runGameWorkHooks(int64_t frame) {
  // Without such hooks the clock is not read and no time is added.
  if (gameWorkHooks_.empty()) return;
  const auto start = std::chrono::steady_clock::now();
  for (const FrameHook& hook : gameWorkHooks_) hook(frame);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  statistics_.addAfterFrameTime(seconds * 1000);
  engine::Director::sharedDirector()->addAfterFrameSeconds(seconds);
}

void HostSession::notePresent(double seconds) {
  // The Director takes seconds and the statistics take milliseconds: 0.002 s is added there as 2.
  engine::Director::sharedDirector()->addPresentSeconds(seconds);
  statistics_.addDrawTime(seconds * 1000);
}

void HostSession::applyScriptEvents() {
  // At frame 5, events numbered 5, 5 and 7 lead to the first two being applied in list order while
  // the third waits. Events behind a Quit are never applied.
  while (nextEvent_ < script_.events.size() && script_.events[nextEvent_].frame <= frame_ &&
         !quit_) {
    // The index moves on before the event is applied, so no event is applied twice.
    apply(script_.events[nextEvent_++]);
  }
}

// Uses the same public methods as live input, so a scripted Move without a finger down is dropped
// just as a mouse's would be.
void HostSession::apply(const ScriptEvent& event) {
  const engine::Vec2 point{event.x, event.y};
  switch (event.kind) {
    case ScriptEventKind::Down: touchDown(point); break;
    case ScriptEventKind::Move: touchMove(point); break;
    case ScriptEventKind::Up: touchUp(point); break;
    case ScriptEventKind::Back: backKey(); break;
    case ScriptEventKind::Background: enterBackground(); break;
    case ScriptEventKind::Foreground: enterForeground(); break;
    case ScriptEventKind::Quit: quit(); break;
    case ScriptEventKind::KeyDown: keyDown(event.key); break;
    case ScriptEventKind::KeyUp: keyUp(event.key); break;
    case ScriptEventKind::PadDown:
    case ScriptEventKind::PadUp:
    case ScriptEventKind::Axis: padInput(event); break;
  }
}

}  // namespace host
