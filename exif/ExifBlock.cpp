#include "exif/ExifBlock.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>

#include "platform/CodePage.h"

namespace ostrelay {
namespace {

constexpr uint16_t kExifIfdPointerTag = 34665;
constexpr int64_t kEntrySize = 12;

// TIFF type codes.
constexpr uint16_t kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kRational = 5, kSByte = 6,
                   kUndefined = 7, kSShort = 8, kSLong = 9, kSRational = 10;

// Checked reads of a file's bytes in the block's byte order. Every read is tested against the
// buffer in 64-bit arithmetic before a byte is touched, so no offset found in the file can make
// us read outside it.
class Bytes {
 public:
  Bytes(const QByteArray& bytes, bool intel)
      : data_(reinterpret_cast<const uint8_t*>(bytes.constData())),
        size_(bytes.size()),
        intel_(intel) {}

  int64_t Size() const { return size_; }
  const uint8_t* Data() const { return data_; }
  bool Holds(int64_t pos, int64_t length) const {
    return pos >= 0 && length >= 0 && pos <= size_ && length <= size_ - pos;
  }

  std::optional<uint8_t> U8(int64_t pos) const {
    if (!Holds(pos, 1)) return std::nullopt;
    return data_[pos];
  }
  std::optional<uint16_t> U16(int64_t pos) const {
    if (!Holds(pos, 2)) return std::nullopt;
    const uint8_t* p = data_ + pos;
    return static_cast<uint16_t>(intel_ ? p[0] | p[1] << 8 : p[0] << 8 | p[1]);
  }
  std::optional<uint32_t> U32(int64_t pos) const {
    if (!Holds(pos, 4)) return std::nullopt;
    const uint8_t* p = data_ + pos;
    const uint32_t b0 = p[0], b1 = p[1], b2 = p[2], b3 = p[3];
    return intel_ ? b0 | b1 << 8 | b2 << 16 | b3 << 24 : b0 << 24 | b1 << 16 | b2 << 8 | b3;
  }
  // A 32-bit offset, count or LONG as the block's numbers are held: signed 32-bit. A number with
  // its top bit set cannot be held, and reads as nothing, as does one outside the file.
  std::optional<int32_t> Held32(int64_t pos) const {
    const std::optional<uint32_t> v = U32(pos);
    if (!v || *v > 0x7FFFFFFFu) return std::nullopt;
    return static_cast<int32_t>(*v);
  }

  // Up to `length` bytes from `pos`, cut short at the end of the file.
  QByteArray Span(int64_t pos, int64_t length) const {
    if (pos < 0 || pos >= size_ || length <= 0) return {};
    const int64_t n = std::min(length, size_ - pos);
    return QByteArray(reinterpret_cast<const char*>(data_ + pos), static_cast<qsizetype>(n));
  }

