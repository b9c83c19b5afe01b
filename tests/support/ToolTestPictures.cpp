/*
 * Makes pictures for the tool tests: noise that compresses poorly, JPEG files from the program's
 * own encoder, files padded to an exact size, and the size a decoder reads back.
 */
#include "support/ToolTestPictures.h"

#include <QFile>
#include <QImageReader>

#include "jpeg/JpegEncoder.h"

namespace ostrelay::test {

QImage NoisyPicture(int width, int height, uint32_t seed) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      seed = seed * 1664525u + 1013904223u;
      // Red and green come from the high bytes of a linear congruential step; blue is a diagonal
      // ramp.
      row[x] = qRgb((seed >> 24) & 0xFF, (seed >> 16) & 0xFF, (x + y) & 0xFF);
    }
  }
  return image;
}

bool WriteJpeg(const QImage& picture, const QString& path, int quality) {
  return SaveJpeg(picture, path, quality | JpegFlag::kHorizontal2 | JpegFlag::kVertical2);
}

bool PadFileTo(const QString& path, int64_t bytes) {
  QFile f(path);
  // Append mode places writes at the end; a file already longer than `bytes` is refused.
  if (!f.open(QIODevice::Append) || f.size() > bytes) return false;
  const qint64 missing = bytes - f.size();
  return f.write(QByteArray(missing, '\0')) == missing;
}

QSize DecodedSize(const QString& path) {
  QImageReader reader(path);
  const QImage image = reader.read();
  return image.size();
}

}  // namespace ostrelay::test
