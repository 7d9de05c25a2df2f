// One picture to fetch: a folder and a user id, with the settings of the first load that asked
// for it and the downloaders waiting for it (private to the picture queue's files).
#pragma once

#include <string>
#include <vector>

#include "social/PictureDownloader.h"

struct PictureJob {
  std::string directory;
  std::string uid;
  PictureDownloader::Settings settings;
  // Guarded by the queue's lock; a downloader takes itself out before it goes away.
  std::vector<PictureDownloader::Batch*> waiting;
};
