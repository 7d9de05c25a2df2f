#include "engine/autorelease_pool.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/ref.h"

namespace engine {
namespace {

std::vector<AutoreleasePool*>& poolStack() {
  static std::vector<AutoreleasePool*> stack;
  return stack;
}

}  // namespace

AutoreleasePool::AutoreleasePool() {
  bottom();  // the process-wide pool always sits below every scoped one
  poolStack().push_back(this);
}

AutoreleasePool::AutoreleasePool(BottomTag) {
  poolStack().push_back(this);
}

AutoreleasePool& AutoreleasePool::bottom() {
  // Never destroyed: objects may still be handed to it while the process exits.
  static AutoreleasePool* pool = new AutoreleasePool(BottomTag{});
  return *pool;
}

AutoreleasePool::~AutoreleasePool() {
  clear();
  auto& stack = poolStack();
  if (!stack.empty() && stack.back() == this) {
    stack.pop_back();
  } else {
    log("AutoreleasePool destroyed out of order");
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
  }
}

AutoreleasePool& AutoreleasePool::current() {
  bottom();
  return *poolStack().back();
}

void AutoreleasePool::addObject(Ref* object) {
  if (object) objects_.push_back(object);
}

void AutoreleasePool::clear() {
  // A destructor run by a release may auto-release further objects into this pool: keep draining
  // until nothing is left.
  while (!objects_.empty()) {
    std::vector<Ref*> batch;
    batch.swap(objects_);
    for (Ref* object : batch) object->release();
  }
}

bool AutoreleasePool::contains(const Ref* object) const {
  return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
