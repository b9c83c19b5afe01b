#include "exif/JpegMetadata.h"

#include <cstdint>
#include <cstring>
#include <optional>

#include "exif/ExifBlock.h"

namespace ostrelay {
namespace {

constexpr uint8_t kApp0 = 0xE0, kApp1 = 0xE1, kApp2 = 0xE2, kStartOfScan = 0xDA, kEndOfImage = 0xD9;
constexpr uint16_t kOrientationTag = 274;
constexpr uint16_t kShort = 3;
constexpr int64_t kEntrySize = 12;

constexpr char kExifName[] = "Exif\0";  // with the zero the literal adds: "Exif\0\0"
constexpr char kXmpName[] = "http://ns.adobe.com/xap/1.0/";
constexpr char kIccName[] = "ICC_PROFILE";

uint8_t At(const QByteArray& bytes, qsizetype pos) {
  return static_cast<uint8_t>(bytes[pos]);
}

// One segment with a length, as found before the picture data.
struct Segment {
  qsizetype start = 0;  // its FF
  qsizetype size = 0;   // marker, length and content
  uint8_t marker = 0;   // the byte after the FF
};

// Calls `visit` for each segment with a length from the start of the file up to the start of the
// picture data; stops early where `visit` answers false. A segment that runs past the end of the
// file ends the walk.
template <typename Visit>
void ForEachSegment(const QByteArray& jpeg, Visit visit) {
  if (jpeg.size() < 4 || At(jpeg, 0) != 0xFF || At(jpeg, 1) != 0xD8) return;
  qsizetype pos = 2;
  while (pos + 1 < jpeg.size()) {
    if (At(jpeg, pos) != 0xFF) return;  // not a marker: the file is not as it should be
    const uint8_t marker = At(jpeg, pos + 1);
    if (marker == 0xFF) {  // fill byte before a marker
      ++pos;
      continue;
    }
    if (marker == kStartOfScan || marker == kEndOfImage) return;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a length
      pos += 2;
      continue;
    }
    if (pos + 4 > jpeg.size()) return;
    const qsizetype length = At(jpeg, pos + 2) << 8 | At(jpeg, pos + 3);
    if (length < 2 || pos + 2 + length > jpeg.size()) return;
    if (!visit(Segment{pos, 2 + length, marker})) return;
    pos += 2 + length;
  }
}

// Whether the content of the segment (after its length) starts with `name` and its zero.
bool Named(const QByteArray& jpeg, const Segment& s, const char* name, size_t nameSize) {
  return s.size >= 4 + static_cast<qsizetype>(nameSize) &&
         std::memcmp(jpeg.constData() + s.start + 4, name, nameSize) == 0;
}

template <size_t N>
bool Named(const QByteArray& jpeg, const Segment& s, const char (&name)[N]) {
  return Named(jpeg, s, name, N);  // N counts the literal's zero
}

// The EXIF segment's numbers in the block's byte order, within the segment only.
class Numbers {
 public:
  Numbers(QByteArray& bytes, bool intel) : bytes_(bytes), intel_(intel) {}
  bool Holds(int64_t pos, int64_t length) const {
    return pos >= 0 && length >= 0 && pos <= bytes_.size() && length <= bytes_.size() - pos;
  }
  std::optional<uint16_t> U16(int64_t pos) const {
    if (!Holds(pos, 2)) return std::nullopt;
    const uint8_t a = At(bytes_, pos), b = At(bytes_, pos + 1);
    return static_cast<uint16_t>(intel_ ? a | b << 8 : a << 8 | b);
  }
  std::optional<uint32_t> U32(int64_t pos) const {
    const std::optional<uint16_t> a = U16(pos), b = U16(pos + 2);
    if (!a || !b) return std::nullopt;
    return intel_ ? uint32_t{*a} | uint32_t{*b} << 16 : uint32_t{*a} << 16 | uint32_t{*b};
  }
  void SetU16(int64_t pos, uint16_t v) {
    char* p = bytes_.data() + pos;
    p[0] = static_cast<char>(intel_ ? v & 0xFF : v >> 8);
    p[1] = static_cast<char>(intel_ ? v >> 8 : v & 0xFF);
  }

