/*
 * Builds inputs and checks for JPEG tests: a reproducible photo-like picture, a packed bitmap's
 * raw bytes, a split of a file into marker segments and scan data, decoding through Qt with its
 * warnings caught, decoding through the djpeg tool, and PSNR and SHA-256 comparisons.
 */
#include "support/JpegTestSupport.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>
#include <QProcess>
#include <QtEndian>
#include <cmath>

namespace ostrelay::test {

QImage PhotoLikePicture(int width, int height, uint32_t seed) {
  QImage image(width, height, QImage::Format_RGB32);
  // Adding 1 keeps the starting state non-zero even when the seed is 0.
  uint32_t state = seed * 2654435761u + 1;
  auto noise = [&state](int spread) {
    state = state * 1664525u + 1013904223u;
    // The top 8 bits, 0..255, are reduced to -spread/2..spread/2; for a spread of 9 that is -4..4.
    return static_cast<int>(state >> 24) % spread - spread / 2;
  };
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      // Red runs from 40 at the top row to 220 at the bottom; max(1, …) avoids dividing by zero
      // for a picture one row high.
      int r = 40 + 180 * y / std::max(1, height - 1);
      int g = 200 - 150 * x / std::max(1, width - 1);
      int b = 90 + ((x * 7 + y * 3) % 64);
      if ((x / 13 + y / 11) % 5 == 0) r = 250, g = 240, b = 20;  // hard-edged patches
      if (y > height / 2) g += ((x * x + y) % 23) - 11;          // texture
      r += noise(9), g += noise(9), b += noise(9);               // sensor noise
      row[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
    }
  }
  return image;
}

QByteArray PackedDib(const QImage& picture, int bitsPerPixel) {
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  const int w = rgb.width(), h = rgb.height(), bpp = bitsPerPixel / 8;
  // Rows are padded to whole 4-byte units: a width of 3 at 24 bits gives (72 + 31) / 32 * 4 = 12
  // bytes, 9 of pixels and 3 of padding.
  const int stride = (w * bitsPerPixel + 31) / 32 * 4;
  QByteArray dib(40 + stride * h, '\0');
  auto* p = reinterpret_cast<uchar*>(dib.data());
  // Header fields: size 40, width, positive height (bottom-up), 1 plane, bit count, and image size
  // at offset 20; compression and every other field stay zero.
  qToLittleEndian<uint32_t>(40, p);
  qToLittleEndian<int32_t>(w, p + 4);
  qToLittleEndian<int32_t>(h, p + 8);
  qToLittleEndian<uint16_t>(1, p + 12);
  qToLittleEndian<uint16_t>(static_cast<uint16_t>(bitsPerPixel), p + 14);
  qToLittleEndian<uint32_t>(static_cast<uint32_t>(stride * h), p + 20);
  for (int y = 0; y < h; ++y) {
    // Bottom-up storage puts the picture's last row first.
    const auto* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(h - 1 - y));
    uchar* line = p + 40 + y * stride;
    for (int x = 0; x < w; ++x) {
      // Bytes go in blue, green, red order.
      line[bpp * x] = static_cast<uchar>(qBlue(src[x]));
      line[bpp * x + 1] = static_cast<uchar>(qGreen(src[x]));
      line[bpp * x + 2] = static_cast<uchar>(qRed(src[x]));
      if (bpp == 4) line[bpp * x + 3] = 0x5A;  // the unused byte must not matter
    }
  }
  return dib;
}

bool SplitJpeg(const QByteArray& file, std::vector<Segment>& segments, QByteArray& scan) {
  segments.clear();
  const auto* p = reinterpret_cast<const uchar*>(file.constData());
  const qsizetype n = file.size();
  // The file must start with SOI (FF D8).
  if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return false;
  segments.push_back({0xD8, {}});
  qsizetype at = 2;
  while (at + 4 <= n) {
    if (p[at] != 0xFF) return false;
    const uint8_t marker = p[at + 1];
    // The big-endian length counts its own two bytes, so the body is length - 2 bytes long.
    const int length = p[at + 2] * 256 + p[at + 3];
    if (length < 2 || at + 2 + length > n) return false;
    segments.push_back({marker, file.mid(at + 4, length - 2)});
    at += 2 + length;
    // After SOS, everything up to a closing FF D9 is taken as scan data without parsing it.
    if (marker == 0xDA) {
      if (n - at < 2 || p[n - 2] != 0xFF || p[n - 1] != 0xD9) return false;
      scan = file.mid(at, n - 2 - at);
      return true;
    }
  }
  // Running out of segments before SOS is a failure.
  return false;
}

QImage DecodeWithQt(const QByteArray& file, QStringList* warnings) {
  // A capture-less lambda is needed to install a message handler, so the target list goes through
  // a static variable, which is cleared again after reading.
  static QStringList* sink = nullptr;
  sink = warnings;
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        if (sink) sink->append(text);
      });
  QBuffer buffer;
  buffer.setData(file);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "jpeg");
  QImage image = reader.read();
  qInstallMessageHandler(previous);
  sink = nullptr;
  return image.convertToFormat(QImage::Format_RGB32);
}

bool DjpegDecodesCleanly(const QString& path, QString* output) {
  QProcess djpeg;
  // Merged channels mean any warning djpeg prints on stderr counts as output.
  djpeg.setProcessChannelMode(QProcess::MergedChannels);
  djpeg.start(QStringLiteral("djpeg"),
              {QStringLiteral("-outfile"), QStringLiteral("/dev/null"), path});
  if (!djpeg.waitForFinished(30000)) return false;
  const QByteArray said = djpeg.readAll();
  if (output) *output = QString::fromLocal8Bit(said);
  return djpeg.exitStatus() == QProcess::NormalExit && djpeg.exitCode() == 0 && said.isEmpty();
}

double Psnr(const QImage& source, const QImage& decoded) {
  const QImage a = source.convertToFormat(QImage::Format_RGB32);
  const QImage b = decoded.convertToFormat(QImage::Format_RGB32);
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      const int dr = qRed(p) - qRed(q), dg = qGreen(p) - qGreen(q), db = qBlue(p) - qBlue(q);
      sum += dr * dr + dg * dg + db * db;
    }
  const double mse = sum / (3.0 * a.width() * a.height());
  // Identical pictures give 99 dB instead of infinity; an MSE of 1 gives 10 log10(65025), about
  // 48.1 dB.
  return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

QByteArray Sha256Hex(const QByteArray& bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

}  // namespace ostrelay::test
