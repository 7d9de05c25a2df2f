// The host's session driven headless, as the game would feel it: touches and keys at their frames,
// the application's life-cycle calls, and what the store keeps.
#include "desktop/host_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "desktop/host_runner.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/keypad_dispatcher.h"
#include "engine/scene.h"
#include "engine/touch.h"
#include "engine/touch_dispatcher.h"
#include "engine/user_store.h"
#include "support/log_capture.h"

namespace {

using engine::Director;

// Counts updates of the shared Director, not frames of the script; the two part when the app is in
// the background. The tests read it while their session still exists.
unsigned long framesRun() { return Director::sharedDirector()->getTotalFrames(); }

// Records every call with the number of frames run so far (events come before their frame's
// update, so an event of frame F sees F frames run).
struct Recorder : engine::TouchDelegate, engine::KeypadDelegate {
  // Touches, keys and the app's life-cycle calls all go into this one list, so a test can check
  // their order against each other.
  std::vector<std::string> calls;
  void note(const std::string& what) { calls.push_back(what + "@" + std::to_string(framesRun())); }
  void note(const std::string& what, engine::Touch* t) {
    // Coordinates are cut to whole numbers, giving entries such as "began 10,20@0".
    note(what + " " + std::to_string(int(t->getLocation().x)) + "," +
         std::to_string(int(t->getLocation().y)));
  }
  bool touchBegan(engine::Touch* t) override {
    note("began", t);
    return true;
  }
  void touchMoved(engine::Touch* t) override { note("moved", t); }
  void touchEnded(engine::Touch* t) override { note("ended", t); }
  void touchCancelled(engine::Touch* t) override { note("cancelled", t); }
  void keyBackClicked() override { note("back"); }
};

// A game: runs a scene at launch and keeps something in the store when sent to the background.
class RecordingApp : public engine::Application {
 public:
  // Keeps a reference, so the recorder must outlive the app; the tests declare it first. No test
  // hands the app to the session: constructing it before start() is enough for its callbacks to be
  // called.
  explicit RecordingApp(Recorder& recorder) : recorder_(recorder) {}
  bool applicationDidFinishLaunching() override {
    recorder_.note("launched");
    Director::sharedDirector()->runWithScene(engine::Scene::create());
    return true;
  }
  void applicationDidEnterBackground() override {
    recorder_.note("toBackground");
    // Leaves a trace that can be read back from disk, proving that what the game stores during
    // this call is still saved. A later background call overwrites the number.
    engine::UserStore::shared().setIntegerForKey("framesAtBackground", int(framesRun()));
  }
  void applicationWillEnterForeground() override { recorder_.note("toForeground"); }

 private:
  Recorder& recorder_;
};

class HostSessionTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "lumigrid_host_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
  }

  // A small repeatable run. The data folder is named but not created here, so the session has to
  // make it.
  host::HostOptions options(int64_t frames) const {
    host::HostOptions o;
    o.headless = true;
    o.frames = frames;
    o.seed = 1;
    o.dataDir = folder_ + "/data";
    o.resourcesDir = LUMIGRID_RESOURCES_DIR;
    return o;
  }
  static host::InputScript script(const char* text) {
    host::InputScript s = host::parseInputScript(text, "test script");
    EXPECT_TRUE(s.ok()) << s.error;
    return s;
  }
  // What the data folder's store holds, read as a fresh process would.
  int storedInteger(const std::string& key) const {
    engine::UserStore store;
    store.open(folder_ + "/data/" + engine::UserStore::kFileName);
    // -1 stands for a missing key, as a frame count cannot be negative.
    return store.getIntegerForKey(key, -1);
  }

  std::string folder_;
  // Being a member, it captures from before the session is made, so messages logged by start() are
  // included.
  LogCapture log;
};

TEST_F(HostSessionTest, ScriptEventsReachTheEngineBeforeTheUpdateOfTheirFrame) {
  Recorder recorder;
  RecordingApp app(recorder);
  host::HostSession session(options(40), script("0 down 10 20\n"
                                                "3 move 30 40\n"
                                                "3 up 31 41\n"
                                                "7 back\n"
                                                "9 down 5 5\n"
                                                "10 background\n"
                                                "20 foreground\n"));
  ASSERT_TRUE(session.start()) << session.error();
  // start() launches the game but runs no frame, so delegates added here still receive the touch
  // of frame 0.
  Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(&recorder, 0, true);
  Director::sharedDirector()->getKeypadDispatcher()->addDelegate(&recorder);
  EXPECT_EQ(host::HeadlessRunner().run(session), 0);
  // The touch of frame 9 is still down when the app goes to the background, so it must be
  // cancelled first and then toBackground called. The final toBackground shows 30 because 10 of
  // the 40 frames passed without an update.
  EXPECT_EQ(recorder.calls,
            (std::vector<std::string>{"launched@0", "began 10,20@0", "moved 30,40@3",
                                      "ended 31,41@3", "back@7", "began 5,5@9",
                                      "cancelled 5,5@10", "toBackground@10", "toForeground@10",
                                      // the end of --frames quits like the player
                                      "toBackground@30"}));
  // Frames 10 to 19 did not run: the app was in the background.
  EXPECT_EQ(framesRun(), 30u);
  // The session's own index counts the background frames too: 40 here, against 30 updates.
  EXPECT_EQ(session.frameIndex(), 40);
  EXPECT_TRUE(session.finished());
  // The background call at the end replaced the 10 stored by the first one.
  EXPECT_EQ(storedInteger("framesAtBackground"), 30);
}

