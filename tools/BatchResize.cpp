#include "tools/BatchResize.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <cmath>

#include "exif/JpegMetadata.h"
#include "jpeg/JpegEncoder.h"
#include "platform/Busy.h"
#include "platform/FileOps.h"
#include "platform/PictureBox.h"
#include "platform/Units.h"

namespace ostrelay {
namespace {

// A safety net: every round makes the file smaller or stops, so real pictures end long before.
constexpr int kMaxRounds = 64;

int ScaledSide(int side, double scale) {
  const double scaled = RoundHalfEven(static_cast<double>(side) * scale);
  return scaled < 1 ? 1 : static_cast<int>(scaled);
}

int64_t FileBytes(const QString& path) {
  return QFileInfo(path).size();
}

}  // namespace

QString ResizeText::CannotShrink(const QString& fileName, int64_t targetKb) {
  return QStringLiteral("%1 无法再缩小到 %2K 以内").arg(fileName).arg(targetKb);
}

QString ResizeText::Closing(const QStringList& tooSmall, const QStringList& unreadable) {
  QString text = Done();
  if (!tooSmall.isEmpty())
    text += QStringLiteral("\n缩小到目标大小会使图片过小，未修改：") +
            tooSmall.join(QStringLiteral("、"));
  if (!unreadable.isEmpty())
    text += QStringLiteral("\n无法读取，未修改：") + unreadable.join(QStringLiteral("、"));
  return text;
}

bool ResizeTarget::IsUsable() const {
  return mode == ResizeMode::FileSize ? kilobytes >= 1 : width >= 1 || height >= 1;
}

int64_t WholeKilobytes(int64_t bytes) {
  return bytes / 1024;
}

std::optional<QSize> ShrunkSize(QSize picture, const ResizeTarget& target, double currentKb) {
  if (picture.isEmpty() || !target.IsUsable()) return std::nullopt;
  QSize shrunk;
  double scale = 1;
  if (target.mode == ResizeMode::FileSize) {
    if (!(currentKb > 0)) return std::nullopt;
    // The file size follows the area: each side by the square root of the wanted factor.
    scale = std::sqrt(static_cast<double>(target.kilobytes) / currentKb) - 0.01;
    if (!(scale > 0)) return std::nullopt;
    shrunk = QSize(ScaledSide(picture.width(), scale), ScaledSide(picture.height(), scale));
  } else if (picture.height() > picture.width()) {
    if (target.height < 1) return std::nullopt;
    scale = static_cast<double>(target.height) / picture.height();
    shrunk = QSize(ScaledSide(picture.width(), scale), target.height);
  } else {
    if (target.width < 1) return std::nullopt;
    scale = static_cast<double>(target.width) / picture.width();
    shrunk = QSize(target.width, ScaledSide(picture.height(), scale));
  }
  if (!(scale < 1) || shrunk == picture) return std::nullopt;
  return shrunk;
}

namespace {

// Writes the encoded picture over the file; the result says how it went.
ResizeResult Written(const QString& path, const QByteArray& bytes, QSize size, int rounds) {
  ResizeResult result;
  result.rounds = rounds;
  result.size = size;
  bool saved;
  {
    const BusyScope busy;
    saved = FileCanBeCreated(path) && WriteFileAtomically(path, bytes);
  }
  result.outcome = saved ? ResizeOutcome::Resized : ResizeOutcome::SaveFailed;
  result.bytes = FileBytes(path);
  return result;
}

// The bytes of the file a picture is written as: the encoder's, with the source's metadata.
struct Encoder {
  int32_t jpegFlags;
  JpegMetadata metadata;

  std::optional<QByteArray> operator()(const QImage& picture) const {
    std::optional<QByteArray> bytes = EncodeJpegBytes(picture, jpegFlags);
    if (bytes) *bytes = InsertMetadata(std::move(*bytes), metadata.segments);
    return bytes;
  }
};

// File-size mode for a picture above its target: every round in memory, only the result written.
// The metadata counts towards the file's size.
ResizeResult ShrinkToFileSize(const QString& path, const QImage& picture,
                              const ResizeTarget& target, const Encoder& encode,
                              ResizeResult result) {
  result.size = picture.size();
  std::optional<QByteArray> encoded = encode(picture);
  if (!encoded) {
    result.outcome = ResizeOutcome::SaveFailed;
    return result;
  }
  QSize size = picture.size();
  for (int rounds = 1;; ++rounds) {
    if (!(target.kilobytes < WholeKilobytes(encoded->size())))
      return Written(path, *encoded, size, rounds);
    if (rounds >= kMaxRounds) {
      result.outcome = ResizeOutcome::CannotShrink;
      return result;
    }
    const std::optional<QSize> shrunk = ShrunkSize(size, target, encoded->size() / 1024.0);
    if (!shrunk || shrunk->width() < kMinResizedSide || shrunk->height() < kMinResizedSide) {
      result.outcome = ResizeOutcome::TooSmall;
      return result;
    }
    // Each round is drawn from the picture itself, not from the round before.
    const QImage stretched =
        picture.scaled(*shrunk, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    std::optional<QByteArray> next = encode(stretched);
    if (!next) {
      result.outcome = ResizeOutcome::SaveFailed;
      return result;
    }
    if (next->size() >= encoded->size()) {
      result.outcome = ResizeOutcome::CannotShrink;
      return result;
    }
    encoded = std::move(next);
    size = *shrunk;
  }
}

}  // namespace

ResizeResult ResizePicture(const QString& path, const ResizeTarget& target, int32_t jpegFlags,
                           bool keepMetadata) {
  ResizeResult result;
  result.bytes = FileBytes(path);
  if (!target.IsUsable()) return result;
  if (target.mode == ResizeMode::FileSize && !(target.kilobytes < WholeKilobytes(result.bytes))) {
    // Within the target from the start: the picture is not even read.
    result.size = QImageReader(path).size();
    return result;
  }
  // Read once: the pixels and the metadata the picture keeps come from the same bytes. Only a
  // regular file: a pipe would block, a device never end.
  const std::optional<QByteArray> bytes = ReadRegularFile(path, kMaxPictureBytes);
  // A photo stored sideways is shrunk as it is seen, turned upright: "tall" is tall to the eye.
  const QImage picture =
      bytes ? TurnUpright(DecodePicture(*bytes), ExifOrientation(*bytes)) : QImage();
  if (picture.isNull()) {
    result.outcome = ResizeOutcome::Unreadable;
    return result;
  }
  result.size = picture.size();
  const Encoder encode{jpegFlags, keepMetadata ? ExtractMetadata(*bytes) : JpegMetadata()};
  if (target.mode == ResizeMode::FileSize)
    return ShrinkToFileSize(path, picture, target, encode, result);
  const std::optional<QSize> shrunk = ShrunkSize(picture.size(), target, 0);
  if (!shrunk) return result;  // already at the size, or it would grow: left alone
  const QImage stretched = picture.scaled(*shrunk, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const std::optional<QByteArray> encoded = encode(stretched);
  if (!encoded) {
    result.outcome = ResizeOutcome::SaveFailed;
    return result;
  }
  return Written(path, *encoded, *shrunk, 1);
}

}  // namespace ostrelay