 private:
  const uint8_t* data_;
  int64_t size_;
  bool intel_;
};

// Position of the FF of the EXIF segment's FF E1 marker, if the file has one.
std::optional<int64_t> FindExifSegment(const Bytes& b) {
  if (b.U8(0) != 0xFF || b.U8(1) != 0xD8) return std::nullopt;  // not a JPEG start of image
  // A plain byte scan rather than a walk of the JPEG segments: the first FF E1 pair anywhere
  // wins, even inside other data, and it must be the EXIF segment.
  int64_t pos = -1;
  for (int64_t i = 2; i + 1 < b.Size(); ++i) {
    // Straight to the next FF: a picture without EXIF is scanned to its end.
    const auto* at = static_cast<const uint8_t*>(
        std::memchr(b.Data() + i, 0xFF, static_cast<size_t>(b.Size() - 1 - i)));
    if (!at) break;
    i = at - b.Data();
    if (b.U8(i + 1) == 0xE1) {
      pos = i;
      break;
    }
  }
  if (pos < 0 || !b.Holds(pos + 4, 4)) return std::nullopt;
  const QByteArray name = b.Span(pos + 4, 4);
  if (std::memcmp(name.constData(), "Exif", 4) != 0) return std::nullopt;
  return pos;
}

// Text of EXIF bytes: 0x00-0x7F are ASCII (zero bytes kept as characters), higher bytes are the
// ANSI code page, GB18030, so that a maker's name in Chinese reads as such. No bytes give the
// empty value, as no value at all.
ExifValue TextOf(const QByteArray& bytes) {
  if (bytes.isEmpty()) return {};
  return ExifValue::FromText(FromAnsi(bytes));
}

// The decimal text of each byte, joined without separator: how multi-item values read.
ExifValue DecimalBytes(const QByteArray& bytes) {
  if (bytes.isEmpty()) return {};
  QByteArray digits;
  digits.reserve(bytes.size() * 3);
  for (const char c : bytes) digits.append(QByteArray::number(static_cast<uint8_t>(c)));
  return ExifValue::FromText(QString::fromLatin1(digits));
}

}  // namespace

ExifValue DecodeExifEntry(const ExifEntry& entry) {
  const ExifBlock& block = *entry.block;
  const Bytes b(block.bytes, block.isIntelOrder);
  const int64_t field = entry.record + 8;  // the 4-byte value field
  const std::optional<int32_t> heldCount = b.Held32(entry.record + 4);
  if (!heldCount) return {};
  const int64_t count = *heldCount;
  // Where the value does not fit the field, the field holds the offset of its data.
  const auto data = [&]() -> std::optional<int64_t> {
    const std::optional<int32_t> offset = b.Held32(field);
    if (!offset) return std::nullopt;
    return block.tiffBase + *offset;
  };
  const auto dataBytes = [&](int64_t length) -> QByteArray {
    const std::optional<int64_t> start = data();
    return start ? b.Span(*start, length) : QByteArray();
  };

  switch (entry.dataType) {
    case kAscii: {
      // A text is its bytes up to the first zero byte or the end of its count, whichever comes
      // first: the final zero and any zeros a camera pads with are no part of it, and a text
      // stored without its final zero keeps its last character.
      QByteArray text = count > 4 ? dataBytes(count) : b.Span(field, count);
      if (const qsizetype zero = text.indexOf('\0'); zero >= 0) text.truncate(zero);
      return TextOf(text);
    }
    case kUndefined:
      // The last byte is left out; zero bytes inside stay. A short value is the whole field,
      // whatever its count says.
      if (count > 4) return TextOf(dataBytes(count - 1));
      return TextOf(b.Span(field, 4));
    case kShort:
    case kSShort:
      if (count * 2 > 4) return DecimalBytes(dataBytes(count));
      // The halves of the field are read unsigned and added: two SHORTs give their sum. One
      // SHORT is its own half only, since cameras leave padding bytes in the unused half.
      if (count == 1) return ExifValue::FromInteger(*b.U16(field));
      return ExifValue::FromInteger(*b.U16(field) + *b.U16(field + 2));
    case kLong:
    case kSLong: {
      if (count * 4 > 4) return DecimalBytes(dataBytes(count));
      const std::optional<int32_t> value = b.Held32(field);
      return value ? ExifValue::FromInteger(*value) : ExifValue();
    }
    case kRational:
    case kSRational: {
      // Only the first rational, as stored, unreduced.
      const std::optional<int64_t> start = data();
      if (!start) return {};
      const std::optional<int32_t> numerator = b.Held32(*start);
      const std::optional<int32_t> denominator = b.Held32(*start + 4);
      if (!numerator || !denominator) return {};
      return ExifValue::FromText(QStringLiteral("%1/%2").arg(*numerator).arg(*denominator));
    }
    case kByte:
    case kSByte:
      if (count > 4) return DecimalBytes(dataBytes(count));
      // The field as one unsigned number in the block's order, most significant byte first.
      return ExifValue::FromText(
          QStringLiteral("%1").arg(*b.U32(field), 8, 16, QLatin1Char('0')).toUpper());
    default:
      return {};  // FLOAT, DOUBLE and unknown types are not decoded
  }
}

ExifWalk WalkExifBlock(const QByteArray& fileBytes, int32_t& exifIfdOffset) {
  ExifWalk walk;
  const std::optional<int64_t> segment = FindExifSegment(Bytes(fileBytes, true));
  if (!segment) return walk;

  auto shared = std::make_shared<ExifBlock>();
  shared->bytes = fileBytes;
  shared->tiffBase = *segment + 10;
  const std::optional<uint8_t> orderMark = Bytes(fileBytes, true).U8(shared->tiffBase);
  if (!orderMark) {
    walk.status = ExifStatus::kBrokenStructure;
    return walk;
  }
  shared->isIntelOrder = *orderMark == 0x49;  // "II"; anything else counts as "MM"
  walk.isIntelOrder = shared->isIntelOrder;
  const std::shared_ptr<const ExifBlock> block = shared;
  const Bytes b(block->bytes, block->isIntelOrder);
  const int64_t base = block->tiffBase;

  const std::optional<int32_t> ifd0 = b.Held32(base + 4);
  if (!ifd0) {
    walk.status = ExifStatus::kBrokenStructure;
    return walk;
  }
  walk.hasExif = true;

  // Directories walked so far, as [begin, end) byte ranges. A link back to the start of one of
  // them ends the chain, as it would otherwise loop for ever; a directory that runs into one is
  // broken. Since walked directories never share a byte, the walk costs at most one pass over
  // the file, however many entries the directories claim.
  std::map<int64_t, int64_t> walked;
  const auto walkedStart = [&](int32_t offset) { return walked.contains(base + offset); };
  const auto freeUpTo = [&](int64_t pos) {
    auto next = walked.upper_bound(pos);
    if (next != walked.begin() && std::prev(next)->second > pos) return pos;
    return next == walked.end() ? b.Size() : next->first;
  };

  bool inExifIfd = false;
  int32_t offset = *ifd0;
  for (;;) {
    const int64_t ifd = base + offset;
    const int64_t limit = freeUpTo(ifd);
    const auto fits = [&](int64_t pos, int64_t length) { return pos + length <= limit; };
    const std::optional<uint16_t> count = b.U16(ifd);
    if (!count || !fits(ifd, 2)) {
      walk.status = ExifStatus::kBrokenStructure;
      return walk;
    }
    walk.counted = true;
    for (int64_t i = 0; i < *count; ++i) {
      const int64_t record = ifd + 2 + kEntrySize * i;
      if (!b.Holds(record, kEntrySize) || !fits(record, kEntrySize)) {
        walk.status = ExifStatus::kBrokenStructure;
        return walk;
      }
      ExifEntry entry{block, record, *b.U16(record), *b.U16(record + 2)};
      if (entry.tagId == kExifIfdPointerTag) {
        // Only a value that decodes as an integer points at the sub-IFD; the rows that give an
        // integer are cheap, so only those are decoded here.
        const std::optional<int32_t> n = b.Held32(record + 4);
        const bool integerRow =
            n && (((entry.dataType == kShort || entry.dataType == kSShort) && *n <= 2) ||
                  ((entry.dataType == kLong || entry.dataType == kSLong) && *n <= 1));
        if (integerRow) {
          const ExifValue value = DecodeExifEntry(entry);
          if (value.IsInteger()) exifIfdOffset = value.Integer();
        }
      }
      walk.entries.push_back(std::move(entry));
    }
    int64_t end = ifd + 2 + kEntrySize * *count;

    // The Exif sub-IFD comes last and its own link is not followed.
    int32_t next = 0;
    if (!inExifIfd) {
      const std::optional<int32_t> link = b.Held32(end);
      if (!link || !fits(end, 4)) {
        walk.status = ExifStatus::kBrokenStructure;
        return walk;
      }
      next = *link;
      end += 4;
    }
    walked.emplace(ifd, end);

    if (next != 0 && walkedStart(next)) next = 0;
    if (next == 0 && !inExifIfd) {
      inExifIfd = true;
      next = exifIfdOffset;
      if (next != 0 && walkedStart(next)) next = 0;
    }
    if (next <= 0) return walk;
    offset = next;
  }
}

}  // namespace ostrelay
