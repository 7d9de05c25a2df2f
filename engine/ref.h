// Reference counting for every engine object, the intrusive owner RefPtr, and the member-function
// selectors that callbacks (scheduler, actions, notifications) are made of.
//
// Ownership rules: an object starts with one reference, owned by whoever called `new`. Factories
// (`static T* create(...)`) hand that reference to the current AutoreleasePool, which the Director
// drains after every frame, so a created object lives until the end of the frame unless someone
// retains it. A node retains its children, an action its target while it runs; the scheduler and
// the dispatchers retain nothing. Every other plain pointer is non-owning.
//
// Ref objects must be allocated with `new` (release() deletes them). Single-threaded: all engine
// objects belong to the engine's main thread.
#pragma once

#include <cstddef>
#include <utility>

namespace engine {

class Node;
class Ref;

class Ref {
 public:
  Ref() = default;
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  void retain();
  // Drops one reference; the object deletes itself when none is left. Releasing an object that
  // has no reference left is logged and ignored instead of freeing it twice.
  void release();
  // Hands one reference to the current AutoreleasePool, released when the pool is drained.
  Ref* autorelease();
  unsigned referenceCount() const { return referenceCount_; }

 private:
  unsigned referenceCount_ = 1;
};

// Member-function selectors: a callback is a target Ref plus one of these.
using SelCallFunc = void (Ref::*)();
using SelCallFuncN = void (Ref::*)(Node*);
using SelCallFuncND = void (Ref::*)(Node*, void*);
using SelCallFuncO = void (Ref::*)(Ref*);
using SelSchedule = void (Ref::*)(float);

// Intrusive owner: holds one reference for as long as it points at an object. Constructing from a
// raw pointer retains it (the raw pointer's own reference stays with its owner); adopt() takes
// over a reference the caller already holds (for example straight from `new`).
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(std::nullptr_t) {}
  RefPtr(T* object) : object_(object) {
    if (object_) object_->retain();
  }
  RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
  RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <class U>
  RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
  ~RefPtr() { reset(); }

  RefPtr& operator=(const RefPtr& other) {
    RefPtr copy(other);
    swap(copy);
    return *this;
  }
  RefPtr& operator=(RefPtr&& other) noexcept {
    RefPtr moved(std::move(other));
    swap(moved);
    return *this;
  }
  RefPtr& operator=(T* object) {
    RefPtr copy(object);
    swap(copy);
    return *this;
  }

  static RefPtr adopt(T* object) {
    RefPtr result;
    result.object_ = object;
    return result;
  }

  void reset() {
    if (T* old = std::exchange(object_, nullptr)) old->release();
  }
  void swap(RefPtr& other) noexcept { std::swap(object_, other.object_); }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.object_ == b.object_; }
  friend bool operator==(const RefPtr& a, const T* b) { return a.object_ == b; }

 private:
  T* object_ = nullptr;
};

// The body of a plain factory: `static T* create() { return initialized(new T()); }`. Runs the
// new object's init() and hands its reference to the current AutoreleasePool; when init() fails
// the object is freed and the result is null. (The `new` stays in the class, whose constructor
// may be protected.)
template <class T>
T* initialized(T* object) {
  if (!object->init()) {
    object->release();
    return nullptr;
  }
  object->autorelease();
  return object;
}

}  // namespace engine

// Selector helpers: `schedule_selector(MyLayer::tick)` turns a member of a class derived from
// Ref into the selector type the engine stores.
#define callfunc_selector(SELECTOR) static_cast<::engine::SelCallFunc>(&SELECTOR)
#define callfuncN_selector(SELECTOR) static_cast<::engine::SelCallFuncN>(&SELECTOR)
#define callfuncND_selector(SELECTOR) static_cast<::engine::SelCallFuncND>(&SELECTOR)
#define callfuncO_selector(SELECTOR) static_cast<::engine::SelCallFuncO>(&SELECTOR)
#define schedule_selector(SELECTOR) static_cast<::engine::SelSchedule>(&SELECTOR)
