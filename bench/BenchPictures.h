#pragma once

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace bench {

// A deterministic picture with what photographs have: smooth shading, edges of objects, fine
// texture and a little sensor noise.
inline QImage PhotoLike(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  uint32_t seed = 12345;
  auto noise = [&seed]() {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>(seed >> 29) - 4;  // -4..3
  };
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    const double fy = static_cast<double>(y) / height;
    for (int x = 0; x < width; ++x) {
      const double fx = static_cast<double>(x) / width;
      // Sky-to-ground shading with a few soft hills.
      double r = 90 + 120 * fy + 25 * std::sin(fx * 7.0 + fy * 3.0);
      double g = 120 + 60 * std::sin(fx * 3.1) * std::cos(fy * 2.3) + 40 * fy;
      double b = 200 - 140 * fy + 20 * std::cos(fx * 5.0);
      // Objects with hard edges: a disc and stripes of a fence.
      const double dx = fx - 0.62, dy = fy - 0.4;
      if (dx * dx + dy * dy < 0.02) r = 230, g = 180 - 80 * dy, b = 40;
      if (fy > 0.7 && std::fmod(x, 97.0) < 9.0) r *= 0.45, g *= 0.45, b *= 0.45;
      // Fine texture of grass and leaves in the lower part.
      const double texture = fy > 0.55 ? 18 * std::sin(x * 0.9 + std::sin(y * 0.7) * 3) : 0;
      const auto clamp = [](double v) { return std::clamp(static_cast<int>(v), 0, 255); };
      row[x] = qRgb(clamp(r + texture + noise()), clamp(g + texture + noise()),
                    clamp(b + 0.5 * texture + noise()));
    }
  }
  return image;
}

}  // namespace bench
