/*
 * Turns coordinates of the 320 x 480 layout into engine values, using factors that
 * transformationInit works out from the window size and the design resolution. sharedManager
 * builds the shared instance on first use and its init fills the factors, so the design resolution
 * must be set before that first call. The conversions are plain arithmetic on the public factor
 * fields: points going to the engine get the offset and then the scale, distances and sizes get
 * the scale alone. The counters, the rating rule and the dump sit beside this and change none of
 * the factors.
 */
#include "ZQFramework.x5/ZQUtil.h"

#include <utility>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/node.h"

namespace {

// Set only after init has succeeded, and cleared again by the destructor of the instance it points
// at.
ZQUtil* g_sharedUtil = nullptr;

constexpr float kTallDesignHeight = 568.0f;
constexpr float kTallOffsetY = 44.0f;

}  // namespace

ZQUtil* ZQUtil::sharedManager() {
  if (!g_sharedUtil) {
    auto* util = new ZQUtil();
    if (!util->init()) {
      // The shared pointer is still null here, so a failed instance is dropped and the next call
      // tries again with a new one.
      util->release();
      return nullptr;
    }
    g_sharedUtil = util;
  }
  return g_sharedUtil;
}

ZQUtil::~ZQUtil() {
  // Only the shared instance clears the pointer; another ZQUtil going away must not cut off the
  // live one. The next sharedManager call then builds a fresh instance.
  if (g_sharedUtil == this) g_sharedUtil = nullptr;
  counters_.clear();
}

bool ZQUtil::init() {
  transformationInit();
  counters_.clear();
  return true;
}

// Writes every factor on each call, so nothing from an earlier design resolution stays behind. For
// a 640 x 1136 window on a 320 x 568 design the offset becomes (0, 44) and both content factors 2.
void ZQUtil::transformationInit() {
  engine::Director* director = engine::Director::sharedDirector();
  screenSize = director->getWinSize();
  engine::Size design = director->getDesignResolutionSize();
  // An exact comparison with the design height, not the window's. Any other height, 567 or 1136
  // included, gets no offset.
  if (design.height == kTallDesignHeight) {
    isAspectSixteenNine = 1;
    actualScreenOffset = engine::Vec2{0.0f, kTallOffsetY};
  } else {
    isAspectSixteenNine = 0;
    actualScreenOffset = engine::Vec2{0.0f, 0.0f};
  }
  childScaleFactor = 1.0f;
  childDistanceFactor = 1.0f;
  // Both sides are divisors below, so a zero or negative one must not get through.
  if (design.width > 0.0f && design.height > 0.0f) {
    contentScaleFactor =
        engine::Vec2{screenSize.width / design.width, screenSize.height / design.height};
  } else {
    // No design resolution yet: the window is taken as the design, every factor 1.
    engine::log("ZQUtil: no design resolution set (%.0f x %.0f), factors set to 1", design.width,
                design.height);
    contentScaleFactor = engine::Vec2{1.0f, 1.0f};
  }
  // One factor for values that belong to neither axis, the mean of the two: x 2 and y 1.5 give
  // 1.75.
  scaleFactor = (contentScaleFactor.x + contentScaleFactor.y) * 0.5f;
  // A copy, not a link: code that changes contentScaleFactor afterwards must change this too, or
  // positions and sprite scales drift apart.
  positionScaleFactor = contentScaleFactor;
  fontSizeFactorTTF = 1.0f;
  fontScaleFactorBM = 1.0f;
  particleScaleFactor = 1.0f;
  pngScaleFactor = 1.0f;
}

engine::Vec2 ZQUtil::_ZQccp(float x, float y) const {
  return engine::Vec2{_ZQccpX(x), _ZQccpY(y)};
}

float ZQUtil::_ZQccpX(float x) const {
  return (x + actualScreenOffset.x) * positionScaleFactor.x;
}

