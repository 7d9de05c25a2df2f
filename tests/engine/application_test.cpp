/*
 * Checks that constructing an Application subclass publishes it as the shared instance, that
 * life-cycle calls made through that base pointer reach the overrides, and that destroying the
 * object sets the pointer back to null.
 */
#include "engine/application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingApp : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override {
    events.push_back("launched");
    return true;
  }
  void applicationDidEnterBackground() override { events.push_back("background"); }
  void applicationWillEnterForeground() override { events.push_back("foreground"); }
  std::vector<std::string> events;
};

}  // namespace

TEST(Application, TheLiveInstanceIsSharedAndReceivesTheLifeCycle) {
  EXPECT_EQ(engine::Application::sharedApplication(), nullptr);
  {
    // The inner scope ends the life of app before the last check, which expects no instance again.
    RecordingApp app;
    engine::Application* shared = engine::Application::sharedApplication();
    ASSERT_EQ(shared, &app);
    EXPECT_TRUE(shared->applicationDidFinishLaunching());
    shared->applicationDidEnterBackground();
    shared->applicationWillEnterForeground();
    EXPECT_EQ(app.events, (std::vector<std::string>{"launched", "background", "foreground"}));
  }
  EXPECT_EQ(engine::Application::sharedApplication(), nullptr);
}
