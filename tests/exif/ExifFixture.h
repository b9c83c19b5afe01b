#pragma once

// Small EXIF pictures built byte by byte, so that each test shows the bytes it reads.

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "exif/ExifBlock.h"
#include "exif/ExifValue.h"

namespace ostrelay {
// Readable values and statuses in test failure messages.
void PrintTo(const ExifValue& value, std::ostream* os);
void PrintTo(ExifStatus status, std::ostream* os);
}  // namespace ostrelay

namespace ostrelay::test {

inline ExifValue Int(int32_t v) {
  return ExifValue::FromInteger(v);
}
// A text value from bytes (zero bytes kept) or from UTF-8 text.
inline ExifValue Text(const QByteArray& latin1) {
  return ExifValue::FromText(QString::fromLatin1(latin1));
}
inline ExifValue Utf8Text(const char* utf8) {
  return ExifValue::FromText(QString::fromUtf8(utf8));
}

enum class ByteOrder { kIntel, kMotorola };  // "II" little-endian, "MM" big-endian

// A value's bytes as numbers of 1, 2 or 4 bytes, each written in the block's byte order.
struct Item {
  int width;
  uint32_t value;
};
using Payload = std::vector<Item>;

Payload BytesOf(const QByteArray& bytes);
Payload Shorts(std::initializer_list<uint16_t> values);
Payload Longs(std::initializer_list<uint32_t> values);

// One directory entry. A payload of 4 bytes or less is written into the value field, a longer
// one into the data area with its offset in the field; `field` writes the field as given instead.
struct FixtureEntry {
  uint16_t tag;
  uint16_t type;
  uint32_t count;
  Payload payload;
  std::optional<uint32_t> field = std::nullopt;
};

FixtureEntry Ascii(uint16_t tag, const QByteArray& text);  // count includes the zero byte
FixtureEntry Short(uint16_t tag, uint16_t value);
FixtureEntry Long(uint16_t tag, uint32_t value);
FixtureEntry Rational(uint16_t tag, uint32_t numerator, uint32_t denominator);

// Where the directories of a built block lie, as offsets from its TIFF header; 0 when absent.
struct TiffLayout {
  uint32_t ifd0 = 0;
  uint32_t ifd1 = 0;
  uint32_t exifIfd = 0;
};

// A TIFF block: header, IFD0 (linked to IFD1 when there is one), IFD1, the Exif sub-IFD (IFD0
// gets the pointer entry 34665 when it has entries) and the data area, in this order.
struct ExifFixture {
  ByteOrder order = ByteOrder::kIntel;
  std::vector<FixtureEntry> ifd0;
  std::vector<FixtureEntry> ifd1;
  std::vector<FixtureEntry> exifIfd;

  QByteArray Tiff(TiffLayout* layout = nullptr) const;
};

// A JPEG start of image, an APP1 segment "Exif\0\0" holding `tiff` (whose header lands at byte
// 12 of the file), and an end of image.
QByteArray JpegWithExif(const QByteArray& tiff);
inline constexpr qsizetype kTiffStart = 12;

// Overwrites 2 or 4 bytes at `at` with a number in the given order.
void Patch16(QByteArray& bytes, qsizetype at, uint16_t value, ByteOrder order);
void Patch32(QByteArray& bytes, qsizetype at, uint32_t value, ByteOrder order);

// Bytes from hex pairs with blanks between them: "FF D8 FF E1".
QByteArray Hex(const char* text);

}  // namespace ostrelay::test
