#pragma once

// The metadata segments of a JPEG file that a picture made from it carries on: its EXIF block,
// its XMP packet and its ICC colour profile.

#include <QByteArray>
#include <vector>

namespace ostrelay {

struct JpegMetadata {
  // Whole segments, marker and length included, in the order the source holds them. The EXIF
  // block has its orientation set to 1 (the picture is turned upright when it is loaded) and
  // its thumbnail directory unlinked: a thumbnail would show the picture without its marks.
  std::vector<QByteArray> segments;
  // The source had an EXIF block whose structure is broken; it is left out.
  bool exifDropped = false;
};

// The EXIF (APP1 "Exif"), XMP (APP1 "http://ns.adobe.com/xap/1.0/") and ICC profile (APP2
// "ICC_PROFILE", every chunk) segments found before the picture data of a JPEG file; only the
// first EXIF and the first XMP segment. Nothing for bytes that are no JPEG file.
JpegMetadata ExtractMetadata(const QByteArray& jpeg);

// The encoded JPEG file with the segments inserted after its JFIF APP0 segment (after its start
// of image when it has none); everything else stays byte for byte as it was.
QByteArray InsertMetadata(QByteArray encoded, const std::vector<QByteArray>& segments);

// The orientation tag of the file's EXIF block (IFD0, tag 274): 1 to 8, 1 when there is none or
// it holds another value.
int ExifOrientation(const QByteArray& jpeg);

}  // namespace ostrelay