TEST_F(HostSessionTest, QuitRunsBackgroundHandlingSavesAndEndsTheRun) {
  Recorder recorder;
  RecordingApp app(recorder);
  host::HostSession session(options(1000), script("25 quit\n"));
  ASSERT_TRUE(session.start());
  EXPECT_EQ(host::HeadlessRunner().run(session), 0);
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"launched@0", "toBackground@25"}));
  EXPECT_EQ(framesRun(), 25u);  // the quit comes before the update of frame 25
  EXPECT_EQ(storedInteger("framesAtBackground"), 25);
  // Once the quit has been handled, a further frame is refused.
  EXPECT_FALSE(session.runFrame(1.0f / 60));
}

TEST_F(HostSessionTest, QuitWhileInTheBackgroundDoesNotGoToTheBackgroundTwice) {
  Recorder recorder;
  RecordingApp app(recorder);
  // The quit arrives at frame 8 with the app in the background since frame 5, so its background
  // handling has already been done.
  host::HostSession session(options(100), script("5 background\n8 quit\n"));
  ASSERT_TRUE(session.start());
  host::HeadlessRunner().run(session);
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"launched@0", "toBackground@5"}));
}

TEST_F(HostSessionTest, WithoutAGameTheHostRunsAnEmptySceneAndCreatesTheDataFolder) {
  // No Application object exists in this test and the script is empty.
  host::HostSession session(options(600), {});
  ASSERT_TRUE(session.start()) << session.error();
  // After start() the scene is only waiting as the next one; it is checked as the running scene
  // after the frames have run.
  ASSERT_NE(Director::sharedDirector()->getNextScene(), nullptr);
  EXPECT_EQ(host::HeadlessRunner().run(session), 0);
  EXPECT_EQ(framesRun(), 600u);
  EXPECT_NE(Director::sharedDirector()->getRunningScene(), nullptr);
  // The session adds the closing slash that the option lacks.
  EXPECT_EQ(session.dataDir(), folder_ + "/data/");
  EXPECT_TRUE(std::filesystem::is_directory(folder_ + "/data"));
  EXPECT_EQ(engine::UserStore::shared().path(),
            folder_ + "/data/" + engine::UserStore::kFileName);
}

TEST_F(HostSessionTest, SeedMakesTheRandomSourcesRepeatable) {
  srand48(99);
  // The lambda takes the first number after seed 1234, which leaves the generator at the second.
  // The comparison can hold only if setUp() seeds it again.
  const long expected = [] {
    srand48(1234);
    return lrand48();
  }();
  host::HostOptions o = options(1);
  o.seed = 1234;
  host::HostSession session(o, {});
  ASSERT_TRUE(session.setUp());
  EXPECT_EQ(lrand48(), expected);
}

TEST_F(HostSessionTest, UnknownSceneAndUnusableDataFolderStopBeforeAnyFrame) {
  host::HostOptions o = options(10);
  o.scene = "nowhere";
  host::HostSession unknown(o, {});
  EXPECT_FALSE(unknown.start());
  EXPECT_THAT(unknown.error(), testing::StartsWith("no scene named \"nowhere\" (scenes: empty "));

  const std::string file = folder_ + "/plain-file";
  std::FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  o = options(10);
  // A folder cannot be made beneath a plain file, whatever the user's permissions, so this fails
  // the same way everywhere.
  o.dataDir = file + "/data";
  host::HostSession unusable(o, {});
  EXPECT_FALSE(unusable.start());
  EXPECT_NE(unusable.error().find("cannot use the data folder " + file + "/data"),
            std::string::npos)
      << unusable.error();
  EXPECT_EQ(framesRun(), 0u);
}

TEST_F(HostSessionTest, EventsPastTheLastFrameAreReported) {
  // Ten frames are numbered 0 to 9, so frame 3 is in range and frame 10 is the first one past the
  // end. start() reports it in a single line, before any frame runs.
  host::HostSession session(options(10), script("3 back\n10 back\n"));
  ASSERT_TRUE(session.start());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0],
            "lumigrid: input script line 2 and later: frame 10 is past the last frame (10 frames), "
            "not applied");
}

}  // namespace
