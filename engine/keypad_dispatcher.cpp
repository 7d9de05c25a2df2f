/*
 * Converts between key codes and names, and routes key events to registered delegates. Each
 * registration is a shared Entry, held by the list, by the copy a dispatch walks and by the record
 * of who took a key. Removal marks the Entry before dropping it from the list, so holders of the
 * other references can tell that its delegate pointer must no longer be used.
 */
#include "engine/keypad_dispatcher.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/ref.h"

namespace engine {

namespace {

struct NamedKey {
  const char* name;
  KeyCode key;
};
constexpr NamedKey kNamedKeys[] = {{"left", KeyCode::Left},   {"right", KeyCode::Right},
                                   {"up", KeyCode::Up},       {"down", KeyCode::Down},
                                   {"tab", KeyCode::Tab},     {"enter", KeyCode::Enter},
                                   {"space", KeyCode::Space}};
// "a" .. "z", each with its terminating zero.
constexpr char kLetterNames[] = "a\0b\0c\0d\0e\0f\0g\0h\0i\0j\0k\0l\0m\0n\0o\0p\0q\0r\0s\0t\0u\0v\0w\0x\0y\0z";

}  // namespace

std::optional<KeyCode> letterKey(char c) {
  // Letter codes are those of the capitals, so 'q' is folded to 'Q' (81) before the cast.
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c < 'A' || c > 'Z') return std::nullopt;
  return static_cast<KeyCode>(c);
}

const char* keyName(KeyCode key) {
  for (const NamedKey& k : kNamedKeys) {
    if (k.key == key) return k.name;
  }
  const int code = static_cast<int>(key);
  // Each name takes two bytes, the letter and its zero, so 'C' gives offset 4 and the result reads
  // "c". The pointer leads into static storage and needs no freeing.
  if (code >= 'A' && code <= 'Z') return kLetterNames + 2 * (code - 'A');
  return "?";
}

std::optional<KeyCode> keyFromName(std::string_view name) {
  for (const NamedKey& k : kNamedKeys) {
    if (name == k.name) return k.key;
  }
  // Only lower-case names count here, so "A" gives no key although letterKey accepts 'A'.
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return letterKey(name[0]);
  return std::nullopt;
}

struct KeypadDispatcher::Entry {
  KeypadDelegate* delegate = nullptr;
  bool removed = false;
};

KeypadDelegate::~KeypadDelegate() {
  // dispatcher_ is set only while registered, so a delegate that was removed, or whose dispatcher
  // went first, skips this.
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
  // A delegate has one back pointer, so it must leave its old dispatcher first; otherwise its
  // destructor would unregister it from the new one only.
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
  // A null or unknown delegate ends here, before `delegate` is dereferenced below.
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
  keysDown_.clear();
}

bool KeypadDispatcher::isRegistered(const KeypadDelegate* delegate) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const std::shared_ptr<Entry>& e) { return e->delegate == delegate; });
}

void KeypadDispatcher::dispatchBackClicked() {
  // Handlers may add or remove delegates, which would invalidate iterators into entries_. The copy
  // also keeps each Entry alive, so its `removed` flag can still be read.
  std::vector<std::shared_ptr<Entry>> snapshot = entries_;
  for (const auto& entry : snapshot) {
    if (entry->removed) continue;
    // A delegate that is a Ref stays alive through its own handler.
    RefPtr<Ref> alive(dynamic_cast<Ref*>(entry->delegate));
    entry->delegate->keyBackClicked();
  }
}

void KeypadDispatcher::dispatchKeyPressed(KeyCode key) {
  // A repeated press forgets the earlier taker, so if nobody takes the new press, the later
  // release reaches no one.
  keysDown_.erase(key);
  std::vector<std::shared_ptr<Entry>> snapshot = entries_;
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
    const std::shared_ptr<Entry>& entry = *it;
    if (entry->removed) continue;
    RefPtr<Ref> alive(dynamic_cast<Ref*>(entry->delegate));
    if (entry->delegate->keyPressed(key)) {
      // Stored even if the handler has just removed its own delegate: the flag in the Entry then
      // stops the release.
      keysDown_[key] = entry;
      return;
    }
  }
}

void KeypadDispatcher::dispatchKeyReleased(KeyCode key) {
  auto it = keysDown_.find(key);
  if (it == keysDown_.end()) return;
  // The Entry is copied and its record erased before the call, because the handler may press or
  // cancel keys and so change the map under the iterator.
  std::shared_ptr<Entry> entry = it->second;
  keysDown_.erase(it);
  if (entry->removed) return;
  RefPtr<Ref> alive(dynamic_cast<Ref*>(entry->delegate));
  entry->delegate->keyReleased(key);
}

}  // namespace engine
