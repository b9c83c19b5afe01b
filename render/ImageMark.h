#pragma once

#include <QString>
#include <cstdint>

#include "platform/Dialogs.h"
#include "platform/WinColor.h"
#include "render/DrawingContext.h"

namespace ostrelay {

// The largest mark picture an image mark takes: its framed holder must fit the 305 x 233 pixel
// logo area of the main window.
inline constexpr int kMaxMarkWidth = 301;
inline constexpr int kMaxMarkHeight = 229;

enum class ImageMarkResult {
  Drawn,       // the mark was drawn and the working copy saved
  TooLarge,    // refused with a message; nothing drawn, the working copy untouched
  Failed,      // a picture could not be loaded, the point left 16 bits, or the save failed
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

// Blends the picture stored in `workPath` over the picture the canvas holds, at `blend` / 255
// (the stored picture stretched to the canvas when their sizes differ), and saves the result to
// `workPath`. False when the stored picture cannot be loaded, the strength is outside 0 to 255,
// or the save fails; the working copy then keeps what it held.
bool BlendMarkedCopy(DrawingContext& ctx, const QString& workPath, int16_t blend);

// Each channel of `dst` becomes (src * alpha + dst * (255 - alpha) + 127) / 255. Both pictures
// are 32-bit RGB of one size.
void BlendConstantAlpha(QImage& dst, const QImage& src, int alpha);

}  // namespace ostrelay
