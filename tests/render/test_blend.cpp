// A watermark blends the marked picture over the unmarked one only where marks were drawn.
// That is exact only if blending a pixel with itself gives the pixel back, for every value and
// every strength, and if the parts kept of the unmarked picture are exactly what marks covered.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <random>

#include "render/ImageMark.h"

namespace ostrelay {
namespace {

TEST(Blend, APixelBlendedWithItselfStaysAsItIs) {
  for (unsigned alpha = 0; alpha <= 255; ++alpha)
    for (unsigned value = 0; value <= 255; ++value)
      ASSERT_EQ(BlendChannel(value, value, alpha), value)
          << "value " << value << ", strength " << alpha;
}

QImage Noise(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, 0xFF000000u | (random() & 0xFFFFFFu));
  return image;
}

// Marks drawn into overlapping and clipped rectangles, some kept twice: blending over the kept
// parts gives what blending over the whole unmarked picture gives.
TEST(Blend, KeptPartsGiveTheWholePictureBlend) {
  const QImage unmarked = Noise(97, 61, 1);
  QImage marked = unmarked;
  UnmarkedParts kept;
  const QRect marks[] = {{10, 5, 40, 30},  {30, 20, 50, 30}, {-10, -10, 25, 25},
                         {80, 50, 40, 40}, {12, 8, 10, 10},  {0, 0, 0, 0}};
  unsigned seed = 2;
  for (const QRect& r : marks) {
    kept.Keep(marked, r);
    QPainter painter(&marked);
    painter.drawImage(r.topLeft(), Noise(std::max(r.width(), 1), std::max(r.height(), 1), seed++));
  }
  for (int alpha : {0, 1, 90, 128, 254, 255}) {
    QImage expected = unmarked;
    BlendConstantAlpha(expected, marked, alpha);
    QImage blended = marked;
    kept.BlendInto(blended, alpha);
    EXPECT_EQ(blended, expected) << "strength " << alpha;
  }
  // What is kept is what the marks covered, once.
  EXPECT_EQ(kept.Region(), QRegion(QRect(10, 5, 40, 30))
                               .united(QRect(30, 20, 50, 30))
                               .united(QRect(0, 0, 15, 15))
                               .united(QRect(80, 50, 17, 11)));
}

}  // namespace
}  // namespace ostrelay
