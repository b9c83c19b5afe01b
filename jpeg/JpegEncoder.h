#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>

class QIODevice;

namespace ostrelay {

// The JPEG options word (`JPEGFlags`): quality 0..100 in the low byte (0 keeps the base tables,
// 100 makes every quantiser 1) and the flag bits above it.
namespace JpegFlag {
constexpr int32_t kQualityMask = 0xFF;
constexpr int32_t kHorizontal2 = 0x100;  // chroma subsampled 2:1 horizontally
constexpr int32_t kVertical2 = 0x200;    // chroma subsampled 2:1 vertically
constexpr int32_t kGreyscale = 0x400;    // one component; the sampling bits are then ignored
constexpr int32_t kReserved = 0x800;     // never written: a save with it set fails
constexpr int32_t kDefault = 818;        // quality 50, 2:1 both ways, colour
}  // namespace JpegFlag

// The 40-byte header of a Windows device-independent bitmap.
struct BitmapInfoHeader {
  uint32_t size = 40;
  int32_t width = 0;
  int32_t height = 0;  // positive: rows bottom-up; negative (top-down) is refused
  uint16_t planes = 1;
  uint16_t bitCount = 24;
  uint32_t compression = 0;  // BI_RGB
  uint32_t sizeImage = 0;
  int32_t xPelsPerMeter = 0;
  int32_t yPelsPerMeter = 0;
  uint32_t clrUsed = 0;
  uint32_t clrImportant = 0;
};

// Reads the header at the start of a packed bitmap (header, then pixels); false when too short.
bool ReadBitmapInfoHeader(const QByteArray& dib, BitmapInfoHeader& header);

// Writes `picture` (a surface's image) as a baseline JFIF file. False, with the file at `path`
// left as it was, when the picture is null, the quality is above 100, the flags hold the
// reserved bit, a side is above 65535, the path cannot be written or a write fails. The file
// is written beside the target and renamed over it only when complete.
bool SaveJpeg(const QImage& picture, const QString& path, int32_t jpegFlags);

// The bytes SaveJpeg would write for `picture`, refused for the same reasons (but the path's).
std::optional<QByteArray> EncodeJpegBytes(const QImage& picture, int32_t jpegFlags);

// Writes a bottom-up 24- or 32-bit bitmap (pixels B, G, R[, unused], rows padded to 4 bytes)
// the same way. A quality above 100 counts as 100. The pixels are only read. False also when
// the header is not an uncompressed single-plane 24/32-bit bottom-up bitmap or `bits` is shorter
// than the rows it describes.
bool EncodeDibToJpeg(const BitmapInfoHeader& header, std::span<const uint8_t> bits,
                     const QString& path, int32_t jpegFlags);
// The same over a packed bitmap: the 40-byte header directly followed by the pixels.
bool EncodeDibToJpeg(const QByteArray& packedDib, const QString& path, int32_t jpegFlags);

// Encodes `picture` onto an open device, as SaveJpeg would write it (a quality above 100 counts
// as 100). False when the picture or flags are refused or a write fails.
bool EncodeJpeg(const QImage& picture, int32_t jpegFlags, QIODevice& out);

// True when a file can be written at `path`: its folder takes new files and an existing file
// there may be replaced. Nothing at `path` is created, truncated or changed.
bool FileCanBeCreated(const QString& path);

}  // namespace ostrelay
