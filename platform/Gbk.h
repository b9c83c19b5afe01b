#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace ostrelay {

// The "ANSI code page" of the program is GBK (code page 936). It is used for INI files, for the
// byte counts of drawn text and for the bytes of EXIF texts; file names are never converted.

// Unicode to GBK; a character that GBK cannot hold becomes "?".
QByteArray ToAnsi(const QString& text);

// GBK to Unicode; a byte sequence that is not GBK becomes "?" per byte, an incomplete double-byte
// character at the end is dropped.
QString FromAnsi(const QByteArray& bytes);

// The text whose GBK form is the first `byteCount` bytes of `text`'s GBK form. A double-byte
// character cut in half by the count is left out.
QString AnsiLeft(const QString& text, int byteCount);

// Byte length of `text` in the ANSI code page as the text drawing routines count it: one for
// each UTF-16 unit that is one of the 256 single-byte characters of the code page, two for every
// other. Empty when the count does not fit a 16-bit signed integer.
std::optional<int16_t> AnsiByteLength(const QString& text);

}  // namespace ostrelay
