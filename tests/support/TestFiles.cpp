#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ostrelay::test {

TempProgramFolder::TempProgramFolder()
    : previous_(qgetenv("OSTRELAY_HOME")), hadPrevious_(qEnvironmentVariableIsSet("OSTRELAY_HOME")) {
  qputenv("OSTRELAY_HOME", dir_.path().toLocal8Bit());
}

TempProgramFolder::~TempProgramFolder() {
  if (hadPrevious_)
    qputenv("OSTRELAY_HOME", previous_);
  else
    qunsetenv("OSTRELAY_HOME");
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QImage SolidImage(int width, int height, QRgb colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

QString ExifSamplesFolder() {
  const QString dir = QStringLiteral(OSTRELAY_SOURCE_DIR "/../shared/exif-samples");
  return QFileInfo(dir).isDir() ? QDir(dir).canonicalPath() : QString();
}

}  // namespace ostrelay::test
