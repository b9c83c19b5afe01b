#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "exif/ExifBlock.h"
#include "exif/ExifValue.h"

namespace ostrelay {

// Tag numbers that the labels and the viewer ask for.
namespace exif_tag {
inline constexpr int32_t kEntryCount = 0;  // Tag(0): number of entries walked
inline constexpr int32_t kMake = 271;
inline constexpr int32_t kModel = 272;
inline constexpr int32_t kExposureTime = 33434;
inline constexpr int32_t kFNumber = 33437;
inline constexpr int32_t kExifIfdPointer = 34665;
inline constexpr int32_t kIsoSpeedRatings = 34855;
inline constexpr int32_t kDateTimeOriginal = 36867;
inline constexpr int32_t kPixelXDimension = 40962;
inline constexpr int32_t kPixelYDimension = 40963;
}  // namespace exif_tag

// What Tag answers: the value, or the failure of the load it had to make first.
struct ExifTagResult {
  ExifStatus status = ExifStatus::kOk;
  ExifValue value;
  bool ok() const { return status == ExifStatus::kOk; }
};

// Reads the EXIF block of one JPEG picture and keeps every entry of IFD0, the IFDs chained after
// it and the Exif sub-IFD, in walk order. Use a fresh reader per picture:
//
//   ExifReader reader;
//   if (reader.Load(path) != ExifStatus::kOk) ...;
//   const QString model = reader.Tag(exif_tag::kModel).value.ToText();
class ExifReader {
 public:
  ExifReader();
  ~ExifReader();
  ExifReader(const ExifReader&) = delete;
  ExifReader& operator=(const ExifReader&) = delete;

  // Stores the picture path; nothing is read until Load or Tag.
  void SetPicFile(const QString& path) { picFile_ = path; }

  // Loads the stored path; `picFile` is taken as the path only while none is stored, so a reader
  // keeps answering for its first picture. Does nothing when there is no path at all. A load that
  // fails keeps the entries decoded before the failure.
  [[nodiscard]] ExifStatus Load(const QString& picFile = {});
  // Walks the EXIF block of a picture file already in memory, for a reader with no path.
  [[nodiscard]] ExifStatus LoadBytes(const QByteArray& fileBytes);

  // The value of the first entry with this tag number, empty when there is none. Tag 0 answers
  // the number of entries (empty when no directory was walked). While the last load found no
  // EXIF block, each call loads the stored path again and passes a failure of that load on.
  [[nodiscard]] ExifTagResult Tag(int32_t exifTag);

  // An EXIF block was found and its walk begun by the last Load.
  bool HasExif() const { return hasExif_; }
  // The block's numbers are little-endian ("II"); otherwise big-endian.
  bool IsIntelOrder() const { return isIntelOrder_; }

 private:
  ExifStatus Walk(const QByteArray& fileBytes);

  QString picFile_;
  bool hasExif_ = false;
  bool isIntelOrder_ = false;
  bool entriesSized_ = false;  // a directory was counted, so Tag(0) has a number to give
  int32_t exifIfdOffset_ = 0;  // kept across loads, like the entries
  std::vector<ExifEntry> entries_;
};

}  // namespace ostrelay
