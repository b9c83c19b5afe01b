#pragma once

#include <QImage>
#include <QRegion>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/WinColor.h"
#include "render/DrawingContext.h"

namespace ostrelay {

// The largest mark picture an image mark takes: its framed holder must fit the 305 x 233 pixel
// logo area of the main window.
inline constexpr int kMaxMarkWidth = 301;
inline constexpr int kMaxMarkHeight = 229;

enum class ImageMarkResult {
  Drawn,     // the mark was drawn and the working copy saved
  TooLarge,  // refused with a message; nothing drawn, the working copy untouched
  Failed,    // a picture could not be loaded, the point left 16 bits, or the save failed
};

// Draws the picture `imagePath` onto the picture in `workPath`, placed by the position code and
// offsets, leaving out every pixel of exactly `maskColour`, and saves the result to `workPath`.
// The mark picture passes through the mark holder, which keeps it afterwards.
ImageMarkResult DrawImageMark(DrawingContext& ctx, Dialogs& dialogs, const QString& workPath,
                              const QString& imagePath, int16_t x, int16_t y, int16_t positionCode,
                              WinColor maskColour);

// Copies the mark holder's picture onto the canvas with its top-left corner at (x, y), clipped
// to the canvas, leaving out the pixels of `maskColour`.
void DrawMaskedImage(DrawingContext& ctx, int16_t x, int16_t y, WinColor maskColour);

// Where a mark picture of size `mark` lands on a picture of size `picture` (the frames of both
// surfaces cancel); empty when the point leaves the 16-bit range.
std::optional<QPoint> ImageMarkOrigin(int16_t positionCode, QSize picture, QSize mark, int16_t x,
                                      int16_t y);

// Copies `mark` onto `picture` with its top-left corner at `at`, clipped, leaving out the pixels
// of `maskColour`. The part of the picture it covers.
QRect DrawMaskedImageInto(QImage& picture, const QImage& mark, QPoint at, WinColor maskColour);

// The unmarked picture where marks have been drawn, and only there: a watermark blends the
// marked picture over it. Outside the kept parts the marked and the unmarked picture are equal,
// and blending a pixel with itself gives the same pixel, so the parts are all a blend needs.
class UnmarkedParts {
 public:
  // Keeps the pixels of `rect` not kept yet. Call it before anything is drawn into `rect`.
  void Keep(const QImage& unmarked, const QRect& rect);
  // Blends `marked` over the kept parts at `alpha` / 255, in place, as BlendConstantAlpha does.
  void BlendInto(QImage& marked, int alpha) const;
  const QRegion& Region() const { return region_; }

 private:
  QRegion region_;
  std::vector<std::pair<QRect, QImage>> parts_;
};

// One channel of a blend: the marked value over the unmarked one at `alpha` / 255.
constexpr uint8_t BlendChannel(unsigned marked, unsigned unmarked, unsigned alpha) {
  return static_cast<uint8_t>((marked * alpha + unmarked * (255u - alpha) + 127u) / 255u);
}

// Blends the picture stored in `workPath` over the picture the canvas holds, at `blend` / 255
// (the stored picture stretched to the canvas when their sizes differ), and saves the result to
// `workPath`. False when the stored picture cannot be loaded, the strength is outside 0 to 255,
// or the save fails; the working copy then keeps what it held.
bool BlendMarkedCopy(DrawingContext& ctx, const QString& workPath, int16_t blend);

// Each channel of `dst` becomes (src * alpha + dst * (255 - alpha) + 127) / 255. Both pictures
// are 32-bit RGB of one size.
void BlendConstantAlpha(QImage& dst, const QImage& src, int alpha);

}  // namespace ostrelay
