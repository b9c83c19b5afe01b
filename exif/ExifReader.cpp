#include "exif/ExifReader.h"

#include <QFile>
#include <QFileInfo>
#include <iterator>

#include "platform/FileOps.h"
#include "platform/PictureBox.h"

namespace ostrelay {

ExifReader::ExifReader() = default;
ExifReader::~ExifReader() = default;

ExifStatus ExifReader::Load(const QString& picFile) {
  if (picFile_.isEmpty()) picFile_ = picFile;
  if (picFile_.isEmpty()) return ExifStatus::kOk;
  hasExif_ = false;

  // Only regular files: a folder, a pipe or a device is no picture and could block or never end.
  const std::optional<QByteArray> read = ReadRegularFile(picFile_, kMaxPictureBytes);
  if (!read) return ExifStatus::kUnreadableFile;
  return Walk(*read);
}

ExifStatus ExifReader::LoadBytes(const QByteArray& fileBytes) {
  hasExif_ = false;
  return Walk(fileBytes);
}

ExifStatus ExifReader::Walk(const QByteArray& bytes) {
  // A second load appends its entries after the first ones; lookups take the first match, so
  // the answers stay those of the first load.
  ExifWalk walk = WalkExifBlock(bytes, exifIfdOffset_);
  hasExif_ = walk.hasExif;
  isIntelOrder_ = walk.isIntelOrder;
  entriesSized_ = entriesSized_ || walk.counted;
  entries_.insert(entries_.end(), std::make_move_iterator(walk.entries.begin()),
                  std::make_move_iterator(walk.entries.end()));
  return walk.status;
}

ExifTagResult ExifReader::Tag(int32_t exifTag) {
  if (!hasExif_) {
    if (picFile_.isEmpty()) return {};
    if (const ExifStatus status = Load(); status != ExifStatus::kOk) return {status, {}};
  }
  if (exifTag == exif_tag::kEntryCount) {
    if (!entriesSized_) return {};
    return {ExifStatus::kOk, ExifValue::FromInteger(static_cast<int32_t>(entries_.size()))};
  }
  for (const ExifEntry& entry : entries_)
    if (entry.tagId == exifTag) return {ExifStatus::kOk, DecodeExifEntry(entry)};
  return {};
}

}  // namespace ostrelay
