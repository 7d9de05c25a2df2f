// The Back key (Escape or Backspace on the desktop) goes to every registered delegate, in the
// order they registered. Safe during dispatch like the touch dispatcher: a delegate added while
// dispatching is first called at the next press, a removed one is not called again. Delegates
// are not retained; a KeypadDelegate unregisters itself when destroyed.
#pragma once

#include <memory>
#include <vector>

namespace engine {

class KeypadDispatcher;

class KeypadDelegate {
 public:
  virtual ~KeypadDelegate();
  virtual void keyBackClicked() {}

 private:
  friend class KeypadDispatcher;
  KeypadDispatcher* dispatcher_ = nullptr;
};

class KeypadDispatcher {
 public:
  KeypadDispatcher() = default;
  ~KeypadDispatcher();
  KeypadDispatcher(const KeypadDispatcher&) = delete;
  KeypadDispatcher& operator=(const KeypadDispatcher&) = delete;

  // Adding a delegate twice is logged and ignored.
  void addDelegate(KeypadDelegate* delegate);
  void removeDelegate(KeypadDelegate* delegate);
  void removeAllDelegates();
  bool isRegistered(const KeypadDelegate* delegate) const;
  // The host reports a Back key press.
  void dispatchBackClicked();

 private:
  struct Entry;
  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace engine
