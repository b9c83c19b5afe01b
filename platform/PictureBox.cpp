/*
 * Decodes picture file bytes into 32-bit RGB surface images and keeps one such image per
 * PictureBox for drawing and saving. DecodePicture tries the program's own 24-bit BMP reader
 * first, then the JPEG decoder, then Qt's image readers, refusing any picture whose pixels would
 * not fit the memory the system reports as available. PictureBox loads, resizes onto a white
 * background, draws text, rectangles and pictures, and saves as an uncompressed bottom-up 24-bit
 * BMP written atomically. Text positions are the top-left corner of the text cell, shared by
 * DrawTextLine and TextLineBounds.
 */
#include "platform/PictureBox.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>
#include <QTransform>
#include <optional>

#include "platform/FileOps.h"
#include "platform/JpegDecoder.h"

namespace ostrelay {
namespace {

void PutLe16(char* p, uint16_t v) {
  p[0] = static_cast<char>(v & 0xFF);
  p[1] = static_cast<char>(v >> 8);
}

void PutLe32(char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Qt's readers refuse pictures above 128 MB (33.5 megapixels as 32-bit pixels), below the photos
// of many cameras; they are to take what the surfaces take. The limit holds for the whole
// program, so it is set once.
void AllowLargePictures() {
  // The static initializer runs the lambda once, on first call; setAllocationLimit takes
  // megabytes, hence the shift by 20.
  static const bool allowed = [] {
    QImageReader::setAllocationLimit(static_cast<int>(kMaxPictureBytes >> 20));
    return true;
  }();
  Q_UNUSED(allowed);
}

}  // namespace

namespace {

// What the system can give without swapping (MemAvailable), or -1 where it does not say.
qint64 MemoryAvailable() {
  QFile meminfo(QStringLiteral("/proc/meminfo"));
  if (!meminfo.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : meminfo.readAll().split('\n'))
    if (line.startsWith("MemAvailable:")) {
      bool ok = false;
      // The line reads "MemAvailable:" (13 characters), blanks, a number and a unit; the first
      // field after the label is the kilobyte count.
      const qint64 kb = line.mid(13).trimmed().split(' ').value(0).toLongLong(&ok);
      return ok ? kb * 1024 : -1;
    }
  return -1;
}

}  // namespace

bool FitsInMemoryAtHand(qint64 width, qint64 height) {
  if (!FitsInMemory(width, height)) return false;
  const qint64 available = MemoryAvailable();
  // Four bytes per pixel as RGB32; a picture of 10000 by 10000 needs 400 000 000 bytes.
  return available < 0 || width * height * 4 <= available;
}

QImage ToSurfaceImage(const QImage& picture) {
  if (picture.isNull()) return {};
  // Opaque pictures only change format, with no painting onto white.
  if (!picture.hasAlphaChannel()) return picture.convertToFormat(QImage::Format_RGB32);
  // Transparent parts (icons, GIFs) show the surface's white background.
  QImage out(picture.size(), QImage::Format_RGB32);
  if (out.isNull()) return {};  // the memory is not there
  out.fill(Qt::white);
  QPainter painter(&out);
  painter.drawImage(0, 0, picture);
  return out;
}

uint32_t Le32(const uchar* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

QImage DecodeBmp24(const QByteArray& file) {
  constexpr qint64 kHeaders = 14 + 40;
  if (file.size() < kHeaders || !file.startsWith("BM")) return {};
  const auto* p = reinterpret_cast<const uchar*>(file.constData());
  const uint32_t offset = Le32(p + 10);
  const uint32_t infoSize = Le32(p + 14);
  const auto width = static_cast<int32_t>(Le32(p + 18));
  const auto height = static_cast<int32_t>(Le32(p + 22));
  const uint16_t bitCount = static_cast<uint16_t>(p[28] | p[29] << 8);
  const uint32_t compression = Le32(p + 30);
  if (infoSize < 40 || bitCount != 24 || compression != 0 || width <= 0 || height == 0 ||
      width > 65535 || height < -65535 || height > 65535)
    return {};
  // A negative height marks a top-down bitmap; the row count is its magnitude either way.
  const qint64 rows = height < 0 ? -static_cast<qint64>(height) : height;
  if (!FitsInMemoryAtHand(width, rows)) return {};
  // Rows are padded to a multiple of four bytes: width 5 gives 15 bytes, rounded up to 16.
  const qint64 stride = (static_cast<qint64>(width) * 3 + 3) & ~qint64(3);
  // The pixel data must lie wholly inside the file, so no row is read past its end.
  if (offset < kHeaders || offset + stride * rows > file.size()) return {};

  QImage image(width, static_cast<int>(rows), QImage::Format_RGB32);
  if (image.isNull()) return {};
  for (qint64 y = 0; y < rows; ++y) {
    // A positive height stores rows bottom-up: with 3 rows, image row 0 comes from stored row 2.
    const uchar* src = p + offset + stride * (height > 0 ? rows - 1 - y : y);
    auto* dst = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
    for (int x = 0; x < width; ++x, src += 3)
      dst[x] =
          0xFF000000u | static_cast<QRgb>(src[2]) << 16 | static_cast<QRgb>(src[1]) << 8 | src[0];
  }
  return image;
}

QImage DecodePicture(const QByteArray& file, PictureMemory* memory, PictureRoom room,
                     QImage* whole) {
  // The working copies of a run are this program's own bitmaps: read them directly.
  if (QImage bmp = DecodeBmp24(file); !bmp.isNull()) return bmp;
  // A JPEG too large to hold comes back as a null image inside a filled optional and is returned
  // here, so Qt's readers never retry it; room and whole are passed to the JPEG path alone.
  if (std::optional<QImage> jpeg = DecodeJpeg(file, memory, room, whole)) return *std::move(jpeg);
  AllowLargePictures();
  QBuffer buffer;
  buffer.setData(file);
  QImageReader reader(&buffer);
  reader.setAutoTransform(false);  // the picture as stored, as picture boxes show it
  // The header size is checked before reading, so an oversized picture is refused without
  // allocating its pixels.
  if (const QSize size = reader.size();
      size.isValid() && !FitsInMemoryAtHand(size.width(), size.height()))
    return {};
  return ToSurfaceImage(reader.read());
}

QImage TurnUpright(const QImage& picture, int orientation) {
  if (orientation < 2 || orientation > 8 || picture.isNull()) return picture;
  // 2, 4, 5 and 7 are stored mirrored: across (2, 7) or upside down (4, 5), before any turn.
  QImage image = picture;
  if (orientation == 2 || orientation == 7) image = image.mirrored(true, false);
  if (orientation == 4 || orientation == 5) image = image.mirrored(false, true);
  // Then turned clockwise: a quarter (5, 6, 7), half (3) or three quarters (8).
  int degrees = 0;
  if (orientation == 3) degrees = 180;
  if (orientation >= 5 && orientation <= 7) degrees = 90;
  if (orientation == 8) degrees = 270;
  if (degrees != 0) image = image.transformed(QTransform().rotate(degrees));
  // A transform may hand back another pixel format; it is brought back to RGB32 for the surfaces.
  return image.isNull() || image.format() == QImage::Format_RGB32 ? image : ToSurfaceImage(image);
}

QImage LoadPicture(const QString& path) {
  // Only a regular file: a pipe would block, a device such as /dev/zero never end.
  const std::optional<QByteArray> bytes = ReadRegularFile(path, kMaxPictureBytes);
  // A missing, unreadable or non-regular file gives a null image, as does an undecodable one.
  return bytes ? DecodePicture(*bytes) : QImage();
}

bool PictureBox::Load(const QString& path) {
  image_ = LoadPicture(path);
  return !image_.isNull();
}

void PictureBox::SetPicture(const QImage& image) {
  image_ = ToSurfaceImage(image);
}

void PictureBox::TakePicture(QImage&& image) {
  image_ = std::move(image);
  // An RGB32 picture is kept as moved, without conversion.
  if (!image_.isNull() && image_.format() != QImage::Format_RGB32) image_ = ToSurfaceImage(image_);
}

void PictureBox::Clear() {
  image_ = QImage();
}

void PictureBox::Resize(int width, int height) {
  // A zero or negative size leaves a null image, on which every drawing call below returns at
  // once.
  if (width <= 0 || height <= 0) {
    image_ = QImage();
    return;
  }
  QImage resized(width, height, QImage::Format_RGB32);
  resized.fill(Qt::white);
  // The old picture keeps its top-left corner; growing adds white to the right and bottom,
  // shrinking crops.
  if (!image_.isNull()) {
    QPainter painter(&resized);
    painter.drawImage(0, 0, image_);
  }
  image_ = std::move(resized);
}

void DrawTextLine(QImage& image, const QFont& font, int x, int y, WinColor colour,
                  const QString& text) {
  if (image.isNull() || text.isEmpty()) return;
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(ToQColor(colour));
  // The point is the top-left corner of the text cell; QPainter wants the baseline.
  painter.drawText(QPoint(x, y + QFontMetrics(font).ascent()), text);
}

QRect TextLineBounds(const QFont& font, int x, int y, const QString& text) {
  const QFontMetrics metrics(font);
  const QPoint baseline(x, y + metrics.ascent());
  const QRect cell(x, y, metrics.horizontalAdvance(text), metrics.height());
  // Padding of half a line height plus two on every side, 10 pixels for a 16-pixel line, covers
  // glyph overhang and antialiasing beyond the metrics.
  const int room = metrics.height() / 2 + 2;
  // The union of the advance-sized cell and the ink rectangle placed at the baseline, so both wide
  // ink and trailing blanks are covered.
  return (cell | metrics.boundingRect(text).translated(baseline))
      .adjusted(-room, -room, room, room);
}

void PictureBox::DrawText(int x, int y, WinColor colour, const QString& text) {
  DrawTextLine(image_, font_, x, y, colour, text);
}

void PictureBox::FillRect(int x1, int y1, int x2, int y2, WinColor colour) {
  if (image_.isNull()) return;
  QPainter painter(&image_);
  // x2 and y2 are exclusive: QRect built from two corner points includes both, so 1 is taken off;
  // (0, 0, 10, 5) fills 10 by 5 pixels.
  painter.fillRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), ToQColor(colour));
}

void PictureBox::DrawImage(int x, int y, const QImage& picture) {
  if (image_.isNull() || picture.isNull()) return;
  QPainter painter(&image_);
  painter.drawImage(x, y, picture);
}

QByteArray EncodeBmp24(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  const int w = rgb.width();
  const int h = rgb.height();
  // Each row of three-byte pixels is padded to a multiple of four bytes.
  const int stride = (w * 3 + 3) & ~3;
  const uint32_t pixelBytes = static_cast<uint32_t>(stride) * static_cast<uint32_t>(h);
  constexpr int kHeaderSize = 14 + 40;
  constexpr uint32_t kPixelsPerMetre = 3780;  // 96 dots per inch

  QByteArray out(kHeaderSize + static_cast<qsizetype>(pixelBytes), '\0');
  char* p = out.data();
  p[0] = 'B';
  p[1] = 'M';
  // File size is both headers plus the padded pixel data; the pixels start right after the
  // headers.
  PutLe32(p + 2, kHeaderSize + pixelBytes);
  PutLe32(p + 10, kHeaderSize);
  PutLe32(p + 14, 40);
  PutLe32(p + 18, static_cast<uint32_t>(w));
  PutLe32(p + 22, static_cast<uint32_t>(h));  // positive height: rows bottom-up
  PutLe16(p + 26, 1);
  PutLe16(p + 28, 24);
  PutLe32(p + 30, 0);  // no compression
  PutLe32(p + 34, pixelBytes);
  PutLe32(p + 38, kPixelsPerMetre);
  PutLe32(p + 42, kPixelsPerMetre);

  auto* dst = reinterpret_cast<unsigned char*>(p + kHeaderSize);
  for (int row = 0; row < h; ++row) {
    // Rows go out bottom-up to match the positive height, so the last scan line is written first.
    const auto* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(h - 1 - row));
    unsigned char* line = dst + static_cast<size_t>(row) * static_cast<size_t>(stride);
    for (int x = 0; x < w; ++x) {
      // BMP stores each pixel as blue, green, red.
      line[3 * x + 0] = static_cast<unsigned char>(qBlue(src[x]));
      line[3 * x + 1] = static_cast<unsigned char>(qGreen(src[x]));
      line[3 * x + 2] = static_cast<unsigned char>(qRed(src[x]));
    }
  }
  return out;
}

bool PictureBox::SaveBmp(const QString& path, Durability durability) const {
  // A null picture writes nothing and leaves any existing file as it was.
  if (image_.isNull()) return false;
  return WriteFileAtomically(path, EncodeBmp24(image_), durability);
}

}  // namespace ostrelay
