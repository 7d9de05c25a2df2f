/*
 * Keeps one list of registrations in the order added and calls those that match a posted name and
 * sender. A registration carries either a member function pointer or a std::function, and its
 * target pointer is the key for removal. Removal marks the shared entry as well as erasing it,
 * because a post in progress walks its own copy of the list and would not notice the erase.
 */
#include "engine/notification_center.h"

#include <algorithm>

#include "engine/log.h"

namespace engine {

struct NotificationCenter::Observer {
  Ref* target = nullptr;  // not retained
  SelCallFuncO selector = nullptr;
  std::function<void(Ref*)> function;
  std::string name;
  Ref* object = nullptr;  // not retained; null hears every sender
  // Outlives the erase: a running post still holds the entry in its copy and reads this flag
  // before calling.
  bool removed = false;
};

NotificationCenter* NotificationCenter::sharedNotificationCenter() {
  static NotificationCenter* center = new NotificationCenter();
  return center;
}

void NotificationCenter::addObserver(Ref* target, SelCallFuncO selector, const std::string& name,
                                     Ref* object) {
  if (!target || !selector) {
    log("NotificationCenter::addObserver: null target or selector for \"%s\" ignored",
        name.c_str());
    return;
  }
  bool known = std::any_of(observers_.begin(), observers_.end(), [&](const auto& o) {
    return o->target == target && o->selector == selector && o->name == name && o->object == object;
  });
  if (known) return;
  auto observer = std::make_shared<Observer>();
  observer->target = target;
  observer->selector = selector;
  observer->name = name;
  observer->object = object;
  observers_.push_back(std::move(observer));
}

// Registering twice here calls the function twice, since std::function objects cannot be compared
// for equality. A null owner is accepted.
void NotificationCenter::addObserver(Ref* owner, std::function<void(Ref*)> function,
                                     const std::string& name, Ref* object) {
  if (!function) {
    log("NotificationCenter::addObserver: empty function for \"%s\" ignored", name.c_str());
    return;
  }
  auto observer = std::make_shared<Observer>();
  observer->target = owner;
  observer->function = std::move(function);
  observer->name = name;
  observer->object = object;
  observers_.push_back(std::move(observer));
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
  std::erase_if(observers_, [&](const std::shared_ptr<Observer>& o) {
    bool match = o->target == target && o->name == name;
    if (match) o->removed = true;
    return match;
  });
}

int NotificationCenter::removeAllObservers(Ref* target) {
  return static_cast<int>(std::erase_if(observers_, [&](const std::shared_ptr<Observer>& o) {
    bool match = o->target == target;
    if (match) o->removed = true;
    return match;
  }));
}

void NotificationCenter::removeEverything() {
  for (const auto& o : observers_) o->removed = true;
  observers_.clear();
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
  // Copies the shared pointers, so a callback that adds an observer cannot invalidate this loop,
  // and a function that removes itself stays alive until it returns.
  std::vector<std::shared_ptr<Observer>> snapshot = observers_;
  for (const auto& o : snapshot) {
    if (o->removed || o->name != name) continue;
    if (o->object && o->object != object) continue;
    if (o->selector) {
      (o->target->*o->selector)(object);
    } else {
      o->function(object);
    }
  }
}

// Counts registrations for the name whatever sender they are limited to.
int NotificationCenter::observerCount(const std::string& name) const {
  return static_cast<int>(std::count_if(observers_.begin(), observers_.end(),
                                        [&](const auto& o) { return o->name == name; }));
}

}  // namespace engine
