// Named notifications. Observers register for a name and optionally one sender object; posting
// calls every matching observer in the order they were added. An observer with a null object
// hears the name from every sender.
//
// Observers are not retained: an observer removes itself (removeAllObservers(this)) before it is
// destroyed. Adding or removing observers while a notification is being posted is safe: an
// observer added then first hears the next post, a removed one is not called again.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ref.h"

namespace engine {

class NotificationCenter {
 public:
  static NotificationCenter* sharedNotificationCenter();

  // The same target, selector, name and object twice is ignored.
  void addObserver(Ref* target, SelCallFuncO selector, const std::string& name, Ref* object);
  // A function observer; `owner` names it for removal (removeObserver / removeAllObservers).
  void addObserver(Ref* owner, std::function<void(Ref*)> function, const std::string& name,
                   Ref* object);
  // Every registration of `target` for `name`.
  void removeObserver(Ref* target, const std::string& name);
  // Every registration of `target`; returns how many were removed.
  int removeAllObservers(Ref* target);
  void removeEverything();
  // Calls the observers of `name` whose object is null or `object`, passing `object`.
  void postNotification(const std::string& name, Ref* object = nullptr);
  int observerCount(const std::string& name) const;

 private:
  struct Observer;
  std::vector<std::shared_ptr<Observer>> observers_;
};

}  // namespace engine
