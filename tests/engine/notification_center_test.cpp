/*
 * Exercises the shared notification center: adding and removing observers, filtering by the posted
 * object, and changing the list while a post is running. Observers are either member functions of
 * a Listener or plain lambdas. Both kinds append to the fixture's heard_ list, so its contents
 * show who was called and in what order.
 */
#include "engine/notification_center.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct Listener : Ref {
  explicit Listener(std::vector<std::string>* out, std::string name)
      : out_(out), name_(std::move(name)) {}
  // Adds a suffix when an object came with the post, so the expected lists also show that the
  // argument was passed on.
  void heard(Ref* object) { out_->push_back(name_ + (object ? " with object" : "")); }
  std::vector<std::string>* out_;
  std::string name_;
};

class NotificationTest : public ::testing::Test {
 protected:
  // The center outlives the test. An observer left in it would later write to a heard_ that no
  // longer exists.
  void TearDown() override { center()->removeEverything(); }
  static NotificationCenter* center() { return NotificationCenter::sharedNotificationCenter(); }
  std::vector<std::string> heard_;
};

}  // namespace

TEST_F(NotificationTest, ObserversAreCalledInOrderOfAdding) {
  RefPtr<Listener> a = RefPtr<Listener>::adopt(new Listener(&heard_, "a"));
  RefPtr<Listener> b = RefPtr<Listener>::adopt(new Listener(&heard_, "b"));
  // b is added before a, so the result cannot be mistaken for alphabetical order.
  center()->addObserver(b.get(), callfuncO_selector(Listener::heard), "save", nullptr);
  center()->addObserver(a.get(), callfuncO_selector(Listener::heard), "save", nullptr);
  center()->addObserver(a.get(), callfuncO_selector(Listener::heard), "save",
                        nullptr);  // twice: once
  center()->addObserver(a.get(), callfuncO_selector(Listener::heard), "other", nullptr);
  center()->postNotification("save");
  EXPECT_EQ(heard_, (std::vector<std::string>{"b", "a"}));
  center()->removeObserver(b.get(), "save");
  heard_.clear();
  center()->postNotification("save");
  EXPECT_EQ(heard_, (std::vector<std::string>{"a"}));
  // Two are left to remove, "save" and "other"; the repeated "save" was not stored a second time.
  EXPECT_EQ(center()->removeAllObservers(a.get()), 2);
  center()->postNotification("save");
  EXPECT_EQ(heard_.size(), 1u);
}

TEST_F(NotificationTest, ObjectFilterAndFunctionObservers) {
  RefPtr<Listener> a = RefPtr<Listener>::adopt(new Listener(&heard_, "a"));
  RefPtr<Ref> sender = RefPtr<Ref>::adopt(new Ref());
  RefPtr<Ref> stranger = RefPtr<Ref>::adopt(new Ref());
  center()->addObserver(a.get(), callfuncO_selector(Listener::heard), "ended", sender.get());
  center()->addObserver(
      a.get(), [&](Ref* o) { heard_.push_back(o == stranger.get() ? "fn stranger" : "fn"); },
      "ended", nullptr);
  center()->postNotification("ended", stranger.get());
  center()->postNotification("ended", sender.get());
  // The stranger's post skips a, which listens only for sender. The lambda has a null filter and
  // hears both posts.
  EXPECT_EQ(heard_, (std::vector<std::string>{"fn stranger", "a with object", "fn"}));
}

TEST_F(NotificationTest, ObserverRemovedWhilePostingIsNotCalled) {
  RefPtr<Listener> b = RefPtr<Listener>::adopt(new Listener(&heard_, "b"));
  RefPtr<Ref> owner = RefPtr<Ref>::adopt(new Ref());
  center()->addObserver(
      owner.get(),
      [&](Ref*) {
        heard_.push_back("first");
        // b is still waiting its turn in this post, so the removal has to take effect at once and
        // not just for the next post.
        center()->removeAllObservers(b.get());
        // An observer added during a post is not called by that same post.
        center()->addObserver(
            owner.get(), [&](Ref*) { heard_.push_back("late"); }, "n", nullptr);
      },
      "n", nullptr);
  center()->addObserver(b.get(), callfuncO_selector(Listener::heard), "n", nullptr);
  center()->postNotification("n");
  EXPECT_EQ(heard_, (std::vector<std::string>{"first"}));
}
