#include "engine/keypad_dispatcher.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/ref.h"

namespace engine {

struct KeypadDispatcher::Entry {
  KeypadDelegate* delegate = nullptr;
  bool removed = false;
};

KeypadDelegate::~KeypadDelegate() {
  if (dispatcher_) dispatcher_->removeDelegate(this);
}

KeypadDispatcher::~KeypadDispatcher() {
  removeAllDelegates();
}

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
  if (!delegate) {
    log("KeypadDispatcher::addDelegate: null delegate ignored");
    return;
  }
  if (isRegistered(delegate)) {
    log("KeypadDispatcher::addDelegate: delegate already registered; ignored");
    return;
  }
  if (delegate->dispatcher_ && delegate->dispatcher_ != this) {
    delegate->dispatcher_->removeDelegate(delegate);
  }
  auto entry = std::make_shared<Entry>();
  entry->delegate = delegate;
  entries_.push_back(std::move(entry));
  delegate->dispatcher_ = this;
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const std::shared_ptr<Entry>& e) { return e->delegate == delegate; });
  if (it == entries_.end()) return;
  (*it)->removed = true;
  entries_.erase(it);
  if (delegate->dispatcher_ == this) delegate->dispatcher_ = nullptr;
}

void KeypadDispatcher::removeAllDelegates() {
  for (const auto& entry : entries_) {
    entry->removed = true;
    if (entry->delegate->dispatcher_ == this) entry->delegate->dispatcher_ = nullptr;
  }
  entries_.clear();
}

bool KeypadDispatcher::isRegistered(const KeypadDelegate* delegate) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const std::shared_ptr<Entry>& e) { return e->delegate == delegate; });
}

void KeypadDispatcher::dispatchBackClicked() {
  std::vector<std::shared_ptr<Entry>> snapshot = entries_;
  for (const auto& entry : snapshot) {
    if (entry->removed) continue;
    // A delegate that is a Ref stays alive through its own handler.
    RefPtr<Ref> alive(dynamic_cast<Ref*>(entry->delegate));
    entry->delegate->keyBackClicked();
  }
}

}  // namespace engine
