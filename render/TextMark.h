#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "platform/FontSpec.h"
#include "platform/WinColor.h"
#include "render/DrawingContext.h"

namespace ostrelay {

// Gives the measuring label the mark's text and font, and the canvas the same font: what the
// run does before it draws a text logo or a text watermark.
void SetUpTextMark(DrawingContext& ctx, const QString& text, const FontSpec& font);

// The top-left point of a text mark of the label's measured size on the canvas's picture.
std::optional<QPoint> TextMarkOrigin(int positionCode, QSize picture, QSize text, int16_t x,
                                     int16_t y);

// Draws one line of text into `picture` in `font`, placed by the position code and offsets
// against the size the label measured (the label must hold the text in the same font), cut to
// `byteLength` bytes of its code page form. The part of the picture that may have changed; empty
// when nothing was drawn: an empty picture or a point outside the 16-bit range.
std::optional<QRect> DrawTextMarkInto(QImage& picture, const MeasuringLabel& label,
                                      const QFont& font, int16_t x, int16_t y, int16_t positionCode,
                                      WinColor colour, int16_t byteLength, const QString& text);

// Where a text mark will land, for the caller that must keep what lies there first: the same
// placement and bounds as DrawTextMarkInto, without drawing.
std::optional<QRect> TextMarkBounds(const QSize& picture, const MeasuringLabel& label,
                                    const QFont& font, int16_t x, int16_t y, int16_t positionCode,
                                    int16_t byteLength, const QString& text);

// Draws one line of text onto the canvas, placed by the position code and offsets against the
// size the label measured, cut to `byteLength` bytes of its code page form, and saves the canvas as
// a bitmap to `workPath`. The canvas must hold the picture and the font (SetUpTextMark). False when
// the step fails: a point outside the 16-bit range, an empty canvas, or a file that cannot be
// written; the working copy then keeps what it held.
bool DrawTextMark(DrawingContext& ctx, const QString& workPath, int16_t x, int16_t y,
                  int16_t positionCode, WinColor colour, int16_t byteLength, const QString& text);

}  // namespace ostrelay
