#include "app/Bars.h"

#include <cstring>

#include "platform/Gbk.h"
#include "platform/PictureMemory.h"
#include "platform/Units.h"

namespace ostrelay {
namespace {

constexpr int kTopBarTextY = 4;

// The picture on a white surface `extra` rows higher, its first row at row `at`: row by row,
// the picture's own rows copied, the others white.
QImage Enlarged(const QImage& picture, int at, int extra, PictureMemory* memory) {
  const QSize size(picture.width(), picture.height() + extra);
  QImage out = memory ? memory->Take(size) : QImage(size, QImage::Format_RGB32);
  if (out.isNull()) return out;
  const size_t rowBytes = static_cast<size_t>(picture.width()) * 4;
  for (int y = 0; y < out.height(); ++y) {
    uchar* row = out.scanLine(y);
    if (y >= at && y < at + picture.height()) std::memcpy(row, picture.constScanLine(y - at), rowBytes);
    else std::memset(row, 0xFF, rowBytes);
  }
  return out;
}

void DrawBarText(DrawingContext& ctx, const BarSettings& b, const QString& text, int16_t length,
                 int y) {
  ctx.label.SetCaption(text);
  const int x = BarTextX(b.textPosition, ctx.canvas.Width(), ctx.label.Width());
  ctx.canvas.DrawText(x, y, b.textColour, AnsiLeft(text, length));
}

void DrawTopBar(DrawingContext& ctx, const BarSettings& b, const QString& text, int16_t length,
                int barHeight) {
  ctx.canvas.FillRect(0, 0, ctx.canvas.Width(), barHeight, b.colour);
  DrawBarText(ctx, b, text, length, kTopBarTextY);
}

void DrawBottomBar(DrawingContext& ctx, const BarSettings& b, const QString& text, int16_t length,
                   int barHeight) {
  const int top = ctx.canvas.Height() - barHeight;
  ctx.canvas.FillRect(0, top, ctx.canvas.Width(), ctx.canvas.Height(), b.colour);
  // The bottom bar's text starts at the bar's top edge.
  DrawBarText(ctx, b, text, length, top);
}

}  // namespace

int BarTextX(const QString& textPosition, int canvasWidth, int textWidth) {
  bool isNumber = false;
  const int pos = textPosition.trimmed().toInt(&isNumber);
  if (!isNumber) return 0;
  switch (pos) {
    case 1: return canvasWidth - textWidth;
    case 2: return static_cast<int>(RoundHalfEven((canvasWidth - textWidth) / 2.0 + 2));
    default: return 0;
  }
}

bool DrawBars(DrawingContext& ctx, const BarSettings& b, const QString& folder,
              const QString& name) {
  const bool top = b.count == 1 || b.count == 3;
  const bool bottom = b.count == 2 || b.count == 3;
  if ((b.style != 1 && b.style != 2) || (!top && !bottom)) return false;
  QImage picture = LoadPicture(folder + QLatin1Char('/') + name);
  if (picture.isNull()) {
    // As a failed load into a surface: the canvas holds no earlier picture.
    if (b.style == 2) ctx.canvas.Clear();
    return false;
  }
  if (!DrawBarsOnto(ctx, b, b.topText, b.bottomText, picture)) return false;
  ctx.canvas.TakePicture(std::move(picture));
  return true;
}

bool DrawBarsOnto(DrawingContext& ctx, const BarSettings& b, const QString& topText,
                  const QString& bottomText, QImage& picture, PictureMemory* memory) {
  const bool top = b.count == 1 || b.count == 3;
  const bool bottom = b.count == 2 || b.count == 3;
  if ((b.style != 1 && b.style != 2) || (!top && !bottom)) return false;
  const std::optional<int16_t> topLength = AnsiByteLength(topText);
  const std::optional<int16_t> bottomLength = AnsiByteLength(bottomText);
  if (!topLength || !bottomLength || picture.isNull()) return false;

  const FontSpec& font = b.font;
  ctx.canvas.SetFont(MakeFont(font));
  // The label takes the bar's face and size only; its style flags stay as the last text mark
  // left them. Its height is measured on the top text even when only the bottom bar is drawn.
  ctx.label.SetFaceAndSize(font.name, font.sizePt);
  ctx.label.SetCaption(topText);
  const int barHeight =
      static_cast<int>(RoundHalfEven(TwipsToPixels(ctx.label.HeightTwips() + kBarExtraTwips)));

  if (b.style == 1) {
    // Bars outside: the canvas grows by the bars and the picture is drawn at its own size.
    const int bars = top && bottom ? 2 : 1;
    ctx.canvas.TakePicture(Enlarged(picture, top ? barHeight : 0, bars * barHeight, memory));
    // The unbarred picture is copied and no longer needed.
    if (memory) memory->Give(std::move(picture));
    picture = QImage();
  } else {
    ctx.canvas.TakePicture(std::move(picture));
  }
  if (top) DrawTopBar(ctx, b, topText, *topLength, barHeight);
  if (bottom) DrawBottomBar(ctx, b, bottomText, *bottomLength, barHeight);
  picture = ctx.canvas.ReleasePicture();
  return true;
}

}  // namespace ostrelay
