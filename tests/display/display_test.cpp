// The host's display: its options, the window size on small screens, mouse points to design
// points, headless screenshots of the engine showcase, and falling back to headless without a
// display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "desktop/display_options.h"
#include "desktop/engine_showcase_scene.h"
#include "desktop/host_main.h"
#include "desktop/window_host.h"
#include "engine/director.h"
#include "engine/texture.h"
#include "support/log_capture.h"

namespace {

namespace fs = std::filesystem;
using host::DisplayOptions;

// Only the extra options are filled in and the other fields keep their defaults, so DisplayOptions
// is tested without parsing a command line.
host::HostOptions withExtra(std::map<std::string, std::vector<std::string>> extra) {
  host::HostOptions options;
  options.extra = std::move(extra);
  return options;
}

// Success is told by the returned optional; the error text is looked at only for the rejected
// rows.
TEST(DisplayOptions, ReadsGoodValuesAndNamesBadOnes) {
  std::string error;
  std::optional<DisplayOptions> none = DisplayOptions::fromHost(withExtra({}), &error);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->designSize(), engine::Size(320, 480));
  // Twice the design size each way, so the scale is 2 when none is asked for.
  EXPECT_EQ(none->headlessFrameSize(), engine::Size(640, 960));
  EXPECT_FALSE(none->wantsScreenshots());

