// Colours: 8-bit RGB (node colour), 8-bit RGBA (vertices) and float RGBA (particles, clear
// colours). Float channels run 0..1; conversions round to the nearest 8-bit value and clamp.
#pragma once

#include <cstdint>

namespace engine {

struct Color3B {
  uint8_t r = 255, g = 255, b = 255;
  constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
  constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }
};

struct Color4B {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Color4B& o) const {
    return r == o.r && g == o.g && b == o.b && a == o.a;
  }
  constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }
};

// Equality is exact and channels are stored unclamped, so 0.5 differs from the 128 / 255 (about
// 0.502) that a byte round trip gives back.
struct Color4F {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color4F& o) const {
    return r == o.r && g == o.g && b == o.b && a == o.a;
  }
  constexpr bool operator!=(const Color4F& o) const { return !(*this == o); }
};

namespace colors {
inline constexpr Color3B kWhite{255, 255, 255};
inline constexpr Color3B kBlack{0, 0, 0};
inline constexpr Color3B kRed{255, 0, 0};
inline constexpr Color3B kGreen{0, 255, 0};
inline constexpr Color3B kBlue{0, 0, 255};
inline constexpr Color3B kGray{166, 166, 166};
}  // namespace colors

constexpr Color4B toColor4B(const Color3B& c, uint8_t alpha = 255) {
  return {c.r, c.g, c.b, alpha};
}
// Alpha is dropped, not multiplied into the channels.
constexpr Color3B toColor3B(const Color4B& c) {
  return {c.r, c.g, c.b};
}
// Dividing by 255 makes a full byte exactly 1, and channelToByte() brings each result back to the
// byte it came from.
constexpr Color4F toColor4F(const Color4B& c) {
  return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}
// Only the bytes are scaled; `alpha` is already a float channel and goes through unclamped.
constexpr Color4F toColor4F(const Color3B& c, float alpha = 1.0f) {
  return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, alpha};
}

// One float channel (0..1, clamped) to 0..255, rounded.
constexpr uint8_t channelToByte(float value) {
  // Clamping has to come before the cast, because converting a float outside the byte's range is
  // undefined. The cast truncates, so the added half does the rounding: 0.5 becomes 127.5, then
  // 128.
  float clamped = value < 0 ? 0 : (value > 1 ? 1 : value);
  return static_cast<uint8_t>(clamped * 255.0f + 0.5f);
}
constexpr Color4B toColor4B(const Color4F& c) {
  return {channelToByte(c.r), channelToByte(c.g), channelToByte(c.b), channelToByte(c.a)};
}
constexpr Color3B toColor3B(const Color4F& c) {
  return {channelToByte(c.r), channelToByte(c.g), channelToByte(c.b)};
}

}  // namespace engine
