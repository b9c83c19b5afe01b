/*
 * Draws image marks onto the working picture and blends a marked picture over an unmarked one.
 * DrawImageMark loads the mark into the holder and the picture into the canvas, places the mark
 * with ImageMarkOrigin, copies it with DrawMaskedImage and saves. BlendMarkedCopy blends a saved
 * marked copy over the canvas with BlendConstantAlpha. UnmarkedParts keeps only the areas marks
 * touch, so BlendInto blends just those with the same per-channel formula.
 */
#include "render/ImageMark.h"

#include "render/MarkPlacement.h"

namespace ostrelay {

namespace {

// Blends a run of bytes of the marked picture over the unmarked one, into the marked one. Byte
// by byte, so that the compiler can vectorise the loop; the unused fourth byte of each pixel
// stays 0xFF since 0xFF blended with 0xFF is 0xFF.
void BlendBytes(uchar* marked, const uchar* unmarked, qsizetype count, unsigned alpha) {
  // Example with alpha 128: marked 200 over unmarked 100 gives (25600 + 12700 + 127) / 255 = 150.
  for (qsizetype i = 0; i < count; ++i) marked[i] = BlendChannel(marked[i], unmarked[i], alpha);
}

}  // namespace

std::optional<QPoint> ImageMarkOrigin(int16_t positionCode, QSize picture, QSize mark, int16_t x,
                                      int16_t y) {
  // Frame and inset are 0 because canvas and holder frames cancel.
  return PlaceMark(positionCode, picture, mark, x, y, 0, 0);
}

QRect DrawMaskedImageInto(QImage& picture, const QImage& mark, QPoint at, WinColor maskColour) {
  if (picture.isNull() || mark.isNull()) return {};
  const QRgb mask = ToQColor(maskColour).rgb() & 0xFFFFFF;
  // The clipped target drives both loops; for an empty target they do not run. Both pictures are
  // read as 32 bits per pixel.
  const QRect target = QRect(at, mark.size()) & picture.rect();
  for (int row = target.top(); row <= target.bottom(); ++row) {
    const auto* src = reinterpret_cast<const QRgb*>(mark.constScanLine(row - at.y()));
    auto* dst = reinterpret_cast<QRgb*>(picture.scanLine(row));
    for (int col = target.left(); col <= target.right(); ++col) {
      const QRgb pixel = src[col - at.x()];
      // A copied pixel keeps its source alpha byte; no blending happens here.
      if ((pixel & 0xFFFFFF) != mask) dst[col] = pixel;
    }
  }
  return target;
}

void DrawMaskedImage(DrawingContext& ctx, int16_t x, int16_t y, WinColor maskColour) {
  DrawMaskedImageInto(ctx.canvas.MutableImage(), ctx.markHolder.Image(), QPoint(x, y), maskColour);
}

void UnmarkedParts::Keep(const QImage& unmarked, const QRect& rect) {
  // Only pixels not kept yet are copied, so a repeated rectangle adds nothing and an overlap adds
  // just its new part; the difference may split into several rectangles, each stored with its
  // copy.
  const QRegion fresh = QRegion(rect & unmarked.rect()) - region_;
  for (const QRect& part : fresh) parts_.emplace_back(part, unmarked.copy(part));
  region_ += fresh;
}

void UnmarkedParts::BlendInto(QImage& marked, int alpha) const {
  const auto a = static_cast<unsigned>(alpha);
  for (const auto& [rect, unmarked] : parts_) {
    // Each part is clipped to `marked`; the unmarked copy is offset by the part's own origin, 4
    // bytes per pixel, e.g. a part at x 10 clipped to start at x 12 skips 8 bytes of its copy.
    const QRect r = rect & marked.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
      BlendBytes(marked.scanLine(y) + static_cast<qsizetype>(r.left()) * 4,
                 unmarked.constScanLine(y - rect.top()) +
                     static_cast<qsizetype>(r.left() - rect.left()) * 4,
                 static_cast<qsizetype>(r.width()) * 4, a);
  }
}

ImageMarkResult DrawImageMark(DrawingContext& ctx, Dialogs& dialogs, const QString& workPath,
                              const QString& imagePath, int16_t x, int16_t y, int16_t positionCode,
                              WinColor maskColour) {
  // The mark is loaded and checked before the canvas, so a refused mark leaves the working copy
  // unloaded and untouched.
  if (!ctx.markHolder.Load(imagePath)) return ImageMarkResult::Failed;
  if (ctx.markHolder.Height() > kMaxMarkHeight || ctx.markHolder.Width() > kMaxMarkWidth) {
    dialogs.Message(QStringLiteral("选择LOGO图片过大,会影响原图内容!"), ApplicationTitle());
    return ImageMarkResult::TooLarge;
  }
  if (!ctx.canvas.Load(workPath)) return ImageMarkResult::Failed;
  // Canvas and holder both have frames, which cancel: the picture sizes place the mark.
  const std::optional<QPoint> at =
      ImageMarkOrigin(positionCode, QSize(ctx.canvas.Width(), ctx.canvas.Height()),
                      QSize(ctx.markHolder.Width(), ctx.markHolder.Height()), x, y);
  // A point outside 16 bits ends the step before anything is drawn or saved.
  if (!at) return ImageMarkResult::Failed;
  DrawMaskedImage(ctx, static_cast<int16_t>(at->x()), static_cast<int16_t>(at->y()), maskColour);
  return ctx.canvas.SaveBmp(workPath, Durability::Scratch) ? ImageMarkResult::Drawn
                                                           : ImageMarkResult::Failed;
}

void BlendConstantAlpha(QImage& dst, const QImage& src, int alpha) {
  // The result goes into `dst`, the unmarked picture.
  const auto a = static_cast<unsigned>(alpha);
  // Every byte of a row is blended, the fourth of each pixel included.
  const qsizetype rowBytes = static_cast<qsizetype>(dst.width()) * 4;
  for (int y = 0; y < dst.height(); ++y) {
    const uchar* marked = src.constScanLine(y);
    uchar* unmarked = dst.scanLine(y);
    for (qsizetype i = 0; i < rowBytes; ++i) unmarked[i] = BlendChannel(marked[i], unmarked[i], a);
  }
}

bool BlendMarkedCopy(DrawingContext& ctx, const QString& workPath, int16_t blend) {
  // The strength is checked before anything is loaded, so an out-of-range value changes nothing.
  if (blend < 0 || blend > 255 || ctx.canvas.IsEmpty()) return false;
  if (!ctx.blendCanvas.Load(workPath)) return false;
  const QSize size(ctx.canvas.Width(), ctx.canvas.Height());
  QImage marked = ctx.blendCanvas.Image();
  // A marked copy of another size is stretched to the canvas and converted so both pictures share
  // size and format, as BlendConstantAlpha requires.
  if (marked.size() != size)
    marked = marked.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                 .convertToFormat(QImage::Format_RGB32);
  BlendConstantAlpha(ctx.canvas.MutableImage(), marked, blend);
  return ctx.canvas.SaveBmp(workPath, Durability::Scratch);
}

}  // namespace ostrelay
