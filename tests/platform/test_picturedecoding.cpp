// Reading picture files into surface pictures: JPEG files straight through libjpeg-turbo, pixel
// for pixel as Qt's reader gives them; everything else, and every JPEG libjpeg-turbo declines,
// through Qt's readers; photos far above Qt's default allocation limit; headers that claim more
// than fits.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstring>
#include <iostream>
#include <set>
#include <tuple>

#include "platform/JpegDecoder.h"
#include "platform/PictureBox.h"
#include "support/TestFiles.h"

namespace ostrelay {
namespace {

// The way pictures were read before: Qt's reader, no EXIF rotation, made a surface picture.
QImage ReadWithQt(const QByteArray& file) {
  QBuffer buffer;
  buffer.setData(file);
  QImageReader reader(&buffer);
  reader.setAutoTransform(false);
  return ToSurfaceImage(reader.read());
}

// Where two surface pictures differ, all four bytes of a pixel compared (QImage's == leaves out
// the alpha byte of 32-bit RGB); empty when nowhere.
std::string Difference(const QImage& ours, const QImage& qt) {
  if (ours.isNull() || qt.isNull())
    return ours.isNull() == qt.isNull() ? "" : ours.isNull() ? "ours is null" : "Qt's is null";
  if (ours.size() != qt.size() || ours.format() != QImage::Format_RGB32 ||
      qt.format() != ours.format())
    return "size or format";
  for (int y = 0; y < ours.height(); ++y) {
    const auto* a = reinterpret_cast<const QRgb*>(ours.constScanLine(y));
    const auto* b = reinterpret_cast<const QRgb*>(qt.constScanLine(y));
    for (int x = 0; x < ours.width(); ++x)
      if (a[x] != b[x])
        return QStringLiteral("(%1, %2): %3, Qt %4")
            .arg(x)
            .arg(y)
            .arg(a[x], 8, 16)
            .arg(b[x], 8, 16)
            .toStdString();
  }
  return {};
}

// Colour everywhere, edges and grain, so that every chroma sample and rounding step shows.
QImage Photo(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  uint32_t seed = 7;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int grain = static_cast<int>(seed >> 28);
      row[x] = qRgb((x * 255 / width + grain) & 0xFF, (y * 255 / height) ^ grain,
                    (x / 9 + y / 5) % 2 ? 230 : 20);
    }
  }
  return image;
}

QByteArray WrittenByQt(const QImage& picture, int quality = 75) {
  QByteArray file;
  QBuffer buffer(&file);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(quality);
  return writer.write(picture) ? file : QByteArray();
}

// Runs a tool on `picture` saved as PPM: `cjpeg options... -outfile out.jpg in.ppm` or
// `convert in.ppm options... out.jpg`. The file it writes, or empty.
QByteArray MadeBy(const QString& program, QStringList args, const QImage& picture) {
  const QString exe = QStandardPaths::findExecutable(program);
  QTemporaryDir dir;
  const QString in = dir.filePath(QStringLiteral("in.ppm"));
  const QString out = dir.filePath(QStringLiteral("out.jpg"));
  if (exe.isEmpty() || !picture.save(in, "PPM")) return {};
  if (program == QLatin1String("cjpeg"))
    args << QStringLiteral("-outfile") << out << in;
  else
    args = QStringList{in} + args + QStringList{out};
  if (QProcess::execute(exe, args) != 0) return {};
  return test::ReadAll(out);
}

