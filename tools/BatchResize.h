#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace ostrelay {

// The texts the resize tool shows.
namespace ResizeText {
inline QString Done() {
  return QStringLiteral("图象尺寸批处理完成");
}
inline QString DoneTitle() {
  return QStringLiteral("任务完成");
}
inline QString DigitsOnly() {
  return QStringLiteral("只能输入数字");
}
inline QString SaveFailed() {
  return QStringLiteral("保存失败！");
}
inline QString FolderPrompt() {
  return QStringLiteral("请选择软件安装路径：");
}
inline QString NoFileSelected() {
  return QStringLiteral("请先选择文件");
}
inline QString NoTargetSize() {
  return QStringLiteral("请输入大于0的目标文件大小(K)");
}
inline QString NoTargetPixels() {
  return QStringLiteral("请输入大于0的目标宽度和高度(像素)");
}
// A picture whose file stopped getting smaller before it reached the target.
QString CannotShrink(const QString& fileName, int64_t targetKb);
// The closing message: Done(), then the pictures left as they were because they would have
// become too small, and those that could not be read.
QString Closing(const QStringList& tooSmall, const QStringList& unreadable);
}  // namespace ResizeText

enum class ResizeMode {
  FileSize,  // down to a file size in kilobytes ("固定大小")
  Pixels,    // down to a width or height in pixels ("固定尺寸")
};

// What a picture is shrunk to. In pixel mode tall pictures (higher than wide) are driven by
// `height`, the others by `width`; the other side follows in proportion.
struct ResizeTarget {
  ResizeMode mode = ResizeMode::FileSize;
  int64_t kilobytes = 0;
  int width = 0;
  int height = 0;

  // Whether the target can be worked towards: a size of at least 1 K, or a side of at least 1
  // (a picture needs only the side that drives it).
  bool IsUsable() const;
};

enum class ResizeOutcome {
  LeftAlone,     // already within the target (or the target would enlarge it): file untouched
  Resized,       // written one or more times and now within the target
  Unreadable,    // not a picture that loads: file untouched
  SaveFailed,    // a save failed: the file holds the last complete round, or the original
  CannotShrink,  // a round no longer made the file smaller: file untouched
  TooSmall,      // reaching the target would take a side below kMinResizedSide: file untouched
};

// The smallest side a picture is shrunk to in file-size mode.
inline constexpr int kMinResizedSide = 16;

struct ResizeResult {
  ResizeOutcome outcome = ResizeOutcome::LeftAlone;
  int rounds = 0;     // how many times the picture was encoded before it was written
  QSize size;         // the picture's size at the end (empty when unreadable)
  int64_t bytes = 0;  // the file's size at the end
};

// The file's size in whole kilobytes, as the tool compares it with its target.
int64_t WholeKilobytes(int64_t bytes);

// The size one round shrinks a `picture` to: in file-size mode both sides by the factor
// sqrt(target / current) - 0.01 (`currentKb` the kilobytes it takes now), in pixel mode the
// driving side to the entered value and the other in proportion (rounded half to even, at least
// 1). Empty when the round would not make the picture smaller (the factor is 1 or more: pictures
// are never enlarged; or at or below 0), or when the side that drives it was not given.
std::optional<QSize> ShrunkSize(QSize picture, const ResizeTarget& target, double currentKb);

// Shrinks the JPEG picture at `path` in place until it meets `target`, with the JPEG encoder and
// `jpegFlags`. Pixel mode stretches it to ShrunkSize once. File-size mode leaves a file at or
// below the target alone; otherwise it first encodes the picture at its own size, and while
// that is above the target scales each side by sqrt(target / that size) - 0.01 and encodes
// again, so that the area, and with it the file size, follows the target. The rounds are made
// in memory and only the result is written, atomically: a picture that would need a side below
// kMinResizedSide, or stops getting smaller, stays as it was. The file keeps its EXIF block, XMP
// and ICC profile unless `keepMetadata` is false.
ResizeResult ResizePicture(const QString& path, const ResizeTarget& target, int32_t jpegFlags,
                           bool keepMetadata = true);

}  // namespace ostrelay