 private:
  QByteArray& bytes_;
  bool intel_;
};

// The EXIF segment walked as a file of its own: the start of image, then the segment.
struct WalkedExif {
  QByteArray file;
  ExifWalk walk;
  int64_t ifd0 = 0;     // where IFD0 starts in `file`
  int64_t ifd0End = 0;  // where its link to the next directory starts
};

std::optional<WalkedExif> WalkExif(const QByteArray& segment) {
  WalkedExif w;
  w.file = QByteArray("\xFF\xD8", 2) + segment;
  int32_t exifIfd = 0;
  w.walk = WalkExifBlock(w.file, exifIfd);
  if (!w.walk.hasExif) return std::nullopt;
  constexpr int64_t kTiffBase = 2 + 10;  // the start of image, FF E1, the length, "Exif\0\0"
  const Numbers n(w.file, w.walk.isIntelOrder);
  const std::optional<uint32_t> ifd0 = n.U32(kTiffBase + 4);
  if (!ifd0) return std::nullopt;
  w.ifd0 = kTiffBase + *ifd0;
  const std::optional<uint16_t> count = n.U16(w.ifd0);
  if (!count) return std::nullopt;
  w.ifd0End = w.ifd0 + 2 + kEntrySize * *count;
  return w;
}

// The records of IFD0 that hold a single SHORT orientation.
template <typename Visit>
void ForEachOrientation(const WalkedExif& w, Visit visit) {
  for (const ExifEntry& e : w.walk.entries)
    if (e.record >= w.ifd0 && e.record < w.ifd0End && e.tagId == kOrientationTag &&
        e.dataType == kShort)
      visit(e.record);
}

// The EXIF segment as it is carried on: orientation 1, no directory after IFD0. Nothing when its
// structure is broken.
std::optional<QByteArray> CarriedExif(const QByteArray& segment) {
  std::optional<WalkedExif> w = WalkExif(segment);
  if (!w || w->walk.status != ExifStatus::kOk) return std::nullopt;
  Numbers n(w->file, w->walk.isIntelOrder);
  // The walk read the link, so its four bytes are in the segment.
  if (!n.Holds(w->ifd0End, 4)) return std::nullopt;
  std::memset(w->file.data() + w->ifd0End, 0, 4);
  ForEachOrientation(*w, [&](int64_t record) {
    if (n.U32(record + 4) == 1u && n.Holds(record + 8, 2)) n.SetU16(record + 8, 1);
  });
  return w->file.mid(2);
}

}  // namespace

JpegMetadata ExtractMetadata(const QByteArray& jpeg) {
  JpegMetadata metadata;
  bool exifSeen = false, xmpSeen = false;
  ForEachSegment(jpeg, [&](const Segment& s) {
    const QByteArray bytes = jpeg.mid(s.start, s.size);
    if (s.marker == kApp1 && !exifSeen && Named(jpeg, s, kExifName)) {
      exifSeen = true;
      if (std::optional<QByteArray> exif = CarriedExif(bytes))
        metadata.segments.push_back(*std::move(exif));
      else
        metadata.exifDropped = true;
    } else if (s.marker == kApp1 && !xmpSeen && Named(jpeg, s, kXmpName)) {
      xmpSeen = true;
      metadata.segments.push_back(bytes);
    } else if (s.marker == kApp2 && Named(jpeg, s, kIccName)) {
      metadata.segments.push_back(bytes);
    }
    return true;
  });
  return metadata;
}

QByteArray InsertMetadata(QByteArray encoded, const std::vector<QByteArray>& segments) {
  if (segments.empty() || encoded.size() < 2) return encoded;
  qsizetype at = 2;
  ForEachSegment(encoded, [&](const Segment& s) {
    if (s.marker == kApp0) at = s.start + s.size;
    return false;  // only the first segment can be the JFIF header
  });
  QByteArray inserted;
  for (const QByteArray& segment : segments) {
    // Only whole segments whose length field tells their size: nothing is split or cut.
    if (segment.size() < 4 || segment.size() > 0xFFFF + 2 || At(segment, 0) != 0xFF) continue;
    if ((At(segment, 2) << 8 | At(segment, 3)) != segment.size() - 2) continue;
    inserted += segment;
  }
  encoded.insert(at, inserted);
  return encoded;
}

int ExifOrientation(const QByteArray& jpeg) {
  int orientation = 1;
  ForEachSegment(jpeg, [&](const Segment& s) {
    if (s.marker != kApp1 || !Named(jpeg, s, kExifName)) return true;
    if (std::optional<WalkedExif> w = WalkExif(jpeg.mid(s.start, s.size))) {
      Numbers n(w->file, w->walk.isIntelOrder);
      ForEachOrientation(*w, [&](int64_t record) {
        const std::optional<uint16_t> v = n.U16(record + 8);
        if (orientation == 1 && n.U32(record + 4) == 1u && v && *v >= 1 && *v <= 8)
          orientation = *v;
      });
    }
    return false;  // the first EXIF segment only
  });
  return orientation;
}

}  // namespace ostrelay
