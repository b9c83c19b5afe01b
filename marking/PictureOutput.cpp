#include "marking/PictureOutput.h"

#include <QFileInfo>

#include "platform/Busy.h"
#include "platform/FileOps.h"
#include "platform/PictureBox.h"

namespace ostrelay {
namespace {

// The last four characters go, whatever they are: photo.jpeg becomes photo..jpg.
QString BaseName(const QString& name) {
  return name.left(std::max<qsizetype>(0, name.size() - 4));
}

}  // namespace

QString OutputFolder(int16_t place, const QString& sourceFolder) {
  return place == 1 ? sourceFolder + QStringLiteral("/temp") : sourceFolder;
}

EncodedPicture EncodeMarkedPicture(const QImage& picture, const OutputOptions& options,
                                   const JpegMetadata& metadata) {
  if (picture.isNull()) return {};
  if (options.format == OutputFormat::Bmp)
    return {EncodedPicture::State::Encoded, EncodeBmp24(picture)};
  std::optional<QByteArray> bytes = EncodeJpegBytes(picture, options.jpegFlags);
  if (!bytes) return {EncodedPicture::State::Refused, {}};
  return {EncodedPicture::State::Encoded, InsertMetadata(std::move(*bytes), metadata.segments),
          metadata.exifDropped};
}

void PictureOutput::StartRun(Counts counts) {
  if (counts == Counts::Reset) {
    DoneCount = 0;
    FailCount = 0;
  }
  written_.clear();
}

bool PictureOutput::IsTaken(const QString& target, const QString& source) const {
  const QFileInfo info(target);
  if (written_.contains(info.absoluteFilePath())) return true;  // another picture of this run
  if (!info.exists()) return false;
  const QString own = QFileInfo(source).canonicalFilePath();
  // Beside the sources only the picture's own file is replaced; a "temp" folder holds what
  // earlier runs wrote, which a new run may replace.
  return info.canonicalFilePath() != own && info.absolutePath() == QFileInfo(source).absolutePath();
}

void PictureOutput::WritePicture(const OutputOptions& options, const QString& folder,
                                 const QString& name, const EncodedPicture& picture) {
  const QString stamp = GeneralDateTime(clock_.Now());
  const QString base = BaseName(name);
  if (picture.state == EncodedPicture::State::Unreadable) {
    // Said as what it is: the source, not the save, is the problem. Nothing is written.
    dialogs_.Message(QStringLiteral("无法读取图片：") + name, ApplicationTitle(),
                     MessageIcon::Error);
    ++FailCount;
    log_.AppendLine(stamp + base + QStringLiteral("文件读取失败"));
    return;
  }
  const QString outFolder = OutputFolder(options.place, folder);
  // JPEG: the name without its last four characters + ".jpg"; BMP: the name as it was,
  // extension included, so that photo.jpg receives BMP data.
  QString outName = options.format == OutputFormat::Jpeg ? base + QStringLiteral(".jpg") : name;
  // Over the sources, IMG_0001.JPG is replaced by its marked self, as on a file system that
  // does not tell the cases apart, rather than getting an IMG_0001.jpg beside it.
  if (options.place == 0 && outName.compare(name, Qt::CaseInsensitive) == 0) outName = name;
  const QString target = outFolder + QLatin1Char('/') + outName;
  if (IsTaken(target, folder + QLatin1Char('/') + name)) {
    // a.bmp and a.jpg both become a.jpg: the picture that would replace another file fails.
    dialogs_.Message(QStringLiteral("目标文件名 %1 已被占用，%2 未保存。").arg(outName, name),
                     ApplicationTitle(), MessageIcon::Error);
    ++FailCount;
    log_.AppendLine(stamp + base + QStringLiteral("文件名已被占用,未保存"));
    return;
  }
  bool saved = false;
  {
    BusyScope busy;
    if (options.place == 1) CreateFolder(outFolder);
    saved = picture.state == EncodedPicture::State::Encoded && FileCanBeCreated(target) &&
            WriteFileAtomically(target, picture.bytes);
  }
  if (saved) {
    written_.insert(QFileInfo(target).absoluteFilePath());
    ++DoneCount;
    log_.AppendLine(stamp + base + QStringLiteral("文件保存成功"));
    // The picture is marked all the same; the user is to know what it lost.
    if (picture.exifDropped)
      log_.AppendLine(stamp + base + QStringLiteral("文件的EXIF信息已损坏,未保留"));
  } else {
    dialogs_.Message(QStringLiteral("保存失败！"), ApplicationTitle(), MessageIcon::Error);
    ++FailCount;
    log_.AppendLine(stamp + base + QStringLiteral("文件保存失败"));
  }
}

}  // namespace ostrelay
