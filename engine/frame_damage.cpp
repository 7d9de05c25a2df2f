#include "engine/frame_damage.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {
constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
}

const std::vector<PixelBox>& FrameDamage::compare(const FrameRecord& shown, const FrameRecord& next) {
  boxes_.clear();
  if (!shown.holdsFrame() || !next.holdsFrame() || shown.width() != next.width() ||
      shown.height() != next.height() || shown.clearColor() != next.clearColor()) {
    boxes_.push_back(next.frameBox());
    return boxes_;
  }
  matchItems(shown, next);
  return boxes_;
}

long long FrameDamage::area() const {
  long long sum = 0;
  for (const PixelBox& box : boxes_) sum += box.area();
  return sum;
}

void FrameDamage::matchItems(const FrameRecord& shown, const FrameRecord& next) {
  const std::vector<FrameRecord::Item>& old = shown.items();
  shownMatched_.assign(old.size(), false);
  shownByHash_.clear();
  std::size_t from = 0;  // items of `shown` before this one are matched or passed over
  for (const FrameRecord::Item& item : next.items()) {
    if (item.box.empty()) continue;  // draws nothing
    const std::size_t found = findInShown(shown, next, item, from);
    if (found == kNone) {
      addBox(item.box);
      continue;
    }
    shownMatched_[found] = true;
    from = found + 1;
  }
  for (std::size_t i = 0; i < old.size(); ++i) {
    if (!shownMatched_[i] && !old[i].box.empty()) addBox(old[i].box);
  }
}

std::size_t FrameDamage::findInShown(const FrameRecord& shown, const FrameRecord& next,
                                     const FrameRecord::Item& item, std::size_t after) {
  const std::vector<FrameRecord::Item>& old = shown.items();
  // Most items are where they were: the next one still to match.
  while (after < old.size() && old[after].box.empty()) ++after;
  if (after < old.size() && next.sameItem(item, shown, old[after])) return after;
  // Otherwise by hash, the first match in order within reach. The index is built at the first need.
  if (shownByHash_.empty() && !old.empty()) {
    shownByHash_.reserve(old.size());
    for (std::size_t i = 0; i < old.size(); ++i) shownByHash_.emplace_back(old[i].hash, i);
    std::sort(shownByHash_.begin(), shownByHash_.end());
  }
  auto it = std::lower_bound(shownByHash_.begin(), shownByHash_.end(), std::make_pair(item.hash, after));
  for (; it != shownByHash_.end() && it->first == item.hash && it->second < after + kLookAhead; ++it) {
    if (next.sameItem(item, shown, old[it->second])) return it->second;
  }
  return kNone;
}

void FrameDamage::addBox(PixelBox box) {
  // Whatever is cheaper drawn together with the new box joins it, until nothing more does.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
      const PixelBox& other = boxes_[i];
      if (box.overlaps(other) || box.united(other).area() <= box.area() + other.area() + kMergeSlack) {
        box = box.united(other);
        boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(i));
        merged = true;
        break;
      }
    }
  }
  boxes_.push_back(box);
  if (boxes_.size() > kMaxBoxes) capBoxes();
}

// Too many boxes: the two whose union adds the least area become one.
void FrameDamage::capBoxes() {
  std::size_t bestA = 0, bestB = 1;
  long long bestGrowth = std::numeric_limits<long long>::max();
  for (std::size_t a = 0; a < boxes_.size(); ++a) {
    for (std::size_t b = a + 1; b < boxes_.size(); ++b) {
      const long long growth = boxes_[a].united(boxes_[b]).area() - boxes_[a].area() - boxes_[b].area();
      if (growth < bestGrowth) bestGrowth = growth, bestA = a, bestB = b;
    }
  }
  const PixelBox joined = boxes_[bestA].united(boxes_[bestB]);
  boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(bestB));
  boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(bestA));
  addBox(joined);
}

}  // namespace engine
