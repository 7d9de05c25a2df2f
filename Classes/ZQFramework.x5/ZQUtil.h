// Design-resolution scaling. Screens are laid out in design points of a 320 x 480 portrait
// layout; tall screens run a 320 x 568 design in which that layout is shifted up by 44 points.
// The shared instance reads the window size and design resolution once, on first use (after the
// launch has set the design resolution), and turns design coordinates, distances, sizes, rects
// and font sizes into engine values. With the engine's exact-fit window every factor is 1 and only
// the 44-point offset remains. Also carries a few small services: debug counters and a
// file-existence answer. Engine thread only.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {
class Node;
}

class ZQUtil : public engine::Ref {
 public:
  // The instance, created on first call (nullptr if its initialisation fails). Lives for the
  // process; tests may call transformationInit() again after changing the design resolution.
  static ZQUtil* sharedManager();
  ~ZQUtil() override;
  virtual bool init();
  // Computes every factor from the director's window size and design resolution.
  void transformationInit();

  // Design point -> engine point: ((x + o.x) * p.x, (y + o.y) * p.y).
  engine::Vec2 _ZQccp(float x, float y) const;
  engine::Vec2 _ZQccp(engine::Vec2 point) const { return _ZQccp(point.x, point.y); }
  float _ZQccpX(float x) const;
  float _ZQccpY(float y) const;
  // Engine point -> design point (the inverse of _ZQccp), for touches.
  engine::Vec2 _convertToDesignResolution(engine::Vec2 point) const;
  engine::Rect _ZQrect(float x, float y, float w, float h) const;
  // Distances and sizes: scaled, never offset.
  engine::Vec2 _ZQdistp(engine::Vec2 d) const;
  engine::Vec2 _ZQdistWH(float w, float h) const;
  float _ZQdistW(float w) const;
  float _ZQdistH(float h) const;
  engine::Size _ZQsize(float w, float h) const;
  engine::Size _ZQsizeS(engine::Size size) const;
  float _ZQscale(float s) const;
  float _ZQscaleX(float s) const;
  float _ZQscaleY(float s) const;
  float _ZQscaleChild(float s) const;
  // With the director's content scale factor at the time of the call.
  float _ZQscaleRaw(float s) const;
  float _ZQscaleXRaw(float s) const;
  float _ZQscaleYRaw(float s) const;
  engine::Vec2 _ZQdistChildp(engine::Vec2 point) const;
  engine::Vec2 _ZQdistChildWH(float w, float h) const;
  float _ZQdistChildW(float w) const;
  float _ZQdistChildH(float h) const;
  engine::Vec2 _ZQdistChildRevertp(engine::Vec2 point) const;
  engine::Vec2 _ZQdistChildRevertWH(float w, float h) const;
  float _ZQFontSizeTTF(float size) const;
  float _ZQFontScaleBM(float scale) const;
  float _ZQParticleScale(float value) const;
  float _ZQPngScale(float value) const;
  // Places particle systems inside a particle batch.
  engine::Vec2 _ZQPBNccp(engine::Vec2 point) const;

  // Puts two nodes side by side, centred on design x, 2 x gap apart edge to edge (centred
  // anchors); their y is kept. Both nodes are the caller's.
  void ZQalignSpritesHorizontalAtX(float x, float gap, engine::Node* left,
                                   engine::Node* right) const;

  // Debug counters (development only; the game flow never reads them).
  void _counterIncrease(const std::string& key);
  void _counterDecrease(const std::string& key);
  void _counterPrint(const std::string& key) const;
  void _counterPrintAll() const;
  // The counter's value, or none.
  const int* counterValue(const std::string& key) const;

  // Answers true for every path without asking the file system (callers use it as a guard that
  // must not fail on a phone's packed assets).
  bool isFileExist(const std::string& path) const;
  // Logs every field and each conversion applied to v.
  void ZQdumpScreenDesignParams(float v) const;

  // The rating prompt at the end of a game: runs the rule the game installed with
  // setRateAppRule (the rule reads the player profile, which the framework does not know, and
  // asks the host for its prompt when it is due). Without a rule it logs and does nothing.
  void checkAndRateApp() const;
  // Replaces the rule; an empty function removes it.
  static void setRateAppRule(std::function<void()> rule);

  engine::Size screenSize;
  engine::Vec2 actualScreenOffset;
  engine::Vec2 contentScaleFactor;
  float scaleFactor = 1.0f;
  float childScaleFactor = 1.0f;
  engine::Vec2 positionScaleFactor;
  float childDistanceFactor = 1.0f;
  int isAspectSixteenNine = 0;
  float fontSizeFactorTTF = 1.0f;
  float fontScaleFactorBM = 1.0f;
  float particleScaleFactor = 1.0f;
  float pngScaleFactor = 1.0f;

 private:
  std::map<std::string, int> counters_;
};

// The shared instance, as the game's code and the dump text name it.
#define ZQUtilMgr (ZQUtil::sharedManager())
