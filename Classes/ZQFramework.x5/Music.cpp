#include "ZQFramework.x5/Music.h"

#include <cstdio>

#include "ZQFramework.x5/ZQMath.h"

std::string Music::musicNameForLevel(int level) {
  // Levels start at 1; anything lower is treated as level 1 rather than naming "theme0.mp3".
  int theme = level >= 1 ? ((level - 1) % 4) + 1 : 1;
  char name[32];
  std::snprintf(name, sizeof name, "theme%d.mp3", theme);
  return name;
}

std::string Music::sfxName(const std::string& name, int /*hint*/) {
  if (name != kGemClearFamily) return name;
  return variantName(ZQMath::RandomIntStartAtendAt(1, 4));
}

std::string Music::variantName(int n) {
  char variant[32];
  std::snprintf(variant, sizeof variant, "gemClear2-%d.mp3", n);
  return variant;
}
