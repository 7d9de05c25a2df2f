// Deferred releases. Ref::autorelease() puts one reference into the current pool; clear() releases
// them all. The Director drains the current pool after every frame.
//
// There is always a current pool (a process-wide one at the bottom). Constructing an
// AutoreleasePool object pushes it as the current pool; destroying it drains it and pops it, so a
// scope can create many temporary objects and free them at its end. Pools must be destroyed in the
// reverse order of their construction.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
 public:
  AutoreleasePool();
  ~AutoreleasePool();
  AutoreleasePool(const AutoreleasePool&) = delete;
  AutoreleasePool& operator=(const AutoreleasePool&) = delete;

  // The innermost pool.
  static AutoreleasePool& current();

  void addObject(Ref* object);
  // Releases every object handed to the pool, including those auto-released while it drains.
  void clear();
  bool contains(const Ref* object) const;
  std::size_t size() const { return objects_.size(); }

 private:
  struct BottomTag {};
  explicit AutoreleasePool(BottomTag);
  static AutoreleasePool& bottom();

  std::vector<Ref*> objects_;
};

}  // namespace engine