// The offset is added before scaling, so it counts in design points. On a tall design with factor
// 2, y 10 becomes (10 + 44) * 2 = 108.
float ZQUtil::_ZQccpY(float y) const {
  return (y + actualScreenOffset.y) * positionScaleFactor.y;
}

engine::Vec2 ZQUtil::_convertToDesignResolution(engine::Vec2 point) const {
  return engine::Vec2{(point.x - actualScreenOffset.x) / positionScaleFactor.x,
                      (point.y - actualScreenOffset.y) / positionScaleFactor.y};
}

// The corner is converted as a point and so takes the offset; the size is only scaled.
engine::Rect ZQUtil::_ZQrect(float x, float y, float w, float h) const {
  return engine::Rect{engine::Vec2{_ZQccpX(x), _ZQccpY(y)}, _ZQsize(w, h)};
}

engine::Vec2 ZQUtil::_ZQdistp(engine::Vec2 d) const {
  return _ZQdistWH(d.x, d.y);
}

engine::Vec2 ZQUtil::_ZQdistWH(float w, float h) const {
  return engine::Vec2{_ZQdistW(w), _ZQdistH(h)};
}

float ZQUtil::_ZQdistW(float w) const {
  return w * positionScaleFactor.x;
}

// Matches the difference of two converted points, where the offset cancels out. On a tall design
// with factor 2, y 10 and y 30 land at 108 and 148, and a distance of 20 gives the same 40.
float ZQUtil::_ZQdistH(float h) const {
  return h * positionScaleFactor.y;
}

engine::Size ZQUtil::_ZQsize(float w, float h) const {
  return engine::Size{w * positionScaleFactor.x, h * positionScaleFactor.y};
}

// Scales by contentScaleFactor where _ZQsize uses positionScaleFactor. The two agree as long as
// both fields are as transformationInit left them.
engine::Size ZQUtil::_ZQsizeS(engine::Size size) const {
  return engine::Size{size.width * contentScaleFactor.x, size.height * contentScaleFactor.y};
}

float ZQUtil::_ZQscale(float s) const {
  return s * scaleFactor;
}

float ZQUtil::_ZQscaleX(float s) const {
  return s * contentScaleFactor.x;
}

float ZQUtil::_ZQscaleY(float s) const {
  return s * contentScaleFactor.y;
}

// transformationInit sets this factor to 1, so the value passes through unchanged unless the
// public field is set afterwards. The child distance, font, particle and png factors work the same
// way.
float ZQUtil::_ZQscaleChild(float s) const {
  return s * childScaleFactor;
}

// The director is asked on each call, so a result kept by the caller goes stale when the
// director's content scale factor changes.
float ZQUtil::_ZQscaleRaw(float s) const {
  return scaleFactor * engine::Director::sharedDirector()->getContentScaleFactor() * s;
}

float ZQUtil::_ZQscaleXRaw(float s) const {
  return contentScaleFactor.x * engine::Director::sharedDirector()->getContentScaleFactor() * s;
}

float ZQUtil::_ZQscaleYRaw(float s) const {
  return contentScaleFactor.y * engine::Director::sharedDirector()->getContentScaleFactor() * s;
}

engine::Vec2 ZQUtil::_ZQdistChildp(engine::Vec2 point) const {
  return _ZQdistChildWH(point.x, point.y);
}

engine::Vec2 ZQUtil::_ZQdistChildWH(float w, float h) const {
  return engine::Vec2{w * childDistanceFactor, h * childDistanceFactor};
}

float ZQUtil::_ZQdistChildW(float w) const {
  return w * childDistanceFactor;
}

float ZQUtil::_ZQdistChildH(float h) const {
  return h * childDistanceFactor;
}

engine::Vec2 ZQUtil::_ZQdistChildRevertp(engine::Vec2 point) const {
  return _ZQdistChildRevertWH(point.x, point.y);
}

