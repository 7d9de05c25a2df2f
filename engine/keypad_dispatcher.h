// The keys of the device: the Back key (Escape or Backspace on the desktop), and on a keyboard the
// arrows, Tab, Enter, Space and the letters.
//
// The Back key goes to every registered delegate, in the order they registered. Other keys go to
// one delegate: the one registered last is asked first (the dialog on top of a screen registers
// after the screen), and the first whose keyPressed returns true takes the key; that delegate
// alone hears the same key's release. A key pressed again before its release is a new press.
//
// Safe during dispatch like the touch dispatcher: a delegate added while dispatching is first
// called at the next event, a removed one is not called again (nor for the release of a key it
// took). Delegates are not retained; a KeypadDelegate unregisters itself when destroyed.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class KeypadDispatcher;

// Letters are their capital's character code; the others lie outside the character range.
enum class KeyCode : int {
  Tab = 9,
  Enter = 13,
  Space = 32,
  A = 'A',
  Z = 'Z',
  Left = 0x100,
  Right,
  Up,
  Down,
};

// The letter key of `c` ('a'..'z' or 'A'..'Z').
std::optional<KeyCode> letterKey(char c);
// Lower-case names: "left", "right", "up", "down", "tab", "enter", "space", "a" .. "z".
const char* keyName(KeyCode key);
std::optional<KeyCode> keyFromName(std::string_view name);

class KeypadDelegate {
 public:
  virtual ~KeypadDelegate();
  virtual void keyBackClicked() {}
  // Return true to take the key (and its release).
  virtual bool keyPressed(KeyCode key) {
    (void)key;
    return false;
  }
  virtual void keyReleased(KeyCode key) { (void)key; }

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
  // The host reports a key going down and up. A release of a key nobody took is ignored.
  void dispatchKeyPressed(KeyCode key);
  void dispatchKeyReleased(KeyCode key);
  // Forgets every key that is down without releasing it (the application left the screen).
  void cancelAllKeys() { keysDown_.clear(); }

 private:
  struct Entry;
  std::vector<std::shared_ptr<Entry>> entries_;
  std::map<KeyCode, std::shared_ptr<Entry>> keysDown_;  // who took each key that is down
};

}  // namespace engine
