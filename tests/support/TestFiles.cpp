/*
 * Helpers for test files: a scoped program folder set through OSTRELAY_HOME, whole-file reading
 * and writing, solid pictures and ink boxes, a framed mark bitmap, JPEG frame-header edits, and
 * the location of the sample folder.
 */
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ostrelay::test {

TempProgramFolder::TempProgramFolder()
    : previous_(qgetenv("OSTRELAY_HOME")),
      hadPrevious_(qEnvironmentVariableIsSet("OSTRELAY_HOME")) {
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
  // An unreadable file gives the same empty result as an empty file.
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

QRect InkBox(const QImage& picture, QRgb background) {
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  QRect ink;
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x)
      if ((row[x] & 0xFFFFFF) != (background & 0xFFFFFF)) ink |= QRect(x, y, 1, 1);
  }
  return ink;
}

QString SaveFramedMark(const QString& path) {
  QImage image = SolidImage(30, 20, qRgb(255, 0, 0));
  for (int y = 5; y < 15; ++y)
    for (int x = 10; x < 20; ++x) image.setPixel(x, y, qRgb(255, 255, 255));
  QDir().mkpath(QFileInfo(path).path());
  image.save(path, "BMP");
  return path;
}

qsizetype FrameHeader(const QByteArray& jpeg) {
  qsizetype at = 2;
  while (at + 4 <= jpeg.size() && static_cast<uchar>(jpeg[at]) == 0xFF) {
    const auto marker = static_cast<uchar>(jpeg[at + 1]);
    if (marker == 0xC0 || marker == 0xC2) return at;
    // Skips the segment by its big-endian length, which counts its own two bytes.
    at += 2 + (static_cast<uchar>(jpeg[at + 2]) << 8 | static_cast<uchar>(jpeg[at + 3]));
  }
  return -1;
}

QByteArray WithClaimedSize(QByteArray jpeg, int width, int height) {
  const qsizetype sof = FrameHeader(jpeg);
  if (sof < 0) return {};
  // The height sits 5 bytes into the segment, after marker (2), length (2) and precision (1), and
  // the width follows it, both big-endian.
  jpeg[sof + 5] = static_cast<char>(height >> 8);
  jpeg[sof + 6] = static_cast<char>(height & 0xFF);
  jpeg[sof + 7] = static_cast<char>(width >> 8);
  jpeg[sof + 8] = static_cast<char>(width & 0xFF);
  return jpeg;
}

QString ExifSamplesFolder() {
  const QString dir = QStringLiteral(OSTRELAY_SOURCE_DIR "/../shared/exif-samples");
  return QFileInfo(dir).isDir() ? QDir(dir).canonicalPath() : QString();
}

}  // namespace ostrelay::test