// Undoes _ZQdistChildWH. childDistanceFactor is a divisor here and must not be zero.
engine::Vec2 ZQUtil::_ZQdistChildRevertWH(float w, float h) const {
  return engine::Vec2{w / childDistanceFactor, h / childDistanceFactor};
}

float ZQUtil::_ZQFontSizeTTF(float size) const {
  return size * fontSizeFactorTTF;
}

float ZQUtil::_ZQFontScaleBM(float scale) const {
  return scale * fontScaleFactorBM;
}

float ZQUtil::_ZQParticleScale(float value) const {
  return value * particleScaleFactor;
}

float ZQUtil::_ZQPngScale(float value) const {
  return value * pngScaleFactor;
}

// Divides by the scale that GameBoard gives its particle batch through _ZQParticleScale(1), so the
// batch's own scaling brings the point back. With factor 2, (100, 40) is stored as (50, 20) and
// shows at (100, 40).
engine::Vec2 ZQUtil::_ZQPBNccp(engine::Vec2 point) const {
  return engine::Vec2{point.x / particleScaleFactor, point.y / particleScaleFactor};
}

void ZQUtil::ZQalignSpritesHorizontalAtX(float x, float gap, engine::Node* left,
                                         engine::Node* right) const {
  if (!left || !right) {
    engine::log("ZQalignSpritesHorizontalAtX: a node is missing (left %p, right %p)",
                static_cast<void*>(left), static_cast<void*>(right));
    return;
  }
  const float g = _ZQdistW(gap);
  // The content size does not include the node's own scale, so it is multiplied in to get the
  // width on screen.
  const float leftWidth = left->getContentSize().width * left->getScaleX();
  const float rightWidth = right->getContentSize().width * right->getScaleX();
  const float halfLeft = static_cast<float>(static_cast<double>(leftWidth) / 2.0);
  const float halfRight = static_cast<float>(static_cast<double>(rightWidth) / 2.0);
  // Each node moves by half the other's width, which centres the pair as a whole, not the gap, on
  // x. With all factors 1, x 160, gap 10 and widths 40 and 80, the centres are 110 and 190: the
  // nodes span 90 to 130 and 150 to 230, with 160 in the middle.
  left->setPosition(engine::Vec2{_ZQccpX(x - g - halfRight), left->getPosition().y});
  right->setPosition(engine::Vec2{_ZQccpX(x + g + halfLeft), right->getPosition().y});
}

// An unknown key counts from zero, so its first increase stores 1.
void ZQUtil::_counterIncrease(const std::string& key) {
  auto it = counters_.find(key);
  counters_[key] = it == counters_.end() ? 1 : it->second + 1;
}

// Nothing stops at zero: the first decrease of an unknown key stores -1.
void ZQUtil::_counterDecrease(const std::string& key) {
  auto it = counters_.find(key);
  counters_[key] = it == counters_.end() ? -1 : it->second - 1;
}

// Points into the map, so the value seen follows later changes. The pointer survives the adding of
// other keys but not init or the destructor, which clear the map.
const int* ZQUtil::counterValue(const std::string& key) const {
  auto it = counters_.find(key);
  return it == counters_.end() ? nullptr : &it->second;
}

void ZQUtil::_counterPrint(const std::string& key) const {
  if (const int* value = counterValue(key)) {
    engine::log("key:%s  Value:%d", key.c_str(), *value);
  } else {
    engine::log("key:%s  Value is nil", key.c_str());
  }
}

void ZQUtil::_counterPrintAll() const {
  for (const auto& entry : counters_) _counterPrint(entry.first);
}

bool ZQUtil::isFileExist(const std::string& /*path*/) const {
  return true;
}

namespace {
// A function-local static: the game installs its rule while the library loads, possibly before
// this file's own globals exist.
std::function<void()>& rateAppRule() {
  static std::function<void()> rule;
  return rule;
}
}  // namespace

