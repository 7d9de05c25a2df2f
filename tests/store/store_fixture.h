// A scratch folder per test and a capture of everything logged while it runs.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/log_capture.h"

class StoreTest : public testing::Test {
 protected:
  void SetUp() override {
    // The six X are the part mkdtemp requires and overwrites in place, so the template has to be a
    // writable string, and afterwards it holds the name of the created folder.
    std::string pattern = testing::TempDir() + "lumigrid_store_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
  }

  std::string file(const std::string& name) const { return folder_ + "/" + name; }

  static std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Copies raw bytes, zeros included; a file that cannot be opened gives an empty string.
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }

  std::string folder_;
  LogCapture log;
};
