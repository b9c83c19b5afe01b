#pragma once

#include <QString>
#include <cstdint>

#include "platform/FontSpec.h"
#include "platform/WinColor.h"

namespace ostrelay {

// What each kind of mark draws, as the settings record holds it.

// The picture width that the sizes of a mark fitting the width are meant for.
inline constexpr int kFitWidthBase = 1000;
// The width of an image mark fitting the width until one is chosen, in % of the picture's.
inline constexpr int16_t kDefaultWidthPercent = 20;

// The advertising bars.
struct BarSettings {
  QString topText;      // may hold labels
  QString bottomText;   // may hold labels
  WinColor colour = 0;  // the bars
  WinColor textColour = 0;
  int16_t style = 0;            // 1 bars outside the picture (enlarging it), 2 inside
  QString textPosition;         // "0" left, "1" right, "2" centre
  FontSpec font{QString(), 0};  // no face and size 0 until set
  int16_t count = 0;            // 1 top, 2 bottom, 3 both
  // The font size (and the bar's margins with it) is meant for a picture kFitWidthBase pixels
  // wide and scales with each picture's width.
  bool fitWidth = false;

  bool operator==(const BarSettings&) const = default;
};

// A text mark: the text logo or the text watermark.
struct TextMarkSettings {
  QString text;  // may hold labels
  WinColor colour = 0;
  FontSpec font{QString(), 0};  // no face and size 0 until set
  QString position;  // position code, as text: 0 to 8 for the logo, 0 to 9 for the watermark
  int16_t x = 0;
  int16_t y = 0;
  int16_t blend = 0;  // 1 to 255; the watermark only (the logo is drawn opaque and keeps 0)
  // The font size and the offsets are meant for a picture kFitWidthBase pixels wide and scale
  // with each picture's width.
  bool fitWidth = false;

  bool operator==(const TextMarkSettings&) const = default;
};

// An image mark: the image logo or the image watermark.
struct ImageMarkSettings {
  QString picturePath;
  WinColor maskColour = 0;  // the picture's pixels of this colour are left out
  QString position;         // position code, as text: 0 to 8 for the logo, 0 to 9 for the watermark
  int16_t x = 0;
  int16_t y = 0;
  int16_t blend = 0;  // 1 to 255; the watermark only (the logo is drawn opaque and keeps 0)
  // The mark picture is scaled, keeping its aspect, to widthPercent % of each picture's width,
  // and the offsets are meant for a picture kFitWidthBase pixels wide. widthPercent (1 to 100)
  // counts only then; 20 is what the window starts from.
  bool fitWidth = false;
  int16_t widthPercent = kDefaultWidthPercent;

  bool operator==(const ImageMarkSettings&) const = default;
};

}  // namespace ostrelay