void ZQUtil::checkAndRateApp() const {
  // Calling an empty std::function throws, hence the test before the call.
  if (!rateAppRule()) {
    engine::log("ZQUtil::checkAndRateApp: no rating rule installed; nothing asked");
    return;
  }
  rateAppRule()();
}

// The rule sits in one slot for the whole process, outside any instance, so it can be installed
// before sharedManager is first called.
void ZQUtil::setRateAppRule(std::function<void()> rule) {
  rateAppRule() = std::move(rule);
}

void ZQUtil::ZQdumpScreenDesignParams(float v) const {
  engine::log("--- ZQdumpScreenDesignParams (START) ---");
  engine::log("ZQUtilMgr.screenSize = %d, %d", static_cast<int>(screenSize.width),
              static_cast<int>(screenSize.height));
  engine::log("ZQUtilMgr.actualScreenOffset = %d, %d", static_cast<int>(actualScreenOffset.x),
              static_cast<int>(actualScreenOffset.y));
  engine::log("ZQUtilMgr.contentScaleFactor = %f, %f", contentScaleFactor.x, contentScaleFactor.y);
  engine::log("ZQUtilMgr.positionScaleFactor = %f, %f", positionScaleFactor.x,
              positionScaleFactor.y);
  engine::Vec2 origin = _ZQccp(0.0f, 0.0f);
  engine::Vec2 corner = _ZQccp(320.0f, 480.0f);
  engine::log("ZQccp(0, 0) = %f, %f", origin.x, origin.y);
  engine::log("ZQccp(320, 480) = %f, %f", corner.x, corner.y);
  engine::Rect layout = _ZQrect(0.0f, 0.0f, 320.0f, 480.0f);
  // The full tall screen in layout coordinates: on a tall design the 44-point offset cancels the
  // -44, and the logged origin is (0, 0).
  engine::Rect full = _ZQrect(0.0f, -44.0f, 320.0f, 568.0f);
  engine::log("ZQrect(0, 0, 320, 480) = %f, %f, %f, %f", layout.origin.x, layout.origin.y,
              layout.size.width, layout.size.height);
  engine::log("ZQrect(0, -44, 320, 568) = %f, %f, %f, %f", full.origin.x, full.origin.y,
              full.size.width, full.size.height);
  // Pairs a printed name with a member function, so one loop can run them all. Only const
  // conversions from one float to one float fit in the table.
  struct Single {
    const char* name;
    float (ZQUtil::*operation)(float) const;
  };
  static const Single kSingles[] = {
      {"ZQccpX", &ZQUtil::_ZQccpX},
      {"ZQccpY", &ZQUtil::_ZQccpY},
      {"ZQdistW", &ZQUtil::_ZQdistW},
      {"ZQdistH", &ZQUtil::_ZQdistH},
      {"ZQscale", &ZQUtil::_ZQscale},
      {"ZQscaleX", &ZQUtil::_ZQscaleX},
      {"ZQscaleY", &ZQUtil::_ZQscaleY},
      {"ZQscaleChild", &ZQUtil::_ZQscaleChild},
      {"ZQscaleRaw", &ZQUtil::_ZQscaleRaw},
      {"ZQscaleXRaw", &ZQUtil::_ZQscaleXRaw},
      {"ZQscaleYRaw", &ZQUtil::_ZQscaleYRaw},
      {"ZQdistChildW", &ZQUtil::_ZQdistChildW},
      {"ZQdistChildH", &ZQUtil::_ZQdistChildH},
      {"ZQFontSizeTTF", &ZQUtil::_ZQFontSizeTTF},
      {"ZQFontScaleBM", &ZQUtil::_ZQFontScaleBM},
      {"ZQParticleScale", &ZQUtil::_ZQParticleScale},
      {"ZQPngScale", &ZQUtil::_ZQPngScale},
  };
  for (const Single& single : kSingles) {
    engine::log("%s(%f) = %f", single.name, v, (this->*single.operation)(v));
  }
  engine::log("--- ZQdumpScreenDesignParams (END) ---");
}
