// Where a frame's pixels can differ from those of the frame drawn before it, found by comparing
// the two frames' records (FrameRecord) item by item.
//
// The items of both frames are matched in drawing order (a matched pair draws exactly the same
// thing). Every pixel outside the boxes of the items left unmatched - in the old frame, what went
// away or moved from there; in the new one, what appeared or moved there - is covered by the same
// matched items, in the same order, in both frames, and so comes out the same. Drawing the new
// frame again only inside those boxes, over the old frame's pixels, therefore gives exactly the
// full drawing of the new frame.
//
// The boxes are merged into at most kMaxBoxes that do not overlap; a frame whose size or clear
// colour changed, or whose predecessor is not known, is damaged everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/frame_record.h"

namespace engine {

class FrameDamage {
 public:
  static constexpr std::size_t kMaxBoxes = 8;
  // Boxes closer than this many extra pixels of area are drawn as one: each box costs a pass.
  static constexpr long long kMergeSlack = 64 * 64;
  // How far ahead in the old frame a match is looked for: beyond that, an item counts as new.
  static constexpr std::size_t kLookAhead = 512;

  // The damage of `next` against `shown`; empty when the two draw the same pixels.
  const std::vector<PixelBox>& compare(const FrameRecord& shown, const FrameRecord& next);
  const std::vector<PixelBox>& boxes() const { return boxes_; }
  // Pixels inside the boxes.
  long long area() const;

 private:
  void matchItems(const FrameRecord& shown, const FrameRecord& next);
  // The first item of `shown` after `after` that draws what `item` of `next` draws, or npos.
  std::size_t findInShown(const FrameRecord& shown, const FrameRecord& next, const FrameRecord::Item& item,
                          std::size_t after);
  void addBox(PixelBox box);
  void capBoxes();

  std::vector<PixelBox> boxes_;
  std::vector<std::pair<std::uint64_t, std::size_t>> shownByHash_;  // (hash, index), sorted; built when needed
  std::vector<bool> shownMatched_;
};

}  // namespace engine
