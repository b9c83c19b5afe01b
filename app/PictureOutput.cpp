/*
 * Turns a marked picture into the bytes of its output file and writes them. EncodeMarkedPicture
 * makes BMP or JPEG bytes, marking a null picture Unreadable and a JPEG the encoder turned down
 * Refused. WritePicture chooses the folder with OutputFolder, sends JPEG to SaveMarkedJpeg and
 * writes BMP directly. The counters and the log line with a clock stamp come from the JPEG path
 * and from unreadable sources only.
 */
#include "app/PictureOutput.h"

#include "platform/Busy.h"
#include "platform/FileOps.h"
#include "platform/PictureBox.h"

namespace ostrelay {
namespace {

// The last four characters go, whatever they are: photo.jpeg becomes photo..jpg.
QString BaseName(const QString& name) { return name.left(std::max<qsizetype>(0, name.size() - 4)); }

}  // namespace

QString OutputFolder(int16_t place, const QString& sourceFolder) {
  // Place 1 gives "<folder>/temp"; 0 and any other code give the source folder itself.
  return place == 1 ? sourceFolder + QStringLiteral("/temp") : sourceFolder;
}

EncodedPicture EncodeMarkedPicture(const QImage& picture, const OutputOptions& options) {
  // An empty result has state Unreadable, so WritePicture reports a read failure, not a save
  // failure.
  if (picture.isNull()) return {};
  if (options.format == OutputFormat::Bmp)
    return {EncodedPicture::State::Encoded, EncodeBmp24(picture)};
  std::optional<QByteArray> bytes = EncodeJpegBytes(picture, options.jpegFlags);
  // Refused carries no bytes; SaveMarkedJpeg then fails before it touches the file.
  if (!bytes) return {EncodedPicture::State::Refused, {}};
  return {EncodedPicture::State::Encoded, std::move(*bytes)};
}

void PictureOutput::WritePicture(const OutputOptions& options, const QString& folder,
                                 const QString& name, const EncodedPicture& picture) {
  if (picture.state == EncodedPicture::State::Unreadable) {
    // Said as what it is: the source, not the save, is the problem. Nothing is written.
    dialogs_.Message(QStringLiteral("无法读取图片：") + name, ApplicationTitle(), MessageIcon::Error);
    ++FailCount;
    log_.AppendLine(GeneralDateTime(clock_.Now()) + BaseName(name) + QStringLiteral("文件读取失败"));
    return;
  }
  const QString outFolder = OutputFolder(options.place, folder);
  // Only place 1 needs a folder made; place 0 writes beside the source.
  if (options.place == 1) CreateFolder(outFolder);
  if (options.format == OutputFormat::Jpeg) {
    SaveMarkedJpeg(outFolder, name, picture);
  } else {
    // Under the name as it was, extension included: photo.jpg receives BMP data. Not counted.
    WriteFileAtomically(outFolder + QLatin1Char('/') + name, picture.bytes);
  }
}

void PictureOutput::SaveMarkedJpeg(const QString& folder, const QString& name,
                                   const EncodedPicture& picture) {
  const QString base = BaseName(name);
  const QString path = folder + QLatin1Char('/') + base + QStringLiteral(".jpg");
  bool saved = false;
  {
    BusyScope busy;
    // The && stops at the first failure: a Refused picture never checks the path, and a path that
    // cannot be created is never written. Each case counts as one failure.
    saved = picture.state == EncodedPicture::State::Encoded && FileCanBeCreated(path) &&
            WriteFileAtomically(path, picture.bytes);
  }
  const QString stamp = GeneralDateTime(clock_.Now());
  if (saved) {
    ++DoneCount;
    log_.AppendLine(stamp + base + QStringLiteral("文件保存成功"));
  } else {
    dialogs_.Message(QStringLiteral("保存失败！"), ApplicationTitle(), MessageIcon::Error);
    ++FailCount;
    log_.AppendLine(stamp + base + QStringLiteral("文件保存失败"));
  }
}

}  // namespace ostrelay
