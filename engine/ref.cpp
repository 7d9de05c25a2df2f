/*
 * Keeps the reference count: the release that reaches zero deletes the object, while autorelease
 * leaves the count alone and queues a later release.
 */
#include "engine/ref.h"

#include "engine/autorelease_pool.h"
#include "engine/log.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
  ++referenceCount_;
}

void Ref::release() {
  if (referenceCount_ == 0) {
    log("Ref::release: object %p has no reference left; ignored", static_cast<void*>(this));
    return;
  }
  if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::current().addObject(this);
  return this;
}

}  // namespace engine
