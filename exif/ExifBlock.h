#pragma once

// The EXIF block of one file's bytes: finding it, walking its directories, decoding an entry.
// ExifReader builds on this; callers normally use ExifReader.

#include <QByteArray>
#include <cstdint>
#include <memory>
#include <vector>

#include "exif/ExifValue.h"

namespace ostrelay {

// How a load ended. A picture without EXIF is not a failure: it loads with no EXIF block.
enum class ExifStatus {
  kOk,
  kUnreadableFile,   // the file does not exist, is a folder, or cannot be read
  kBrokenStructure,  // the IFD0 offset, a directory or a link points outside the file, has its
                     // top bit set, or runs into a directory already walked
};

// The bytes of one loaded file and where its TIFF header lies.
struct ExifBlock {
  QByteArray bytes;
  int64_t tiffBase = 0;
  bool isIntelOrder = false;
};

// One directory entry met by the walk. Its value is decoded from its 12-byte record only when
// asked for: a single value may span the whole file, so decoding every entry up front would
// cost the file's size once per entry.
struct ExifEntry {
  std::shared_ptr<const ExifBlock> block;
  int64_t record = 0;  // position of the entry's record in the file
  uint16_t tagId = 0;
  uint16_t dataType = 0;
};

struct ExifWalk {
  ExifStatus status = ExifStatus::kOk;
  bool hasExif = false;  // an EXIF segment was found and its IFD0 offset read
  bool isIntelOrder = false;
  bool counted = false;            // at least one directory's entry count was read
  std::vector<ExifEntry> entries;  // in walk order; on failure, those met before it
};

// Finds the EXIF segment in a file's bytes and walks IFD0, the IFDs chained after it and last the
// Exif sub-IFD. `exifIfdOffset` is the sub-IFD pointer known so far; the walk updates it from
// every entry 34665 with an integer value.
ExifWalk WalkExifBlock(const QByteArray& fileBytes, int32_t& exifIfdOffset);

// The value of one entry, decoded by its type and count from its record and the data it points
// at; data beyond the end of the file cuts the value short.
ExifValue DecodeExifEntry(const ExifEntry& entry);

}  // namespace ostrelay
