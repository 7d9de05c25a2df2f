// Where two frames' drawings differ: exactly nothing for the same frame, the old and new places of
// what moved, what appeared or went, everything for a new clear colour or size, and never more
// than a few boxes, which cover every item that changed.
#include <gtest/gtest.h>

#include <vector>

#include "engine/frame_damage.h"

namespace {

using engine::FrameDamage;
using engine::FrameRecord;
using engine::PixelBox;
using engine::Vertex;

constexpr engine::Color4B kClear{0, 0, 0, 255};
constexpr engine::Color4B kWhite{255, 255, 255, 255};

// A sprite's quad at whole pixels, in the order sprites emit their six vertices.
std::vector<Vertex> quad(float x, float y, float w, float h, engine::Color4B c = kWhite) {
  const Vertex tl{x, y, 0, 0, c}, bl{x, y + h, 0, 1, c}, tr{x + w, y, 1, 0, c}, br{x + w, y + h, 1, 1, c};
  return {tl, bl, tr, tr, bl, br};
}

// A frame of 640 x 960 pixels drawing `quads` in one batch each.
FrameRecord frame(const std::vector<std::vector<Vertex>>& quads, engine::Color4B clear = kClear, int width = 640) {
  FrameRecord record;
  record.start(width, 960, clear);
  for (const auto& q : quads) record.add(nullptr, q.data(), static_cast<int>(q.size()), engine::BlendMode::Alpha, {});
  return record;
}

bool covers(const std::vector<PixelBox>& boxes, const PixelBox& area) {
  for (const PixelBox& b : boxes) {
    if (b.x0 <= area.x0 && b.y0 <= area.y0 && b.x1 >= area.x1 && b.y1 >= area.y1) return true;
  }
  return false;
}

TEST(FrameDamage, TheSameFrameIsUndamagedAndAMovedQuadDamagesBothPlaces) {
  FrameDamage damage;
  const FrameRecord first = frame({quad(10, 10, 20, 20), quad(100, 100, 20, 20), quad(300, 500, 40, 40)});
  EXPECT_TRUE(damage.compare(first, frame({quad(10, 10, 20, 20), quad(100, 100, 20, 20), quad(300, 500, 40, 40)})).empty());

  // The middle quad moves far: its old and new places, one pixel of margin round each, nothing else.
  const auto& moved = damage.compare(first, frame({quad(10, 10, 20, 20), quad(400, 800, 20, 20), quad(300, 500, 40, 40)}));
  EXPECT_EQ(moved.size(), 2u);
  EXPECT_TRUE(covers(moved, {99, 99, 121, 121}));
  EXPECT_TRUE(covers(moved, {399, 799, 421, 821}));
  EXPECT_LE(damage.area(), 2 * 22 * 22);

  // A colour is a change too; so is a quad that appears at the front or goes away.
  EXPECT_TRUE(covers(damage.compare(first, frame({quad(10, 10, 20, 20, kClear), quad(100, 100, 20, 20),
                                                  quad(300, 500, 40, 40)})),
                     {9, 9, 31, 31}));
  const auto& appeared = damage.compare(first, frame({quad(600, 0, 10, 10), quad(10, 10, 20, 20), quad(100, 100, 20, 20),
                                                      quad(300, 500, 40, 40)}));
  EXPECT_EQ(appeared.size(), 1u) << "what follows the new quad still matches";
  EXPECT_TRUE(covers(appeared, {599, 0, 611, 11}));
  const auto& gone = damage.compare(first, frame({quad(10, 10, 20, 20), quad(300, 500, 40, 40)}));
  EXPECT_EQ(gone.size(), 1u);
  EXPECT_TRUE(covers(gone, {99, 99, 121, 121}));

  // Off the frame draws nothing and damages nothing.
  EXPECT_TRUE(damage.compare(first, frame({quad(10, 10, 20, 20), quad(100, 100, 20, 20), quad(300, 500, 40, 40),
                                           quad(-500, -500, 20, 20)}))
                  .empty());
}

TEST(FrameDamage, AnotherClearColourSizeOrUnknownFrameIsDamagedEverywhere) {
  FrameDamage damage;
  const FrameRecord first = frame({quad(10, 10, 20, 20)});
  const PixelBox whole{0, 0, 640, 960};
  const struct {
    const char* what;
    FrameRecord next;
  } cases[] = {
      {"clear colour", frame({quad(10, 10, 20, 20)}, kWhite)},
      {"size", frame({quad(10, 10, 20, 20)}, kClear, 600)},
  };
  for (const auto& c : cases) {
    const auto& boxes = damage.compare(first, c.next);
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    EXPECT_EQ(boxes[0], c.next.frameBox()) << c.what;
  }
  FrameRecord forgotten = first;
  forgotten.forget();
  const auto& boxes = damage.compare(forgotten, first);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], whole);
}

TEST(FrameDamage, ManyScatteredChangesBecomeAFewBoxesCoveringThemAll) {
  std::vector<std::vector<Vertex>> before, after;
  for (int i = 0; i < 40; ++i) {
    const float x = static_cast<float>((i * 157) % 600), y = static_cast<float>((i * 311) % 900);
    before.push_back(quad(x, y, 8, 8));
    after.push_back(quad(x + 2, y, 8, 8));
  }
  FrameDamage damage;
  const auto& boxes = damage.compare(frame(before), frame(after));
  EXPECT_LE(boxes.size(), FrameDamage::kMaxBoxes);
  for (int i = 0; i < 40; ++i) {
    const int x = (i * 157) % 600, y = (i * 311) % 900;
    EXPECT_TRUE(covers(boxes, {x, y, x + 10, y + 8})) << "quad " << i;
  }
}

}  // namespace
