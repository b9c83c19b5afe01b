#pragma once

#include <QFont>
#include <QImage>
#include <QString>

#include "platform/FileOps.h"
#include "platform/PictureMemory.h"
#include "platform/WinColor.h"

namespace ostrelay {

// An off-screen picture surface: what a framed picture box with automatic sizing does for the
// marking run, without a window. It takes the size of every picture loaded into it; its outer
// size is the picture's size plus a frame of 2 pixels on each side. Drawing coordinates are
// pixels of the picture, (0, 0) at its top-left corner; drawing outside the picture is clipped.
class PictureBox {
 public:
  static constexpr int kFrame = 2;

  // Loads a JPEG, BMP, GIF (first frame) or ICO file. On failure the surface is empty, so that a
  // picture that cannot be read never leaves the previous picture in place.
  bool Load(const QString& path);
  void SetPicture(const QImage& image);
  // Takes a picture without copying its pixels, and gives it back the same way.
  void TakePicture(QImage&& image);
  QImage ReleasePicture() { return std::move(image_); }
  void Clear();

  bool IsEmpty() const { return image_.isNull(); }
  int Width() const { return image_.width(); }
  int Height() const { return image_.height(); }
  int OuterWidth() const { return Width() + 2 * kFrame; }
  int OuterHeight() const { return Height() + 2 * kFrame; }

  // Gives the surface a new size; what fits stays at the top-left, the rest is background.
  void Resize(int width, int height);

  void SetFont(const QFont& font) { font_ = font; }
  const QFont& Font() const { return font_; }

  // Draws one line of text with its cell's top-left corner at (x, y), glyphs only: the
  // background behind the text keeps the picture.
  void DrawText(int x, int y, WinColor colour, const QString& text);
  // Fills the rectangle from (x1, y1) up to, not including, (x2, y2).
  void FillRect(int x1, int y1, int x2, int y2, WinColor colour);
  // Draws a picture at its own size with its top-left corner at (x, y).
  void DrawImage(int x, int y, const QImage& picture);

  // The picture with everything drawn on it (32-bit RGB, alpha unused).
  const QImage& Image() const { return image_; }
  QImage& MutableImage() { return image_; }

  // Writes the picture as a 24-bit bottom-up Windows bitmap, atomically. False for an empty
  // surface or a file that cannot be written.
  bool SaveBmp(const QString& path, Durability durability = Durability::Synced) const;

 private:
  QImage image_;
  QFont font_;
};

// Draws one line of text in `font` with its cell's top-left corner at (x, y), glyphs only.
void DrawTextLine(QImage& image, const QFont& font, int x, int y, WinColor colour,
                  const QString& text);

// The part of a picture that drawing `text` at (x, y) in `font` may change: the text's cell and
// its ink, with room for overhangs and smoothing.
QRect TextLineBounds(const QFont& font, int x, int y, const QString& text);

// A picture in the form of the surfaces: 32-bit RGB, transparent parts on white.
QImage ToSurfaceImage(const QImage& picture);

// Loads a picture file the way the surfaces do; a null image when it cannot be read.
QImage LoadPicture(const QString& path);

// The same from the bytes of a picture file already in memory: the program's own bitmaps and
// JPEG files (libjpeg-turbo) directly, other pictures through Qt's readers, always the picture
// as stored (no EXIF rotation). A null image when the bytes are no picture it reads, or one too
// large to hold.
// With `room` and `whole`, a JPEG leaves room for bars around it as DecodeJpeg does; other
// pictures leave `whole` null.
QImage DecodePicture(const QByteArray& file, PictureMemory* memory = nullptr, PictureRoom room = {},
                     QImage* whole = nullptr);

// The picture as it is seen when it is stored with the EXIF orientation `orientation` (1 to 8):
// mirrored and turned upright. Orientation 1, and any value outside 2 to 8, gives it unchanged.
QImage TurnUpright(const QImage& picture, int orientation);

// The largest picture the readers take: 1 GiB as a surface, 268 megapixels, above the photos of
// every camera and phone (the largest take 200 megapixels). Whatever is larger, whatever header
// claims more, reads as a null image before any memory is taken for its pixels.
inline constexpr qint64 kMaxPictureBytes = qint64{1} << 30;

// Whether a width x height surface (4 bytes a pixel) stays within kMaxPictureBytes.
constexpr bool FitsInMemory(qint64 width, qint64 height) {
  return width > 0 && height > 0 && width <= kMaxPictureBytes / 4 / height;
}

// FitsInMemory, and the memory the system has at hand right now can take the surface: a picture
// that cannot be held fails alone instead of pushing the machine into swap or the kernel's
// out-of-memory killer.
bool FitsInMemoryAtHand(qint64 width, qint64 height);

// Reads an uncompressed 24-bit Windows bitmap (the kind SaveBmp writes) straight into a surface
// picture; a null image for any other file, which the general readers then take.
QImage DecodeBmp24(const QByteArray& file);

// The bytes of a 24-bit bottom-up Windows bitmap file of `image` (rows padded to 4 bytes,
// 96 dots per inch).
QByteArray EncodeBmp24(const QImage& image);

}  // namespace ostrelay
