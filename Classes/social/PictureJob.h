// The job of one picture download, shared by the downloader and its worker (private to the
// downloader's files).
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "social/PictureDownloader.h"

// Copied at the start and shared by the downloader and its worker until both are done with it.
struct PictureDownloader::Job {
  std::string directory;
  std::vector<std::string> uids;
  Settings settings;
  std::atomic<bool> completed{false};
};
