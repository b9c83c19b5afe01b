#include "platform/JpegDecoder.h"

#include <turbojpeg.h>

#include <algorithm>
#include <memory>

#include "platform/PictureBox.h"
#include "platform/PictureMemory.h"

namespace ostrelay {
namespace {

// QRgb 0xAARRGGBB as it lies in memory; the alpha variants fill the fourth byte with 0xFF.
constexpr TJPF kSurfacePixels = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TJPF_BGRA : TJPF_ARGB;

struct DestroyHandle {
  void operator()(void* handle) const { tjDestroy(handle); }
};

}  // namespace

std::optional<QSize> JpegSize(const QByteArray& file) {
  if (file.size() < 3 || !file.startsWith("\xFF\xD8\xFF")) return std::nullopt;
  const std::unique_ptr<void, DestroyHandle> tj(tjInitDecompress());
  if (!tj) return std::nullopt;
  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  if (tjDecompressHeader3(tj.get(), reinterpret_cast<const unsigned char*>(file.constData()),
                          static_cast<unsigned long>(file.size()), &width, &height, &subsampling,
                          &colourspace) != 0 ||
      width <= 0 || height <= 0)
    return std::nullopt;
  return QSize(width, height);
}

std::optional<QImage> DecodeJpeg(const QByteArray& file, PictureMemory* memory, PictureRoom room,
                                 QImage* whole) {
  if (file.size() < 3 || !file.startsWith("\xFF\xD8\xFF")) return std::nullopt;
  const std::unique_ptr<void, DestroyHandle> tj(tjInitDecompress());
  if (!tj) return std::nullopt;
  const auto* data = reinterpret_cast<const unsigned char*>(file.constData());
  const auto size = static_cast<unsigned long>(file.size());

  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  if (tjDecompressHeader3(tj.get(), data, size, &width, &height, &subsampling, &colourspace) != 0)
    return std::nullopt;
  if (colourspace == TJCS_CMYK || colourspace == TJCS_YCCK || width <= 0 || height <= 0)
    return std::nullopt;
  if (!whole || room.IsEmpty()) room = {};
  const int total = height + std::max(room.above, 0) + std::max(room.below, 0);
  if (!FitsInMemoryAtHand(width, total)) return QImage();

  QImage image =
      memory ? memory->Take(QSize(width, total)) : QImage(width, total, QImage::Format_RGB32);
  if (image.isNull()) return QImage();  // the memory is not there
  uchar* first = image.scanLine(std::max(room.above, 0));
  // Default flags: accurate integer DCT and smooth upsampling, as Qt's reader decodes. A damaged
  // stream stops at its first warning: TurboJPEG cannot tell a warning followed by an error from
  // a warning alone, and Qt's reader decides what such a file gives.
  if (tjDecompress2(tj.get(), data, size, first, width, static_cast<int>(image.bytesPerLine()),
                    height, kSurfacePixels, TJFLAG_STOPONWARNING) != 0)
    return std::nullopt;
  if (room.IsEmpty()) return image;
  QImage view(first, width, height, image.bytesPerLine(), QImage::Format_RGB32);
  *whole = std::move(image);
  return view;
}

}  // namespace ostrelay