TEST(PictureDecoding, JpegsDecodeStraightToWhatQtsReaderGives) {
  if (QStandardPaths::findExecutable(QStringLiteral("cjpeg")).isEmpty())
    GTEST_SKIP() << "cjpeg (libjpeg-turbo-progs) is not installed";
  struct Case {
    const char* name;
    QSize size;
    QStringList cjpeg;  // empty: written by Qt
  };
  const Case cases[] = {
      {"4:2:0", {161, 97}, {"-sample", "2x2"}},
      {"4:2:2", {161, 97}, {"-sample", "2x1"}},
      {"4:4:0", {161, 97}, {"-sample", "1x2"}},
      {"4:4:4", {161, 97}, {"-sample", "1x1", "-quality", "95"}},
      {"greyscale", {161, 97}, {"-grayscale"}},
      {"progressive", {161, 97}, {"-progressive"}},
      {"restart markers", {161, 97}, {"-restart", "1"}},
      {"arithmetic coding", {161, 97}, {"-arithmetic"}},
      {"17x13", {17, 13}, {"-sample", "2x2"}},
      {"1x1", {1, 1}, {"-sample", "2x2"}},
      {"Qt's writer", {161, 97}, {}},
      {"Qt's writer, 17x13", {17, 13}, {}},
  };
  for (const Case& c : cases) {
    const QImage picture = Photo(c.size.width(), c.size.height());
    const QByteArray file = c.cjpeg.isEmpty() ? WrittenByQt(picture)
                                              : MadeBy(QStringLiteral("cjpeg"), c.cjpeg, picture);
    ASSERT_FALSE(file.isEmpty()) << c.name;
    const std::optional<QImage> direct = DecodeJpeg(file);
    ASSERT_TRUE(direct && !direct->isNull()) << c.name << ": left to Qt's reader";
    EXPECT_EQ(direct->size(), c.size) << c.name;
    EXPECT_EQ(Difference(*direct, ReadWithQt(file)), "") << c.name;
  }
}

