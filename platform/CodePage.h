#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace ostrelay {

// The "ANSI code page" of the program is GB18030, the Chinese national code page. It is used for
// INI files, for the byte counts of drawn text and for the bytes of EXIF texts; file names are
// never converted. GB18030 takes in every byte string of GBK (code page 936) and reads it as GBK
// did, and every GBK character is written as the same bytes as in GBK, the euro sign as GBK's
// single byte 0x80 included; a character GBK cannot hold takes two or four bytes of GB18030.

// Unicode to GB18030; only a lone half of a surrogate pair, which is no character, becomes "?".
QByteArray ToAnsi(const QString& text);

// GB18030 to Unicode; a byte sequence that is no character becomes "?" per byte, an incomplete
// double-byte character at the end is dropped.
QString FromAnsi(const QByteArray& bytes);

// The longest start of `text` whose code page form is at most `byteCount` bytes: a character is
// taken whole or not at all. The text is cut as it is, never passed through its bytes.
QString AnsiLeft(const QString& text, int byteCount);

// Byte length of `text` in the code page: the length of ToAnsi(text). Empty when the count does
// not fit a 16-bit signed integer.
std::optional<int16_t> AnsiByteLength(const QString& text);

}  // namespace ostrelay