  std::optional<DisplayOptions> all = DisplayOptions::fromHost(
      withExtra({{"--tall", {}}, {"--scale", {"1.5"}}, {"--screenshot", {"a.png"}}, {"--screenshot-every", {"30", "shots"}}}),
      &error);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->designSize(), engine::Size(320, 568));
  // The tall design times the scale: 320 x 1.5 = 480 and 568 x 1.5 = 852.
  EXPECT_EQ(all->headlessFrameSize(), engine::Size(480, 852));
  EXPECT_EQ(all->screenshotEvery, 30);
  EXPECT_EQ(all->screenshotDir, "shots");

  // Each message is looked for as a part of the error, so a row may give just the words that
  // matter. "nan" has its own row because the standard number parsers accept it and it compares
  // false with both limits; "5x" catches a parser that stops at the first letter.
  const struct {
    std::map<std::string, std::vector<std::string>> extra;
    const char* message;
  } bad[] = {
      {{{"--scale", {"two"}}}, "--scale needs a number from 1 to 8, not \"two\""},
      {{{"--scale", {"0.5"}}}, "--scale needs a number from 1 to 8"},
      {{{"--scale", {"nan"}}}, "--scale needs a number"},
      {{{"--screenshot", {""}}}, "--screenshot needs a file name"},
      {{{"--screenshot-every", {"0", "d"}}}, "--screenshot-every needs a whole number of frames >= 1, not \"0\""},
      {{{"--screenshot-every", {"5x", "d"}}}, "not \"5x\""},
      {{{"--screenshot-every", {"5", ""}}}, "--screenshot-every needs a folder"},
  };
  for (const auto& c : bad) {
    // Without this a message left by the row before could satisfy this one.
    error.clear();
    EXPECT_FALSE(DisplayOptions::fromHost(withExtra(c.extra), &error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(DisplayOptions, WindowScaleShrinksToTheScreenButNotBelowTheDesign) {
  const engine::Size design{320, 480};
  // The expected scale is the smallest of the asked one, screen width / 320 and screen height /
  // 480, but at least 1. For 1920 x 900 the height decides: 900 / 480 = 1.875. For 300 x 400 the
  // height would give 0.83, which is raised to 1. A huge screen never enlarges the asked 1.5.
  const struct {
    float asked;
    engine::Size screen;
    float expected;
  } cases[] = {
      {2, {1920, 1080}, 2},     {2, {1920, 960}, 2},      {2, {1920, 900}, 1.875f},
      {3, {1366, 740}, 1.5417f}, {2, {300, 400}, 1},      {1.5f, {4000, 4000}, 1.5f},
  };
  for (const auto& c : cases) {
    // The tolerance covers the rounded 1.5417, which stands for 740 / 480 = 1.54166...
    EXPECT_NEAR(host::fitWindowScale(c.asked, design, c.screen), c.expected, 1e-3)
        << c.asked << " on " << c.screen.width << " x " << c.screen.height;
  }
}

// Mouse points count y down from the top and design points count it up from the bottom, so the
// window's top left corner becomes (0, 480).
TEST(WindowHost, MousePointsBecomeDesignPointsWhateverTheWindowSize) {
  engine::Director* director = engine::Director::sharedDirector();
  director->reset();
  director->setDesignResolutionSize(320, 480);
  director->setFrameSize(640, 960);
  // A window of 640 x 960 logical points; and a high-density one whose frame has twice the pixels.
  EXPECT_EQ(host::WindowHost::windowToDesign({0, 0}, {640, 960}, {640, 960}), engine::Vec2(0, 480));
  EXPECT_EQ(host::WindowHost::windowToDesign({640, 960}, {640, 960}, {640, 960}), engine::Vec2(320, 0));
  // The point is in units of the 320 x 480 window, not of the 640 x 960 frame: the middle of one
  // must be the middle of the other.
  EXPECT_EQ(host::WindowHost::windowToDesign({160, 240}, {320, 480}, {640, 960}), engine::Vec2(160, 240));
  // A fullscreen window stretched wider than the design (exact fit).
  director->setFrameSize(1920, 1080);
  // Each axis is scaled by itself: 960 / 1920 x 320 = 160, and (1080 - 270) / 1080 x 480 = 360.
  EXPECT_EQ(host::WindowHost::windowToDesign({960, 270}, {1920, 1080}, {1920, 1080}), engine::Vec2(160, 360));
  // The director is shared by the whole process, so the stretched frame must not reach the next
  // test.
  director->reset();
}

// Runs the whole host in this process, with its files kept in a folder made for one test and
// removed after it.
class HostDisplayRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run side by side out of each other's
    // folders.
    dir_ = fs::path(testing::TempDir()) / ("display-" + std::to_string(getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed may have left a folder of the same name; its old pictures would make
    // the exists() checks pass wrongly.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Returns the host's exit status and keeps its error output for the failure messages. The data
  // folder is added to every run, so nothing is read from or saved to the user's own.
  int run(std::vector<std::string> args) {
    args.push_back("--data-dir");
    args.push_back((dir_ / "data").string());
    std::ostringstream out, err;
    const int status = host::runHost(args, out, err);
    errors_ = err.str();
    return status;
  }
  std::string path(const char* name) const { return (dir_ / name).string(); }

  fs::path dir_;
  std::string errors_;
};

// Counts the distinct colours of a picture, a cheap sign that something was drawn.
int distinctColours(const engine::Texture& picture) {
  std::set<std::uint32_t> colours;
  const auto& px = picture.pixels();
  // Looks at one pixel in seven, at four bytes a pixel; the i + 3 in the condition keeps the last
  // read inside the buffer.
  for (std::size_t i = 0; i + 3 < px.size(); i += 4 * 7) {
    // Packs the first three bytes into one number and leaves the fourth out, so pixels that differ
    // only there count as one colour.
    colours.insert(px[i] | px[i + 1] << 8 | px[i + 2] << 16);
  }
  return static_cast<int>(colours.size());
}

TEST_F(HostDisplayRun, HeadlessShowcaseWritesTheLastFrameAndEveryNth) {
  ASSERT_EQ(run({"--headless", "--scene", "engine-showcase", "--frames", "30", "--screenshot", path("last.png"),
                 "--screenshot-every", "10", path("every")}),
            0)
      << errors_;
  for (const char* name : {"every/frame-000010.png", "every/frame-000020.png", "every/frame-000030.png"}) {
    EXPECT_TRUE(fs::exists(dir_ / name)) << name;
  }
  // The run stops after 30 frames, so the periodic shots are just those of frames 10, 20 and 30.
  EXPECT_FALSE(fs::exists(dir_ / "every/frame-000031.png"));
  engine::RefPtr<engine::Texture> last = engine::Texture::createWithImageFile(path("last.png"));
  ASSERT_TRUE(last);
  EXPECT_EQ(last->pixelsWide(), 640);
  EXPECT_EQ(last->pixelsHigh(), 960);
  // An empty frame would have a single colour.
  EXPECT_GT(distinctColours(*last), 50);
  // The last frame and the 30th are the same frame.
  engine::RefPtr<engine::Texture> thirtieth = engine::Texture::createWithImageFile(path("every/frame-000030.png"));
  ASSERT_TRUE(thirtieth);
  // Compares the decoded pixels, not the bytes of the two files.
  EXPECT_EQ(last->pixels(), thirtieth->pixels());
}

// No --frames is given, so the scripted quit ends the run, and the last picture must be written on
// that way out too.
TEST_F(HostDisplayRun, TallScaledFrameAndAScriptedQuitStillGiveTheLastFrame) {
  std::ofstream(path("quit.txt")) << "12 quit\n";
  ASSERT_EQ(run({"--headless", "--scene", "engine-showcase", "--tall", "--scale", "1", "--input", path("quit.txt"),
                 "--screenshot", path("last.png")}),
            0)
      << errors_;
  engine::RefPtr<engine::Texture> last = engine::Texture::createWithImageFile(path("last.png"));
  ASSERT_TRUE(last);
  EXPECT_EQ(last->pixelsWide(), 320);
  EXPECT_EQ(last->pixelsHigh(), 568);
  EXPECT_GT(distinctColours(*last), 50);
}

// Unlike the other runs this one leaves out --headless. Having no display is not a failure: the
// status stays 0 and the screenshot is still made.
TEST_F(HostDisplayRun, WithoutADisplayAWindowRunSaysSoAndRunsHeadless) {
  LogCapture log;
  // The tests run with SDL's offscreen video driver: no screen to open a window on.
  const int status = run({"--scene", "engine-showcase", "--frames", "5", "--screenshot", path("shot.png")});
  EXPECT_EQ(status, 0) << errors_;
  EXPECT_TRUE(log.containsText("running headless"));
  EXPECT_TRUE(fs::exists(path("shot.png")));
}

TEST_F(HostDisplayRun, ScreenshotsThatCannotBeWrittenAreLoggedOnceEachAndTheRunFails) {
  // A folder cannot be made below a plain file whatever rights the user has, which file
  // permissions would not ensure for root.
  std::ofstream(path("plain-file")) << "not a folder\n";
  const std::string underFile = path("plain-file") + "/sub";
  LogCapture log;
  const int status = run({"--headless", "--scene", "engine-showcase", "--frames", "20", "--screenshot",
                          underFile + "/last.png", "--screenshot-every", "5", underFile});
  EXPECT_EQ(status, 1);
  EXPECT_EQ(log.countText("last.png"), 1);  // tried at the last frame, not again at the end
  // Twenty frames with a shot every 5 make four attempts, at 5, 10, 15 and 20, but one line in the
  // log.
  EXPECT_EQ(log.countText("cannot create the screenshot folder"), 1);  // not once per periodic shot
  // Written screenshots keep the status at 0.
  EXPECT_EQ(run({"--headless", "--frames", "2", "--screenshot", path("fine.png")}), 0);
}

// Status 2 stands for unusable options, apart from the 1 of a run whose screenshots failed. The
// --frames 1 bounds the run should the bad scale ever be accepted.
TEST_F(HostDisplayRun, BadDisplayOptionsStopTheHost) {
  EXPECT_EQ(run({"--headless", "--scale", "zero", "--frames", "1"}), 2);
}

}  // namespace
