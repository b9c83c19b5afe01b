#pragma once

#include <QString>

#include "platform/PictureMemory.h"
#include "render/DrawingContext.h"
#include "render/Marks.h"

namespace ostrelay {

// The bar height: the height of one line of the top bar's text in the bar font, measured by the
// label, plus 70 twips.
inline constexpr int kBarExtraTwips = 70;

// Where a bar text starts across a canvas W pixels wide: "0" left, "1" right, "2" centred
// (two pixels right of the exact centre); anything else left. Halves round to even.
int BarTextX(const QString& textPosition, int canvasWidth, int textWidth);

// Bars that fit the width (BarSettings::fitWidth) are as high as on a picture kFitWidthBase pixels
// wide, scaled by the width of the picture they are drawn on; their font size and the top text's
// margin scale the same way.

// Draws the advertising bars of the picture `folder`/`name` onto the canvas, by bar style
// (1: the picture enlarged by the bars; 2: the bars over the picture's edge) and `count`
// (1 top, 2 bottom, 3 both). The result stays in the canvas for the caller to save. False when
// nothing was drawn: a style or bar number that was never set, a picture that cannot be loaded,
// or a text too long to count; the canvas must not then be saved, since it may still hold an
// earlier picture.
bool DrawBars(DrawingContext& ctx, const BarSettings& bars, const QString& folder,
              const QString& name);

// The same on a picture in memory, with the bar texts given (their labels filled): `picture`
// becomes the barred picture, without a copy of its pixels. False, with `picture` as it was,
// when nothing was drawn.
// Bars outside grow `picture` into `roomy` when the picture lies in it with the room that
// BarsOutsideRoom tells (it was decoded there); otherwise they take the enlarged picture from
// `memory` and give the unbarred one back.
bool DrawBarsOnto(DrawingContext& ctx, const BarSettings& bars, const QString& topText,
                  const QString& bottomText, QImage& picture, PictureMemory* memory = nullptr,
                  QImage* roomy = nullptr);

// The rows that bars outside will add above and below a picture: none when the bars lie inside
// or draw nothing. `label` is the measuring label as the text marks before the bars leave it.
// Bars that fit the picture's width need `pictureWidth`; without it (0) they reserve none.
PictureRoom BarsOutsideRoom(MeasuringLabel label, const BarSettings& bars, const QString& topText,
                            const QString& bottomText, int pictureWidth = 0);

}  // namespace ostrelay
