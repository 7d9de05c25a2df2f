// One finger on the screen, in design points (origin bottom-left, y up).
#pragma once

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

class Touch : public Ref {
 public:
  Touch(int id, const Vec2& location)
      : id_(id), start_(location), previous_(location), location_(location) {}

  int getID() const { return id_; }
  Vec2 getLocation() const { return location_; }
  // Where the touch was at the event before the current one.
  Vec2 getPreviousLocation() const { return previous_; }
  // Where the touch began.
  Vec2 getStartLocation() const { return start_; }
  Vec2 getDelta() const { return location_ - previous_; }

  // The dispatcher moves the touch; the previous location becomes the old current one.
  void moveTo(const Vec2& location) {
    previous_ = location_;
    location_ = location;
  }

 private:
  int id_;
  Vec2 start_;
  Vec2 previous_;
  Vec2 location_;
};

}  // namespace engine
