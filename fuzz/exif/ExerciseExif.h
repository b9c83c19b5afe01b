#pragma once

// Everything the EXIF code does with one file's bytes, for the fuzz target and for the test that
// replays its corpus: walk the block, decode every entry, form every derived text; take the
// metadata segments out, rewritten, and put them into a picture again.

#include <QByteArray>

#include "exif/ExifBlock.h"
#include "exif/ExifTexts.h"
#include "exif/JpegMetadata.h"

namespace ostrelay {

inline void ExerciseExif(const QByteArray& bytes) {
  int32_t exifIfdOffset = 0;
  const ExifWalk walk = WalkExifBlock(bytes, exifIfdOffset);
  for (const ExifEntry& entry : walk.entries) {
    const QString text = DecodeExifEntry(entry).ToText();
    (void)ApertureText(text);
    (void)ShutterText(text);
    (void)ExifDateText(text);
    (void)ExifTimeText(text);
  }
  (void)ExifOrientation(bytes);
  const JpegMetadata metadata = ExtractMetadata(bytes);
  (void)InsertMetadata(bytes, metadata.segments);
}

}  // namespace ostrelay
