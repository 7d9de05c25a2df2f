// Content files that arrive after the game has started (a browser fetches the pictures and the
// music the first screens do not need while the player is already in the menu).
//
// The host says which files will come (`expect`), with the size of each picture, before the game
// asks for any of them, and tells of each one that has arrived (`arrived`). Until then a picture
// asked for is a transparent texture of its size, which takes the file's pixels when it arrives,
// so every sprite made from it shows it from then on; music asked for plays when its file is in
// (unless other music was asked for meanwhile); an effect plays nothing. Nothing of this is
// logged as a missing file. Where no host expects anything, every file is there from the start.
#pragma once

#include <map>
#include <string>

namespace engine {

class LateContent {
 public:
  static LateContent& shared();

  // `name` is the file's name relative to the search paths; the calls below also take the full
  // path a search path gives it (a font's atlas is asked for so). A picture
  // gives its size in pixels; other files give 0 x 0. A name already in is logged and ignored.
  void expect(const std::string& name, int width, int height);
  bool isExpected(const std::string& name) const;
  // The size of an expected picture; false when `name` is no expected picture.
  bool pictureSize(const std::string& name, int& width, int& height) const;
  std::size_t pending() const { return expected_.size(); }

  // The file is now readable where the search paths find it: pictures made for it take its pixels
  // and music waiting for it starts. A name that was not expected is logged and ignored.
  void arrived(const std::string& name);

  // `name` relative to the search path it starts with, else as it is.
  static std::string keyOf(const std::string& name);

  // Back to nothing expected; for tests.
  void reset() { expected_.clear(); }

 private:
  struct Size {
    int width;
    int height;
  };
  std::map<std::string, Size> expected_;
};

}  // namespace engine