TEST(PictureDecoding, CameraPhotosDecodeToWhatQtsReaderGives) {
  const QString folder = test::ExifSamplesFolder();
  if (folder.isEmpty()) GTEST_SKIP() << "the camera photos (../shared/exif-samples) are not there";
  // Damaged files, which libjpeg-turbo warns about: Qt's reader has them.
  const std::set<QString> damaged = {QStringLiteral("corrupted.jpg"),
                                     QStringLiteral("syn_app1_length_past_eof.jpg"),
                                     QStringLiteral("syn_truncated_in_app1.jpg")};
  int photos = 0;
  for (const QString& sub : {QString(), QStringLiteral("crafted")}) {
    const QDir dir(folder + QLatin1Char('/') + sub);
    for (const QFileInfo& info :
         dir.entryInfoList({QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")}, QDir::Files)) {
      const QByteArray file = test::ReadAll(info.filePath());
      const std::optional<QImage> direct = DecodeJpeg(file);
      EXPECT_EQ(!direct.has_value(), damaged.count(info.fileName()) == 1)
          << info.fileName().toStdString();
      EXPECT_EQ(Difference(DecodePicture(file), ReadWithQt(file)), "")
          << info.fileName().toStdString();
      ++photos;
    }
  }
  EXPECT_GE(photos, 40);
}

TEST(PictureDecoding, WhatLibjpegTurboDeclinesQtsReaderReadsAsBefore) {
  const QByteArray jpeg = WrittenByQt(Photo(64, 48));
  const QByteArray cmyk =
      MadeBy(QStringLiteral("convert"), {QStringLiteral("-colorspace"), QStringLiteral("CMYK")},
             Photo(64, 48));
  struct Case {
    const char* name;
    QByteArray file;
    bool picture;  // whether Qt's reader makes a picture of it
  };
  const Case cases[] = {
      {"CMYK", cmyk, true},
      {"cut short in the picture data", jpeg.left(jpeg.size() * 2 / 3), true},
      {"cut short in the headers", jpeg.left(test::FrameHeader(jpeg) + 4), false},
      {"only the start of a JPEG", QByteArray("\xFF\xD8\xFF", 3), false},
      {"a JPEG start and then rubbish", QByteArray("\xFF\xD8\xFF\xE0 this is no picture at all"),
       false},
      {"no picture", QByteArray("not a picture"), false},
      {"nothing", QByteArray(), false},
  };
  for (const Case& c : cases) {
    if (c.file.isEmpty() && c.picture) {
      std::cout << "[ SKIPPED  ] " << c.name << ": ImageMagick's convert is not installed\n";
      continue;
    }
    EXPECT_FALSE(DecodeJpeg(c.file).has_value()) << c.name;
    const QImage picture = DecodePicture(c.file);
    EXPECT_EQ(!picture.isNull(), c.picture) << c.name;
    EXPECT_EQ(Difference(picture, ReadWithQt(c.file)), "") << c.name;
  }
}

TEST(PictureDecoding, PhotosFarAboveQtsDefaultLimitLoad) {
  // 108 megapixels as a JPEG file: a red top-left quarter and a blue bottom-right one on white.
  const QSize size(12000, 9000);
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(qRgb(250, 250, 250));
  {
    QPainter p(&picture);
    p.fillRect(0, 0, 6000, 4496, qRgb(200, 20, 20));
    p.fillRect(6000, 4496, 6000, 4504, qRgb(20, 20, 200));
  }
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("108mp.jpg"));
  ASSERT_TRUE(test::WriteAll(path, WrittenByQt(picture, 90)));
  picture = QImage();
  const QImage loaded = LoadPicture(path);
  ASSERT_EQ(loaded.size(), size);
  // Inside each quarter, away from where smooth chroma upsampling blends the edges.
  const std::tuple<int, int, QRgb> probes[] = {
      {0, 0, qRgb(200, 20, 20)},       {5995, 4491, qRgb(200, 20, 20)},
      {11999, 0, qRgb(250, 250, 250)}, {0, 8999, qRgb(250, 250, 250)},
      {6004, 4500, qRgb(20, 20, 200)}, {11999, 8999, qRgb(20, 20, 200)}};
  for (const auto& [x, y, colour] : probes) {
    const QRgb got = loaded.pixel(x, y);
    EXPECT_LE(std::abs(qRed(got) - qRed(colour)) + std::abs(qGreen(got) - qGreen(colour)) +
                  std::abs(qBlue(got) - qBlue(colour)),
              6)
        << x << ", " << y;
  }

  // Through Qt's readers: 40 megapixels of a plain PPM, 160 MB as a surface.
  QByteArray ppm = QByteArray("P6\n7300 5500\n255\n") + QByteArray(7300 * 5500 * 3, '\x55');
  ppm[ppm.size() - 1] = '\x10';
  const QImage fromQt = DecodePicture(ppm);
  ASSERT_EQ(fromQt.size(), QSize(7300, 5500));
  EXPECT_EQ(fromQt.pixel(0, 0), qRgb(0x55, 0x55, 0x55));
  EXPECT_EQ(fromQt.pixel(7299, 5499), qRgb(0x55, 0x55, 0x10));
}

TEST(PictureDecoding, HeadersClaimingMoreThanFitsGiveNullImages) {
  // 65000 x 65000 would take 16 GB: refused from the header, no memory taken, no reader after.
  const QByteArray huge = test::WithClaimedSize(WrittenByQt(Photo(64, 48)), 65000, 65000);
  ASSERT_FALSE(huge.isEmpty());
  const std::optional<QImage> direct = DecodeJpeg(huge);
  ASSERT_TRUE(direct.has_value());
  EXPECT_TRUE(direct->isNull());
  EXPECT_TRUE(DecodePicture(huge).isNull());
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("huge.jpg"));
  ASSERT_TRUE(test::WriteAll(path, huge));
  EXPECT_TRUE(LoadPicture(path).isNull());

  // The same through Qt's readers, and the program's own bitmaps.
  EXPECT_TRUE(
      DecodePicture(QByteArray("P6\n60000 60000\n255\n") + QByteArray(1000, '\x55')).isNull());
  QByteArray bmp = EncodeBmp24(Photo(4, 4));
  const int32_t side = 40000;  // 6.4 GB
  memcpy(bmp.data() + 18, &side, 4);
  memcpy(bmp.data() + 22, &side, 4);
  EXPECT_TRUE(DecodePicture(bmp).isNull());

  // The limit itself: the largest real photos are within it.
  EXPECT_TRUE(FitsInMemory(16384, 16384));
  EXPECT_FALSE(FitsInMemory(16384, 16385));
  EXPECT_FALSE(FitsInMemory(65535, 65535));
  EXPECT_FALSE(FitsInMemory(0, 100));
}

}  // namespace
}  // namespace ostrelay
