#include "tools/BatchResize.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include "jpeg/JpegEncoder.h"
#include "platform/Busy.h"
#include "platform/PictureBox.h"
#include "platform/Units.h"

namespace ostrelay {
namespace {

// A safety net: every round makes the file smaller or stops, so real pictures end long before.
constexpr int kMaxRounds = 64;

int ScaledSide(int side, float scale) {
  const double scaled = RoundHalfEven(static_cast<double>(side) * static_cast<double>(scale));
  return scaled < 1 ? 1 : static_cast<int>(scaled);
}

int64_t FileBytes(const QString& path) { return QFileInfo(path).size(); }

}  // namespace

QString ResizeText::CannotShrink(const QString& fileName, int64_t targetKb) {
  return QStringLiteral("%1 无法再缩小到 %2K 以内").arg(fileName).arg(targetKb);
}

bool ResizeTarget::IsUsable() const {
  return mode == ResizeMode::FileSize ? kilobytes >= 1 : width >= 1 && height >= 1;
}

int64_t WholeKilobytes(int64_t bytes) { return bytes / 1024; }

std::optional<QSize> ShrunkSize(QSize picture, const ResizeTarget& target, int64_t currentKb) {
  if (picture.isEmpty() || !target.IsUsable()) return std::nullopt;
  QSize shrunk;
  float scale = 1;
  if (target.mode == ResizeMode::FileSize) {
    if (currentKb <= 0) return std::nullopt;
    // Computed in double, kept in single precision, as the factor always was.
    scale = static_cast<float>(static_cast<double>(target.kilobytes) / currentKb - 0.01);
    shrunk = QSize(ScaledSide(picture.width(), scale), ScaledSide(picture.height(), scale));
  } else if (picture.height() > picture.width()) {
    scale = static_cast<float>(static_cast<double>(target.height) / picture.height());
    shrunk = QSize(ScaledSide(picture.width(), scale), target.height);
  } else {
    scale = static_cast<float>(static_cast<double>(target.width) / picture.width());
    shrunk = QSize(target.width, ScaledSide(picture.height(), scale));
  }
  if (!(scale < 1) || shrunk == picture) return std::nullopt;
  return shrunk;
}

ResizeResult ResizePicture(const QString& path, const ResizeTarget& target, int32_t jpegFlags) {
  ResizeResult result;
  result.bytes = FileBytes(path);
  if (!target.IsUsable()) return result;
  for (;;) {
    const int64_t currentKb = WholeKilobytes(result.bytes);
    if (target.mode == ResizeMode::FileSize && !(target.kilobytes < currentKb)) {
      if (result.size.isEmpty()) {
        // Within the target from the start: the picture is not even read.
        result.size = QImageReader(path).size();
      }
      result.outcome = result.rounds == 0 ? ResizeOutcome::LeftAlone : ResizeOutcome::Resized;
      return result;
    }
    const QImage picture = LoadPicture(path);
    if (picture.isNull()) {
      result.outcome = result.rounds == 0 ? ResizeOutcome::Unreadable : ResizeOutcome::SaveFailed;
      return result;
    }
    result.size = picture.size();
    const std::optional<QSize> shrunk = ShrunkSize(picture.size(), target, currentKb);
    if (!shrunk) {
      // Pixel mode ends here once the picture is at the requested size; file-size mode only
      // when the picture has no pixel left to give.
      if (target.mode == ResizeMode::Pixels)
        result.outcome = result.rounds == 0 ? ResizeOutcome::LeftAlone : ResizeOutcome::Resized;
      else
        result.outcome = ResizeOutcome::CannotShrink;
      return result;
    }
    if (result.rounds >= kMaxRounds) {
      result.outcome = ResizeOutcome::CannotShrink;
      return result;
    }
    const QImage stretched =
        picture.scaled(*shrunk, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    bool saved;
    {
      const BusyScope busy;
      saved = SaveJpeg(stretched, path, jpegFlags);
    }
    if (!saved) {
      result.outcome = ResizeOutcome::SaveFailed;
      return result;
    }
    ++result.rounds;
    result.size = *shrunk;
    const int64_t before = result.bytes;
    result.bytes = FileBytes(path);
    if (target.mode == ResizeMode::FileSize && result.bytes >= before &&
        target.kilobytes < WholeKilobytes(result.bytes)) {
      result.outcome = ResizeOutcome::CannotShrink;
      return result;
    }
  }
}

}  // namespace ostrelay
