// An instant action that plays a sound effect through the music box: one step of a sequence.
#pragma once

#include <string>

#include "engine/action_instant.h"

class ZQPlaySFX : public engine::ActionInstant {
 public:
  static ZQPlaySFX* actionWithSfxFile(const std::string& file);
  void update(float t) override;
  const std::string& getFile() const { return file_; }

 private:
  std::string file_;
};
