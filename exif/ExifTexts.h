#pragma once

// Display texts made from EXIF values, shared by the labels and the viewer. Each takes the value
// as text (ExifValue::ToText()). Aperture and shutter texts can fail to form; they then give no
// text, and the caller decides what that means.

#include <QString>
#include <optional>

namespace ostrelay {

// "F " and the f-number N/D rounded to one decimal place, without a trailing ".0": "28/10" gives
// "F 2.8", "40/10" gives "F 4". A value without "/" gives the empty text. No text when D is 0 or
// N or D does not fit 16 bits.
std::optional<QString> ApertureText(const QString& value);

// "1/" and D/N and " s" when N divides D ("10/1250" gives "1/125 s"), otherwise N/D unreduced
// ("3/10 s"). No text when N is 0, which includes an empty value and one without "/", or when N
// or D does not fit 16 bits.
std::optional<QString> ShutterText(const QString& value);

// "2006:05:01 13:45:10" gives "2006/05/01"; an empty value gives "//". Always forms.
QString ExifDateText(const QString& value);

// The last 8 characters: "2006:05:01 13:45:10" gives "13:45:10". Always forms.
QString ExifTimeText(const QString& value);

}  // namespace ostrelay
