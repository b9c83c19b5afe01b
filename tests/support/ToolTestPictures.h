#pragma once

#include <QImage>
#include <QString>
#include <cstdint>

namespace ostrelay::test {

// A picture with fine detail everywhere, so that its JPEG file is large for its size.
QImage NoisyPicture(int width, int height, uint32_t seed = 1);

// Writes `picture` with the program's encoder at `quality` (2:1 sampling both ways); false when
// it cannot.
bool WriteJpeg(const QImage& picture, const QString& path, int quality = 50);

// Appends bytes after the end of a file until it is `bytes` long (decoders ignore what follows
// the end of a JPEG stream); false when the file is longer already.
bool PadFileTo(const QString& path, int64_t bytes);

// The size a real decoder reads from a file, or an empty size.
QSize DecodedSize(const QString& path);

}  // namespace ostrelay::test
