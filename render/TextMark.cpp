#include "render/TextMark.h"

#include "platform/Gbk.h"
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

bool DrawTextMark(DrawingContext& ctx, const QString& workPath, int16_t x, int16_t y,
                  int16_t positionCode, WinColor colour, int16_t byteLength, const QString& text) {
  if (ctx.canvas.IsEmpty()) return false;
  const std::optional<QPoint> at =
      TextMarkOrigin(positionCode, QSize(ctx.canvas.Width(), ctx.canvas.Height()),
                     QSize(ctx.label.Width(), ctx.label.Height()), x, y);
  if (!at) return false;
  // One line: line breaks are not interpreted.
  QString line = AnsiLeft(text, byteLength);
  line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  ctx.canvas.DrawText(at->x(), at->y(), colour, line);
  return ctx.canvas.SaveBmp(workPath, Durability::Scratch);
}

}  // namespace ostrelay
