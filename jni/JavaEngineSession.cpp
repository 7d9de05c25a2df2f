/*
 * Runs the game for a Java host, from launch through frames, input and pauses to a saved end.
 * start() checks the folders and the size before it sets up the engine, then binds the main
 * thread, opens the store and launches the delegate. Every later call passes acceptCall() first,
 * and a refused one changes nothing. app_, paused_ and ended_ hold the state; ended_ is never
 * reset, and end() goes through pause() so that a quit saves what a pause saves.
 */
#include "jni/JavaEngineSession.h"

#include <filesystem>
#include <system_error>

#include "AppDelegate.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/keypad_dispatcher.h"
#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "engine/touch_dispatcher.h"
#include "engine/user_store.h"
#include "jni/JniJavaHost.h"

namespace {

// The folder as an absolute path ending with '/', created when missing; "" when unusable.
std::string usableFolder(const std::string& dir, bool create) {
  if (dir.empty()) return "";
  std::error_code ec;
  // Made absolute first, so a later change of the working directory cannot move it. With /data as
  // the working directory, "game/./res" becomes "/data/game/res/".
  std::filesystem::path path = std::filesystem::absolute(dir, ec);
  // An existing folder is no error: create_directories then returns false with ec clear, so ec is
  // tested and not the result.
  if (!ec && create) std::filesystem::create_directories(path, ec);
  if (ec || !std::filesystem::is_directory(path, ec)) return "";
  std::string folder = path.lexically_normal().string();
  if (folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

JavaEngineSession& JavaEngineSession::shared() {
  static JavaEngineSession* session = new JavaEngineSession();  // lives as long as the process
  return *session;
}

// Defined here, where AppDelegate is a complete type; unique_ptr needs the full type to delete it,
// and the header only declares it.
JavaEngineSession::~JavaEngineSession() = default;

bool JavaEngineSession::start(const std::string& writableDir, const std::string& resourcesDir,
                              int width, int height) {
  if (!notFromJavaCall("start")) return false;
  // A refused folder or size leaves app_ null, so the host may call start() again; once app_ is
  // set, no second start passes.
  if (app_ != nullptr) {
    engine::log("GameEngine.start: the game was started before; it runs once per process");
    return false;
  }
  const std::string writable = usableFolder(writableDir, true);
  if (writable.empty()) {
    engine::log("GameEngine.start: the writable folder \"%s\" cannot be used", writableDir.c_str());
    return false;
  }
  const std::string resources = usableFolder(resourcesDir, false);
  if (resources.empty()) {
    engine::log("GameEngine.start: the resource folder \"%s\" is not a folder",
                resourcesDir.c_str());
    return false;
  }
  if (width <= 0 || height <= 0) {
    engine::log("GameEngine.start: %d x %d is not a frame size", width, height);
    return false;
  }
  // Bound before app_ is set, since acceptCall() compares later callers with this thread.
  engine::MainThreadQueue::shared().bindToCurrentThread();
  engine::FileUtils* files = engine::FileUtils::sharedFileUtils();
  files->setWritablePath(writable);
  files->addSearchPath(resources);
  engine::UserStore::shared().open(writable + engine::UserStore::kFileName);
  engine::Director::sharedDirector()->setFrameSize(static_cast<float>(width),
                                                   static_cast<float>(height));
  app_ = std::make_unique<AppDelegate>();
  if (!app_->applicationDidFinishLaunching()) {
    engine::log("GameEngine.start: the game did not finish launching");
    // app_ stays set, so started() is true but running() is false: later calls are ignored and
    // start() cannot be retried.
    ended_ = true;
    return false;
  }
  return true;
}

bool JavaEngineSession::acceptCall(const char* what) const {
  if (!running()) {
    engine::log("GameEngine.%s: the game is not running; ignored", what);
    return false;
  }
  if (!engine::MainThreadQueue::shared().isMainThread()) {
    engine::log("GameEngine.%s: called on another thread than the one that started the game; "
                "ignored",
                what);
    return false;
  }
  return notFromJavaCall(what);
}

bool JavaEngineSession::notFromJavaCall(const char* what) {
  if (!JniJavaHost::inJavaCall()) return true;
  engine::log("GameEngine.%s: called from inside a call of the game into Java (a host method "
              "calling back into the engine); ignored",
              what);
  return false;
}

bool JavaEngineSession::frame(float dt) {
  if (!acceptCall("frame")) return false;
  if (paused_) return true;
  engine::Director* director = engine::Director::sharedDirector();
  director->mainLoop(dt);
  // The game may end itself during the loop. end() still passes acceptCall() here, as ended_ is
  // not yet set, and this frame then returns false.
  if (director->hasEnded()) end();
  return !ended_;
}

void JavaEngineSession::touch(TouchPhase phase, int id, float x, float y) {
  if (!acceptCall("touch") || paused_) return;
  engine::Director* director = engine::Director::sharedDirector();
  const engine::Vec2 point = director->framePixelsToDesign({x, y});
  engine::TouchDispatcher* touches = director->getTouchDispatcher();
  switch (phase) {
    case TouchPhase::Down: touches->touchesBegan(id, point); break;
    case TouchPhase::Move: touches->touchesMoved(id, point); break;
    case TouchPhase::Up: touches->touchesEnded(id, point); break;
    case TouchPhase::Cancel: touches->touchesCancelled(id, point); break;
  }
}

void JavaEngineSession::backKey() {
  if (!acceptCall("backKey") || paused_) return;
  engine::Director::sharedDirector()->getKeypadDispatcher()->dispatchBackClicked();
}

void JavaEngineSession::pause() {
  if (!acceptCall("pause") || paused_) return;
  paused_ = true;
  // The order matters: work that a cancelled touch queues is still drained, the game then saves
  // with that work done, and the store is written last.
  engine::Director::sharedDirector()->getTouchDispatcher()->cancelAllTouches();
  engine::MainThreadQueue::shared().drain();
  app_->applicationDidEnterBackground();
  saveStore();
}

void JavaEngineSession::resume() {
  if (!acceptCall("resume") || !paused_) return;
  paused_ = false;
  app_->applicationWillEnterForeground();
}

void JavaEngineSession::end() {
  if (!acceptCall("end")) return;
  // Must come before ended_ is set, or pause() would be refused as not running. When already
  // paused it returns at once.
  pause();
  ended_ = true;
  engine::Director::sharedDirector()->end();
  saveStore();
}

// The store saved, and its write-ahead log copied into the database file, so that the file alone
// holds the profile while the game is away.
void JavaEngineSession::saveStore() {
  engine::UserStore& store = engine::UserStore::shared();
  store.flush();
  store.checkpoint();
}
