#include "render/ImageMark.h"

#include "render/MarkPlacement.h"

namespace ostrelay {

void DrawMaskedImage(DrawingContext& ctx, int16_t x, int16_t y, WinColor maskColour) {
  QImage& canvas = ctx.canvas.MutableImage();
  const QImage& mark = ctx.markHolder.Image();
  if (canvas.isNull() || mark.isNull()) return;
  const QRgb mask = ToQColor(maskColour).rgb() & 0xFFFFFF;
  const QRect target = QRect(x, y, mark.width(), mark.height()) & canvas.rect();
  for (int row = target.top(); row <= target.bottom(); ++row) {
    const auto* src = reinterpret_cast<const QRgb*>(mark.constScanLine(row - y));
    auto* dst = reinterpret_cast<QRgb*>(canvas.scanLine(row));
    for (int col = target.left(); col <= target.right(); ++col) {
      const QRgb pixel = src[col - x];
      if ((pixel & 0xFFFFFF) != mask) dst[col] = pixel;
    }
  }
}

ImageMarkResult DrawImageMark(DrawingContext& ctx, Dialogs& dialogs, const QString& workPath,
                              const QString& imagePath, int16_t x, int16_t y, int16_t positionCode,
                              WinColor maskColour) {
  if (!ctx.markHolder.Load(imagePath)) return ImageMarkResult::Failed;
  if (ctx.markHolder.Height() > kMaxMarkHeight || ctx.markHolder.Width() > kMaxMarkWidth) {
    dialogs.Message(QStringLiteral("选择LOGO图片过大,会影响原图内容!"), ApplicationTitle());
    return ImageMarkResult::TooLarge;
  }
  if (!ctx.canvas.Load(workPath)) return ImageMarkResult::Failed;
  // Canvas and holder both have frames, which cancel: the picture sizes place the mark.
  const std::optional<QPoint> at =
      PlaceMark(positionCode, QSize(ctx.canvas.Width(), ctx.canvas.Height()),
                QSize(ctx.markHolder.Width(), ctx.markHolder.Height()), x, y, 0, 0);
  if (!at) return ImageMarkResult::Failed;
  DrawMaskedImage(ctx, static_cast<int16_t>(at->x()), static_cast<int16_t>(at->y()), maskColour);
  return ctx.canvas.SaveBmp(workPath, Durability::Scratch) ? ImageMarkResult::Drawn : ImageMarkResult::Failed;
}

void BlendConstantAlpha(QImage& dst, const QImage& src, int alpha) {
  const unsigned a = static_cast<unsigned>(alpha);
  const unsigned b = 255u - a;
  const qsizetype rowBytes = static_cast<qsizetype>(dst.width()) * 4;
  for (int y = 0; y < dst.height(); ++y) {
    // Byte by byte over whole rows, so that the compiler can vectorise the loop; the unused
    // fourth byte of each pixel stays 0xFF since 0xFF blended with 0xFF is 0xFF.
    const uchar* s = src.constScanLine(y);
    uchar* d = dst.scanLine(y);
    for (qsizetype i = 0; i < rowBytes; ++i)
      d[i] = static_cast<uchar>((s[i] * a + d[i] * b + 127u) / 255u);
  }
}

bool BlendMarkedCopy(DrawingContext& ctx, const QString& workPath, int16_t blend) {
  if (blend < 0 || blend > 255 || ctx.canvas.IsEmpty()) return false;
  if (!ctx.blendCanvas.Load(workPath)) return false;
  const QSize size(ctx.canvas.Width(), ctx.canvas.Height());
  QImage marked = ctx.blendCanvas.Image();
  if (marked.size() != size)
    marked = marked.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                 .convertToFormat(QImage::Format_RGB32);
  BlendConstantAlpha(ctx.canvas.MutableImage(), marked, blend);
  return ctx.canvas.SaveBmp(workPath, Durability::Scratch);
}

}  // namespace ostrelay
