#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>

#include "platform/WinColor.h"
#include "render/Marks.h"

namespace ostrelay {

// Marks that fit every picture: their sizes and offsets are set for a picture kFitWidthBase
// pixels wide, and each picture gets them scaled by its own width. The width is that of the
// picture being marked, before bars outside add rows to it.

// A length set for a picture kFitWidthBase pixels wide, on a picture `pictureWidth` wide:
// rounded half to even and kept within 16 bits.
int16_t FittedLength(int16_t length, int pictureWidth);

// A font size set for a picture kFitWidthBase pixels wide, on a picture `pictureWidth` wide,
// kept within the sizes the settings take (1 to 1638 points).
float FittedFontSize(float sizePt, int pictureWidth);

// The text mark as it is drawn on a picture `pictureWidth` wide: its font size and offsets
// scaled when it fits the width, otherwise the mark unchanged.
TextMarkSettings FittedTextMark(const TextMarkSettings& mark, int pictureWidth);

// The size of a mark picture of size `mark` scaled to `percent` % of `pictureWidth`, keeping its
// aspect; at least one pixel each way. Empty for an empty mark or picture.
QSize FittedMarkSize(QSize mark, int percent, int pictureWidth);

// The mark picture with the pixels of exactly `maskColour` left out: transparent, the others
// opaque, premultiplied so that smooth scaling blends no left-out colour into the edges.
QImage MaskedMarkPicture(const QImage& mark, WinColor maskColour);

// A masked mark picture (MaskedMarkPicture) smoothly scaled to `percent` % of `pictureWidth`,
// keeping its aspect. Null when there is nothing to draw.
QImage FittedMarkPicture(const QImage& masked, int percent, int pictureWidth);

// Draws a mark picture with its alpha over `picture` with its top-left corner at `at`, clipped.
// Where on the picture the mark lands, clipped to it.
QRect DrawMarkPictureInto(QImage& picture, const QImage& mark, QPoint at);

}  // namespace ostrelay
