/*
 * Plays the stored sound file through the shared music box when the action is updated, whatever
 * its progress.
 */
#include "ZQFramework.x5/ZQPlaySFX.h"

#include "ZQFramework.x5/ZQMusicBox.h"

ZQPlaySFX* ZQPlaySFX::actionWithSfxFile(const std::string& file) {
  auto* play = new ZQPlaySFX();
  play->file_ = file;
  play->autorelease();
  return play;
}

void ZQPlaySFX::update(float /*t*/) {
  ZQMusicBox::sharedEngine()->playEffect(file_);
}
