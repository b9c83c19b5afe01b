/*
 * Converts one picture file to a JPEG in a "jpeg" folder beside it. ConvertToJpeg reads the source
 * once, decodes it and turns it upright, checks the run's set of written names, encodes under a
 * busy scope and writes the result atomically, optionally with the source's metadata segments.
 * Every outcome but Unreadable is logged, and failures are also shown in a message. ConvertedPath
 * and ConvertToJpeg build the name through the same BaseName, so the path checked in `written` is
 * the path that gets written.
 */
#include "tools/JpegConversion.h"

#include "exif/JpegMetadata.h"
#include "jpeg/JpegEncoder.h"
#include "marking/RunLog.h"
#include "platform/Busy.h"
#include "platform/Dialogs.h"
#include "platform/FileOps.h"
#include "platform/PictureBox.h"

namespace ostrelay {
namespace {

// The name without its last four characters (the extension with its dot, for the pictures this
// converts), whatever they are.
QString BaseName(const QString& fileName) {
  // The max matters because QString::left with a negative count returns the whole string: "ab"
  // gives "" here, not "ab", so its output is ".jpg".
  return fileName.left(std::max<qsizetype>(0, fileName.size() - 4));
}

}  // namespace

QString ConvertedPath(const QString& path) {
  return FolderOf(path) + QStringLiteral("/jpeg/") + BaseName(FileNameOf(path)) +
         QStringLiteral(".jpg");
}

ConversionResult ConvertToJpeg(const QString& path, int32_t jpegFlags, Dialogs& dialogs,
                               RunLog& log, QImage* converted, QSet<QString>* written,
                               bool keepMetadata) {
  CreateFolder(FolderOf(path) + QStringLiteral("/jpeg"));  // usually there already
  // Read once, and only a regular file: a pipe would block, a device never end.
  const std::optional<QByteArray> bytes = ReadRegularFile(path, kMaxPictureBytes);
  const QImage picture =
      bytes ? TurnUpright(DecodePicture(*bytes), ExifOrientation(*bytes)) : QImage();
  // Returns before any message or log line, but after the "jpeg" folder was created.
  if (picture.isNull()) return ConversionResult::Unreadable;
  if (converted) *converted = picture;

  const QString outName = BaseName(FileNameOf(path)) + QStringLiteral(".jpg");
  // Checked before encoding, so a second source that maps to the same name never replaces the
  // first one's output.
  if (written && written->contains(ConvertedPath(path))) {
    dialogs.Message(
        QStringLiteral("目标文件名 %1 已被占用，%2 未保存。").arg(outName, FileNameOf(path)),
        ApplicationTitle(), MessageIcon::Error);
    log.AppendLine(outName + QStringLiteral("已被占用,未保存"));
    return ConversionResult::NameTaken;
  }
  bool saved = false;
  {
    BusyScope busy;
    const std::optional<QByteArray> encoded = EncodeJpegBytes(picture, jpegFlags);
    // The conditions short-circuit, so a failed encode writes nothing. `*bytes` is read only here,
    // where a non-null picture means the read succeeded.
    saved =
        encoded && FileCanBeCreated(ConvertedPath(path)) &&
        WriteFileAtomically(
            ConvertedPath(path),
            keepMetadata ? InsertMetadata(*encoded, ExtractMetadata(*bytes).segments) : *encoded);
  }
  if (saved) {
    // Recorded only after a successful write, so a name whose save failed stays free for a later
    // file.
    if (written) written->insert(ConvertedPath(path));
    log.AppendLine(outName + QStringLiteral("保存完成"));
    return ConversionResult::Converted;
  }
  dialogs.Message(QStringLiteral("保存失败！"), ApplicationTitle(), MessageIcon::Error);
  log.AppendLine(outName + QStringLiteral("保存失败"));
  return ConversionResult::SaveFailed;
}

}  // namespace ostrelay
