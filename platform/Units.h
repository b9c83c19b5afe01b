#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

namespace ostrelay {

// Window and picture-box sizes are kept in twips; pictures are drawn in pixels. The program
// works at a fixed 96 dots per inch whatever the screen says, so pictures come out the same
// on every machine.
inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kDotsPerInch = 96;

// Every fractional position or size is rounded to the nearest integer, halves to the even
// neighbour (152.5 -> 152, 153.5 -> 154).
inline double RoundHalfEven(double v) {
  return std::nearbyint(v);
}  // default FE_TONEAREST

// Drawing coordinates are 16-bit signed; a value that leaves that range makes the drawing
// step fail instead of wrapping around.
inline std::optional<int16_t> ToInt16(double v) {
  const double r = RoundHalfEven(v);
  if (!(r >= INT16_MIN && r <= INT16_MAX)) return std::nullopt;  // also rejects NaN
  return static_cast<int16_t>(r);
}

inline constexpr int PixelsToTwips(int pixels) {
  return pixels * kTwipsPerPixel;
}
inline constexpr double TwipsToPixels(double twips) {
  return twips / kTwipsPerPixel;
}

// A font size in points drawn at 96 dpi.
inline int PointsToPixels(double points) {
  return static_cast<int>(RoundHalfEven(points * kDotsPerInch / 72.0));
}

}  // namespace ostrelay
