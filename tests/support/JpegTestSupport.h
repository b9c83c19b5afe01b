#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

namespace ostrelay::test {

// A deterministic picture of integer arithmetic only (gradients, hard edges, texture and noise),
// the same on every machine.
QImage PhotoLikePicture(int width, int height, uint32_t seed = 1);

// The bytes of a packed bottom-up bitmap (40-byte header, then rows padded to 4 bytes) of
// `picture` at 24 or 32 bits per pixel.
QByteArray PackedDib(const QImage& picture, int bitsPerPixel);

// A marker segment of a JPEG file: its marker byte (after 0xFF) and its body after the length.
struct Segment {
  uint8_t marker;
  QByteArray body;
};
// The segments from SOI up to and including SOS (SOI without body), and the entropy-coded data
// between SOS and EOI. False when the file does not have that form.
bool SplitJpeg(const QByteArray& file, std::vector<Segment>& segments, QByteArray& scan);

// Decodes with Qt's reader (libjpeg-turbo); `warnings` gets every message the reader printed.
QImage DecodeWithQt(const QByteArray& file, QStringList* warnings);
// Runs djpeg over a file; true when it decodes with exit status 0 and prints nothing.
bool DjpegDecodesCleanly(const QString& path, QString* output);

// Peak signal-to-noise ratio in dB of `decoded` against `source` over R, G and B.
double Psnr(const QImage& source, const QImage& decoded);

QByteArray Sha256Hex(const QByteArray& bytes);

}  // namespace ostrelay::test
