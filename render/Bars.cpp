#include "render/Bars.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/CodePage.h"
#include "platform/PictureMemory.h"
#include "platform/Units.h"
#include "render/FitWidth.h"

namespace ostrelay {
namespace {

constexpr int kTopBarTextY = 4;

// The font of the bar texts: the bars' own, its size scaled by the picture's width when the bars
// fit it.
FontSpec BarFont(const BarSettings& b, int pictureWidth) {
  FontSpec font = b.font;
  if (b.fitWidth) font.sizePt = FittedFontSize(b.font.sizePt, pictureWidth);
  return font;
}

// Where the top bar's text starts, from the bar's top edge: kTopBarTextY, scaled by the picture's
// width when the bars fit it.
int TopTextY(const BarSettings& b, int pictureWidth) {
  return b.fitWidth ? FittedLength(kTopBarTextY, pictureWidth) : kTopBarTextY;
}

// The picture on a white surface `extra` rows higher, its first row at row `at`: row by row,
// the picture's own rows copied, the others white.
QImage Enlarged(const QImage& picture, int at, int extra, PictureMemory* memory) {
  const QSize size(picture.width(), picture.height() + extra);
  QImage out = memory ? memory->Take(size) : QImage(size, QImage::Format_RGB32);
  if (out.isNull()) return out;
  const size_t rowBytes = static_cast<size_t>(picture.width()) * 4;
  for (int y = 0; y < out.height(); ++y) {
    uchar* row = out.scanLine(y);
    if (y >= at && y < at + picture.height())
      std::memcpy(row, picture.constScanLine(y - at), rowBytes);
    else
      std::memset(row, 0xFF, rowBytes);
  }
  return out;
}

// The bar height in twips: the label takes the bar's face and size only, its style flags stay
// as the last text mark left them. The height is measured on the top text even when only the
// bottom bar is drawn. The label keeps the font the bar texts are drawn in.
// Bars that fit the width are as high as on a picture kFitWidthBase pixels wide, scaled by the
// width: their height keeps its share of the picture's exactly, whereas the height of a line of
// text goes by whole pixels of the font. Their texts take the font size scaled the same way.
int MeasureBarTwips(MeasuringLabel& label, const BarSettings& b, int pictureWidth,
                    const QString& topText) {
  label.SetFaceAndSize(b.font.name, b.font.sizePt);
  label.SetCaption(topText);
  const int twips = label.HeightTwips() + kBarExtraTwips;
  if (!b.fitWidth) return twips;
  label.SetFaceAndSize(b.font.name, BarFont(b, pictureWidth).sizePt);
  // Kept to what any picture can hold, so that the sums below stay within an int.
  constexpr double kMostTwips = 1 << 24;
  return static_cast<int>(std::min(
      RoundHalfEven(twips * static_cast<double>(pictureWidth) / kFitWidthBase), kMostTwips));
}

int TwipsToRoundedPixels(double twips) {
  return static_cast<int>(RoundHalfEven(TwipsToPixels(twips)));
}

// Which bars a setting draws; neither when its style or count was never set.
struct Sides {
  bool top = false;
  bool bottom = false;
};
Sides SidesOf(const BarSettings& b) {
  if (b.style != 1 && b.style != 2) return {};
  return {b.count == 1 || b.count == 3, b.count == 2 || b.count == 3};
}

void DrawBarText(DrawingContext& ctx, const BarSettings& b, const QString& text, int16_t length,
                 int y) {
  ctx.label.SetCaption(text);
  const int x = BarTextX(b.textPosition, ctx.canvas.Width(), ctx.label.Width());
  ctx.canvas.DrawText(x, y, b.textColour, AnsiLeft(text, length));
}

void DrawTopBar(DrawingContext& ctx, const BarSettings& b, const QString& text, int16_t length,
                int barHeight, int textY) {
  ctx.canvas.FillRect(0, 0, ctx.canvas.Width(), barHeight, b.colour);
  DrawBarText(ctx, b, text, length, textY);
}

void DrawBottomBar(DrawingContext& ctx, const BarSettings& b, const QString& text, int16_t length,
                   int barTwips) {
  // The canvas height less the bar, both in twips, rounded once.
  const int top = TwipsToRoundedPixels(PixelsToTwips(ctx.canvas.Height()) - barTwips);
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
    case 1:
      return canvasWidth - textWidth;
    case 2:
      return static_cast<int>(RoundHalfEven((canvasWidth - textWidth) / 2.0 + 2));
    default:
      return 0;
  }
}

bool DrawBars(DrawingContext& ctx, const BarSettings& b, const QString& folder,
              const QString& name) {
  if (const Sides sides = SidesOf(b); !sides.top && !sides.bottom) return false;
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

PictureRoom BarsOutsideRoom(MeasuringLabel label, const BarSettings& b, const QString& topText,
                            const QString& bottomText, int pictureWidth) {
  const auto [top, bottom] = SidesOf(b);
  if (b.style != 1 || (!top && !bottom) || !AnsiByteLength(topText) || !AnsiByteLength(bottomText))
    return {};
  if (b.fitWidth && pictureWidth <= 0) return {};
  const int barTwips = MeasureBarTwips(label, b, pictureWidth, topText);
  const int above = top ? TwipsToRoundedPixels(barTwips) : 0;
  return {above, TwipsToRoundedPixels((top + bottom) * barTwips) - above};
}

bool DrawBarsOnto(DrawingContext& ctx, const BarSettings& b, const QString& topText,
                  const QString& bottomText, QImage& picture, PictureMemory* memory,
                  QImage* roomy) {
  const auto [top, bottom] = SidesOf(b);
  if (!top && !bottom) return false;
  const std::optional<int16_t> topLength = AnsiByteLength(topText);
  const std::optional<int16_t> bottomLength = AnsiByteLength(bottomText);
  if (!topLength || !bottomLength || picture.isNull()) return false;

  // The width of the picture being marked, before bars outside add rows to it.
  const int width = picture.width();
  ctx.canvas.SetFont(MakeFont(BarFont(b, width)));
  const int barTwips = MeasureBarTwips(ctx.label, b, width, topText);
  const int barHeight = TwipsToRoundedPixels(barTwips);

  if (b.style == 1) {
    // Bars outside: the canvas grows by the bars, their heights in twips added before they are
    // rounded, and the picture keeps its own size below the top bar.
    const int above = top ? barHeight : 0;
    const int extra = TwipsToRoundedPixels((top + bottom) * barTwips);
    const qsizetype rowBytes = static_cast<qsizetype>(picture.width()) * 4;
    if (roomy && roomy->width() == picture.width() && roomy->height() == picture.height() + extra &&
        std::as_const(*roomy).constScanLine(above) == picture.constBits()) {
      // The picture already lies in the enlarged one: only the bars' rows are whitened.
      for (int y = 0; y < roomy->height(); ++y)
        if (y < above || y >= above + picture.height())
          std::memset(roomy->scanLine(y), 0xFF, rowBytes);
      picture = QImage();
      ctx.canvas.TakePicture(std::move(*roomy));
      *roomy = QImage();
    } else {
      ctx.canvas.TakePicture(Enlarged(picture, above, extra, memory));
      // The unbarred picture is copied and no longer needed.
      if (memory) memory->Give(std::move(picture));
      picture = QImage();
    }
  } else {
    ctx.canvas.TakePicture(std::move(picture));
  }
  if (top) DrawTopBar(ctx, b, topText, *topLength, barHeight, TopTextY(b, width));
  if (bottom) DrawBottomBar(ctx, b, bottomText, *bottomLength, barTwips);
  picture = ctx.canvas.ReleasePicture();
  return true;
}

}  // namespace ostrelay
