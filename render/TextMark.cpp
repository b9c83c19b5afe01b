#include "render/TextMark.h"

#include "platform/CodePage.h"
#include "render/MarkPlacement.h"

namespace ostrelay {
namespace {

// The canvas is measured with its frame of 2 pixels on each side against the frameless label;
// at the far edges the text keeps one pixel more than its offset from the picture's edge.
constexpr int kCanvasFrame = 4;
constexpr int kFarInset = 5;

}  // namespace

void SetUpTextMark(DrawingContext& ctx, const QString& text, const FontSpec& font) {
  ctx.label.SetFont(font);
  ctx.label.SetCaption(text);
  ctx.canvas.SetFont(MakeFont(font));
}

std::optional<QPoint> TextMarkOrigin(int positionCode, QSize picture, QSize text, int16_t x,
                                     int16_t y) {
  return PlaceMark(positionCode, picture, text, x, y, kCanvasFrame, kFarInset);
}

namespace {

// The line as it is drawn: the start of the text that is `byteLength` bytes in the code page,
// line breaks as blanks.
QString DrawnLine(const QString& text, int16_t byteLength) {
  QString line = AnsiLeft(text, byteLength);
  line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  return line;
}

}  // namespace

std::optional<QRect> TextMarkBounds(const QSize& picture, const MeasuringLabel& label,
                                    const QFont& font, int16_t x, int16_t y, int16_t positionCode,
                                    int16_t byteLength, const QString& text) {
  if (picture.isEmpty()) return std::nullopt;
  const std::optional<QPoint> at =
      TextMarkOrigin(positionCode, picture, QSize(label.Width(), label.Height()), x, y);
  if (!at) return std::nullopt;
  return TextLineBounds(font, at->x(), at->y(), DrawnLine(text, byteLength)) &
         QRect(QPoint(0, 0), picture);
}

std::optional<QRect> DrawTextMarkInto(QImage& picture, const MeasuringLabel& label,
                                      const QFont& font, int16_t x, int16_t y, int16_t positionCode,
                                      WinColor colour, int16_t byteLength, const QString& text) {
  if (picture.isNull()) return std::nullopt;
  const std::optional<QPoint> at =
      TextMarkOrigin(positionCode, picture.size(), QSize(label.Width(), label.Height()), x, y);
  if (!at) return std::nullopt;
  const QString line = DrawnLine(text, byteLength);
  DrawTextLine(picture, font, at->x(), at->y(), colour, line);
  return TextLineBounds(font, at->x(), at->y(), line) & picture.rect();
}

bool DrawTextMark(DrawingContext& ctx, const QString& workPath, int16_t x, int16_t y,
                  int16_t positionCode, WinColor colour, int16_t byteLength, const QString& text) {
  if (ctx.canvas.IsEmpty()) return false;
  if (!DrawTextMarkInto(ctx.canvas.MutableImage(), ctx.label, ctx.canvas.Font(), x, y, positionCode,
                        colour, byteLength, text))
    return false;
  return ctx.canvas.SaveBmp(workPath, Durability::Scratch);
}

}  // namespace ostrelay
