#include <gtest/gtest.h>

#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstring>

#include "platform/PictureBox.h"
#include "support/TestFiles.h"

namespace ostrelay {
namespace {

uint32_t Le32(const QByteArray& b, int at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
         static_cast<uint8_t>(b[at + 2]) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

QImage Gradient(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y, qRgb(x * 37 % 256, y * 53 % 256, (x + y) % 256));
  return image;
}

TEST(PictureBox, SavesA24BitBottomUpBitmapWithPaddedRows) {
  QTemporaryDir dir;
  PictureBox box;
  box.SetPicture(Gradient(3, 2));  // 9 bytes a row, padded to 12
  const QString path = dir.filePath(QStringLiteral("a.bmp"));
  ASSERT_TRUE(box.SaveBmp(path));
  const QByteArray bmp = test::ReadAll(path);
  ASSERT_EQ(bmp.size(), 54 + 2 * 12);
  EXPECT_EQ(bmp.left(2), QByteArray("BM"));
  EXPECT_EQ(Le32(bmp, 2), 78u);   // file size
  EXPECT_EQ(Le32(bmp, 10), 54u);  // pixels follow the headers
  EXPECT_EQ(Le32(bmp, 22), 2u);   // positive height: bottom-up
  EXPECT_EQ(static_cast<uint8_t>(bmp[28]), 24);
  // The first row in the file is the picture's bottom row, blue-green-red.
  const QRgb bottomLeft = box.Image().pixel(0, 1);
  EXPECT_EQ(static_cast<uint8_t>(bmp[54]), qBlue(bottomLeft));
  EXPECT_EQ(static_cast<uint8_t>(bmp[55]), qGreen(bottomLeft));
  EXPECT_EQ(static_cast<uint8_t>(bmp[56]), qRed(bottomLeft));
}

TEST(PictureBox, BitmapsItWritesReadBackInOtherReaders) {
  QTemporaryDir dir;
  PictureBox box;
  box.SetPicture(Gradient(333, 211));
  const QString path = dir.filePath(QStringLiteral("gradient.bmp"));
  ASSERT_TRUE(box.SaveBmp(path));

  const QImage back = QImageReader(path).read().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(back, box.Image());

  const QString identify = QStandardPaths::findExecutable(QStringLiteral("identify"));
  if (identify.isEmpty()) GTEST_SKIP() << "ImageMagick's identify is not installed";
  QProcess p;
  p.start(identify, {QStringLiteral("-format"), QStringLiteral("%m %w %h %z"), path});
  ASSERT_TRUE(p.waitForFinished());
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  EXPECT_EQ(QString::fromLatin1(p.readAllStandardOutput()).trimmed(),
            QStringLiteral("BMP3 333 211 8"));
}

TEST(PictureBox, ItsOwnBitmapsAreReadAsEveryOtherReaderReadsThem) {
  for (const QSize size : {QSize(1, 1), QSize(2, 3), QSize(3, 2), QSize(333, 211)}) {
    const QImage picture = Gradient(size.width(), size.height());
    QByteArray bmp = EncodeBmp24(picture);
    EXPECT_EQ(DecodeBmp24(bmp), picture) << size.width() << "x" << size.height();
    // Rows stored top-down: a negative height.
    QByteArray topDown = EncodeBmp24(picture.mirrored(false, true));
    const int32_t negative = -size.height();
    memcpy(topDown.data() + 22, &negative, 4);
    EXPECT_EQ(DecodeBmp24(topDown), picture);
    // A file cut short, or a kind of bitmap it does not read, is left to the general readers.
    EXPECT_TRUE(DecodeBmp24(bmp.left(bmp.size() - 1)).isNull());
    bmp[28] = 32;
    EXPECT_TRUE(DecodeBmp24(bmp).isNull());
  }
  EXPECT_TRUE(DecodeBmp24(QByteArray("BM")).isNull());
}

TEST(PictureBox, FrameAddsTwoPixelsOnEachSide) {
  PictureBox box;
  box.SetPicture(Gradient(100, 50));
  EXPECT_EQ(box.OuterWidth(), 104);
  EXPECT_EQ(box.OuterHeight(), 54);
}

TEST(PictureBox, LoadsEveryPictureTypeItOffersAndEmptiesOnFailure) {
  QTemporaryDir dir;
  const QImage picture = Gradient(16, 16);
  PictureBox box;
  for (const char* format : {"bmp", "jpg", "ico", "png"}) {
    const QString path = dir.filePath(QStringLiteral("p.") + QLatin1String(format));
    ASSERT_TRUE(QImageWriter(path, format).write(picture)) << format;
    ASSERT_TRUE(box.Load(path)) << format;
    EXPECT_EQ(box.Image().size(), QSize(16, 16)) << format;
    EXPECT_EQ(box.Image().format(), QImage::Format_RGB32) << format;
  }
  // Qt writes no GIF; a GIF made by ImageMagick, when it is there.
  const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
  if (!convert.isEmpty()) {
    const QString gif = dir.filePath(QStringLiteral("p.gif"));
    ASSERT_EQ(QProcess::execute(convert, {dir.filePath(QStringLiteral("p.bmp")), gif}), 0);
    ASSERT_TRUE(box.Load(gif));
    EXPECT_EQ(box.Image().size(), QSize(16, 16));
  }

  // A file that is not a picture leaves the box empty, never holding the last picture.
  test::WriteAll(dir.filePath(QStringLiteral("not.jpg")), "not a picture");
  EXPECT_FALSE(box.Load(dir.filePath(QStringLiteral("not.jpg"))));
  EXPECT_TRUE(box.IsEmpty());
  EXPECT_FALSE(box.SaveBmp(dir.filePath(QStringLiteral("empty.bmp"))));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("empty.bmp"))));
}

TEST(PictureBox, TransparentPartsShowWhite) {
  QImage icon(4, 4, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  icon.setPixel(1, 1, qRgb(255, 0, 0));
  PictureBox box;
  box.SetPicture(icon);
  EXPECT_EQ(box.Image().pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(box.Image().pixel(1, 1), qRgb(255, 0, 0));
}

TEST(PictureBox, FillRectCoversUpToButNotIncludingItsFarCorner) {
  PictureBox box;
  box.SetPicture(test::SolidImage(10, 10, qRgb(255, 255, 255)));
  box.FillRect(0, 0, 10, 3, 0x0000FF);  // red in 0x00BBGGRR
  EXPECT_EQ(box.Image().pixel(9, 2), qRgb(255, 0, 0));
  EXPECT_EQ(box.Image().pixel(0, 3), qRgb(255, 255, 255));
}

TEST(PictureBox, FailedSaveKeepsTheFileThatWasThere) {
  QTemporaryDir dir;
  PictureBox box;
  box.SetPicture(Gradient(8, 8));
  // The target's folder is missing: nothing is written anywhere.
  EXPECT_FALSE(box.SaveBmp(dir.filePath(QStringLiteral("missing/a.bmp"))));
  // A good file stays byte for byte when the new one cannot be written over it (its folder is a
  // file name with a slash appended, which no file system can create).
  const QString good = dir.filePath(QStringLiteral("good.bmp"));
  test::WriteAll(good, "keep me");
  EXPECT_FALSE(box.SaveBmp(good + QStringLiteral("/")));
  EXPECT_EQ(test::ReadAll(good), QByteArray("keep me"));
}

}  // namespace
}  // namespace ostrelay
