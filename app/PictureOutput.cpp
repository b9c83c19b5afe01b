#include "app/PictureOutput.h"

#include "jpeg/JpegEncoder.h"
#include "platform/Busy.h"
#include "platform/FileOps.h"

namespace ostrelay {

QString OutputFolder(int16_t place, const QString& sourceFolder) {
  return place == 1 ? sourceFolder + QStringLiteral("/temp") : sourceFolder;
}

void PictureOutput::WritePicture(const OutputOptions& options, const QString& folder,
                                 const QString& name, const QString& workPath) {
  ctx_.canvas.Clear();
  ctx_.canvas.Load(workPath);
  const QString outFolder = OutputFolder(options.place, folder);
  if (options.place == 1) CreateFolder(outFolder);
  DeleteFileForce(workPath);
  if (options.format == OutputFormat::Jpeg) {
    SaveMarkedJpeg(options.jpegFlags, outFolder, name);
  } else {
    // Under the name as it was, extension included: photo.jpg receives BMP data. Not counted.
    ctx_.canvas.SaveBmp(outFolder + QLatin1Char('/') + name);
  }
  ctx_.canvas.Clear();
}

void PictureOutput::SaveMarkedJpeg(int32_t jpegFlags, const QString& folder, const QString& name) {
  // The last four characters go, whatever they are: photo.jpeg becomes photo..jpg.
  const QString base = name.left(std::max<qsizetype>(0, name.size() - 4));
  bool saved = false;
  {
    BusyScope busy;
    saved = SaveJpeg(ctx_.canvas.Image(), folder + QLatin1Char('/') + base + QStringLiteral(".jpg"),
                     jpegFlags);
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
