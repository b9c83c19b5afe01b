/*
 * Builds EXIF test blocks byte by byte and prints EXIF values and statuses readably in gtest
 * failures. Put and Encode turn payload items of 1, 2 or 4 bytes into bytes in the chosen byte
 * order. The entry helpers give each FixtureEntry its TIFF type code (2 ASCII, 3 SHORT, 4 LONG, 5
 * RATIONAL). ExifFixture::Tiff first works out every directory's offset and then writes the
 * header, the directories and the data area. JpegWithExif wraps the result in a JPEG, and Patch16
 * and Patch32 let a test overwrite bytes afterwards.
 */
#include "ExifFixture.h"

namespace ostrelay {

// Integers print as "integer N". Text prints in quotes with characters below 0x20 as \x and hex,
// so a zero byte shows as \x0, and std::dec restores decimal output after each one.
void PrintTo(const ExifValue& value, std::ostream* os) {
  if (value.IsEmpty()) {
    *os << "(empty)";
    return;
  }
  *os << (value.IsInteger() ? "integer " : "text \"");
  for (const QChar c : value.ToText()) {
    if (c.unicode() < 0x20)
      *os << "\\x" << std::hex << static_cast<int>(c.unicode()) << std::dec;
    else
      *os << QString(c).toStdString();
  }
  if (value.IsText()) *os << '"';
}

void PrintTo(ExifStatus status, std::ostream* os) {
  switch (status) {
    case ExifStatus::kOk:
      *os << "kOk";
      return;
    case ExifStatus::kUnreadableFile:
      *os << "kUnreadableFile";
      return;
    case ExifStatus::kBrokenStructure:
      *os << "kBrokenStructure";
      return;
  }
}

}  // namespace ostrelay

namespace ostrelay::test {
namespace {

void Put(QByteArray& out, const Item& item, ByteOrder order) {
  for (int i = 0; i < item.width; ++i) {
    // Intel takes byte i from bits 8i upward, Motorola from the top byte down. For a 2-byte
    // 0x1234, Intel writes 34 12 and Motorola writes 12 34.
    const int shift = order == ByteOrder::kIntel ? 8 * i : 8 * (item.width - 1 - i);
    out.append(static_cast<char>((item.value >> shift) & 0xFF));
  }
}

QByteArray Encode(const Payload& payload, ByteOrder order) {
  QByteArray out;
  for (const Item& item : payload) Put(out, item, order);
  return out;
}

}  // namespace

Payload BytesOf(const QByteArray& bytes) {
  Payload p;
  // The cast to uint8_t keeps a byte above 0x7F from being sign-extended into the 32-bit value.
  for (const char c : bytes) p.push_back({1, static_cast<uint8_t>(c)});
  return p;
}

Payload Shorts(std::initializer_list<uint16_t> values) {
  Payload p;
  for (const uint16_t v : values) p.push_back({2, v});
  return p;
}

Payload Longs(std::initializer_list<uint32_t> values) {
  Payload p;
  for (const uint32_t v : values) p.push_back({4, v});
  return p;
}

FixtureEntry Ascii(uint16_t tag, const QByteArray& text) {
  // For "abc", the count is 4 with the zero byte, which still fits in the 4-byte value field.
  return {tag, 2, static_cast<uint32_t>(text.size() + 1), BytesOf(text + '\0')};
}
FixtureEntry Short(uint16_t tag, uint16_t value) {
  return {tag, 3, 1, Shorts({value})};
}
FixtureEntry Long(uint16_t tag, uint32_t value) {
  return {tag, 4, 1, Longs({value})};
}
FixtureEntry Rational(uint16_t tag, uint32_t numerator, uint32_t denominator) {
  // Eight bytes, so a rational always goes into the data area.
  return {tag, 5, 1, Longs({numerator, denominator})};
}

QByteArray ExifFixture::Tiff(TiffLayout* layout) const {
  std::vector<FixtureEntry> first = ifd0;
  // Appended last, so first.back() below is this pointer entry.
  if (!exifIfd.empty()) first.push_back(Long(34665, 0));  // offset filled in below
  const auto size = [](const std::vector<FixtureEntry>& ifd) {
    // A 2-byte entry count, 12 bytes per entry and a 4-byte link: three entries take 42 bytes.
    return static_cast<uint32_t>(2 + 12 * ifd.size() + 4);
  };
  TiffLayout at;
  // Follows the 8-byte header.
  at.ifd0 = 8;
  uint32_t next = at.ifd0 + size(first);
  if (!ifd1.empty()) {
    at.ifd1 = next;
    next += size(ifd1);
  }
  if (!exifIfd.empty()) {
    at.exifIfd = next;
    next += size(exifIfd);
    first.back().payload = Longs({at.exifIfd});
  }
  if (layout) *layout = at;

  QByteArray data;  // the data area, starting at `next`
  QByteArray out = order == ByteOrder::kIntel ? Hex("49 49 2A 00") : Hex("4D 4D 00 2A");
  Put(out, {4, at.ifd0}, order);
  const auto writeIfd = [&](const std::vector<FixtureEntry>& ifd, uint32_t link) {
    Put(out, {2, static_cast<uint32_t>(ifd.size())}, order);
    for (const FixtureEntry& e : ifd) {
      Put(out, {2, e.tag}, order);
      Put(out, {2, e.type}, order);
      Put(out, {4, e.count}, order);
      QByteArray value = Encode(e.payload, order);
      if (e.field) {
        Put(out, {4, *e.field}, order);
      } else if (value.size() <= 4) {
        // Values of 4 bytes or less are padded with zeros at the end to fill the field.
        out.append(value.leftJustified(4, '\0'));
      } else {
        Put(out, {4, next + static_cast<uint32_t>(data.size())}, order);
        data.append(value);
        if (data.size() % 2) data.append('\0');  // keep offsets even, as cameras do
      }
    }
    Put(out, {4, link}, order);
  };
  // IFD0 links to IFD1, or to 0 when there is no IFD1, because at.ifd1 then stays 0.
  writeIfd(first, at.ifd1);
  if (!ifd1.empty()) writeIfd(ifd1, 0);
  if (!exifIfd.empty()) writeIfd(exifIfd, 0);
  return out + data;
}

QByteArray JpegWithExif(const QByteArray& tiff) {
  QByteArray out = Hex("FF D8 FF E1");
  // The APP1 length counts its own 2 bytes, the 6 bytes of "Exif\0\0" and the TIFF, but not the FF
  // E1 marker. That puts the TIFF header at 2+2+2+6 = 12, which is kTiffStart.
  const qsizetype length = 2 + 6 + tiff.size();
  out.append(static_cast<char>((length >> 8) & 0xFF)).append(static_cast<char>(length & 0xFF));
  out.append(QByteArray("Exif\0\0", 6)).append(tiff);
  return out + Hex("FF D9");
}

void Patch16(QByteArray& bytes, qsizetype at, uint16_t value, ByteOrder order) {
  QByteArray v;
  Put(v, {2, value}, order);
  bytes.replace(at, 2, v);
}

void Patch32(QByteArray& bytes, qsizetype at, uint32_t value, ByteOrder order) {
  QByteArray v;
  Put(v, {4, value}, order);
  bytes.replace(at, 4, v);
}

QByteArray Hex(const char* text) {
  // The blanks are removed before decoding, so only the hex pairs remain.
  return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

}  // namespace ostrelay::test
