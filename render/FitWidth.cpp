/*
 * Scales mark offsets, font sizes and picture sizes from the kFitWidthBase reference width to each
 * picture's width, and prepares image marks for drawing. Scale gives the factor that FittedLength,
 * FittedFontSize and FittedMarkSize apply. An image mark is masked once by MaskedMarkPicture,
 * sized by FittedMarkPicture, then composed with its alpha by DrawMarkPictureInto.
 */
#include "render/FitWidth.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/PictureBox.h"
#include "platform/Units.h"

namespace ostrelay {
namespace {

// The font sizes the settings take.
constexpr float kSmallestFont = 1;
constexpr float kLargestFont = 1638;

// A negative width counts as 0, so every fitted length is then 0 and every font the smallest; a
// width of 2000 gives a factor of 2.
double Scale(int pictureWidth) {
  return static_cast<double>(std::max(pictureWidth, 0)) / kFitWidthBase;
}

}  // namespace

int16_t FittedLength(int16_t length, int pictureWidth) {
  // Example: length 3 on a picture 1500 wide is 4.5, rounded to 4; length 5 is 7.5, rounded to 8.
  const double scaled = RoundHalfEven(length * Scale(pictureWidth));
  return static_cast<int16_t>(std::clamp(scaled, double{INT16_MIN}, double{INT16_MAX}));
}

float FittedFontSize(float sizePt, int pictureWidth) {
  // Example: 12 points on a picture 500 wide gives 6; on one 50 wide, 0.6, raised to 1 below.
  const double scaled = sizePt * Scale(pictureWidth);
  if (!(scaled >= kSmallestFont)) return kSmallestFont;  // NaN too
  return static_cast<float>(std::min(scaled, double{kLargestFont}));
}

TextMarkSettings FittedTextMark(const TextMarkSettings& mark, int pictureWidth) {
  if (!mark.fitWidth) return mark;
  TextMarkSettings fitted = mark;
  fitted.font.sizePt = FittedFontSize(mark.font.sizePt, pictureWidth);
  fitted.x = FittedLength(mark.x, pictureWidth);
  fitted.y = FittedLength(mark.y, pictureWidth);
  return fitted;
}

QSize FittedMarkSize(QSize mark, int percent, int pictureWidth) {
  if (mark.isEmpty() || pictureWidth <= 0 || percent <= 0) return {};
  // Example: a 200 x 100 mark at 20 % of a 1000-wide picture is 200 x 100. At 10 % of a 3-wide
  // picture, 0.3 rounds to 0 and is raised to 1. Height is capped at 1e12 before the cast for the
  // memory check.
  const double width = std::max(1.0, RoundHalfEven(pictureWidth * (percent / 100.0)));
  const double height = std::max(1.0, RoundHalfEven(width * mark.height() / mark.width()));
  // A mark too large to hold (a sliver of a picture made very tall) is not drawn.
  if (!FitsInMemory(static_cast<qint64>(width), static_cast<qint64>(std::min(height, 1e12))))
    return {};
  return QSize(static_cast<int>(width), static_cast<int>(height));
}

QImage MaskedMarkPicture(const QImage& mark, WinColor maskColour) {
  if (mark.isNull()) return {};
  QImage masked = mark.convertToFormat(QImage::Format_ARGB32);
  // Only the 24 colour bits are compared, so the mark's own alpha plays no part in the match; a
  // matched pixel becomes 0, fully transparent in premultiplied form too.
  const QRgb mask = ToQColor(maskColour).rgb() & 0xFFFFFF;
  for (int y = 0; y < masked.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(masked.scanLine(y));
    // The surfaces hold no alpha: every pixel is opaque but those left out.
    for (int x = 0; x < masked.width(); ++x)
      row[x] = (row[x] & 0xFFFFFF) == mask ? 0 : (row[x] | 0xFF000000u);
  }
  return masked.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage FittedMarkPicture(const QImage& masked, int percent, int pictureWidth) {
  const QSize size = FittedMarkSize(masked.size(), percent, pictureWidth);
  if (size.isEmpty()) return {};
  // An unchanged size returns the masked picture without resampling.
  if (size == masked.size()) return masked;
  return masked.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QRect DrawMarkPictureInto(QImage& picture, const QImage& mark, QPoint at) {
  if (picture.isNull() || mark.isNull()) return {};
  // The returned area is clipped; drawing uses the unclipped point and the painter clips.
  const QRect target = QRect(at, mark.size()) & picture.rect();
  if (target.isEmpty()) return {};
  QPainter painter(&picture);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.drawImage(at, mark);
  return target;
}

}  // namespace ostrelay
