#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

#include "platform/PictureMemory.h"

namespace ostrelay {

// Decodes a JPEG file's bytes with libjpeg-turbo straight into a surface picture (32-bit RGB,
// alpha 0xFF), pixel for pixel what Qt's JPEG reader gives: accurate integer DCT and smooth
// chroma upsampling, the picture as stored (no EXIF rotation).
//
// std::nullopt leaves the file to the general readers: it is no JPEG, its colours are CMYK or
// YCCK (which Qt converts its own way), its data is damaged or cut short (libjpeg-turbo warns),
// or libjpeg-turbo refuses it. A null image is a JPEG too large to hold (see FitsInMemory),
// which no reader is to try again.
// The pixels go into a buffer of `memory` when one is given. With `room` and `whole`, they go
// into the rows below room.above of a taller picture handed back in `whole`, the other rows
// undefined; the picture returned is a view of its rows, valid while `whole` lives.
std::optional<QImage> DecodeJpeg(const QByteArray& file, PictureMemory* memory = nullptr,
                                 PictureRoom room = {}, QImage* whole = nullptr);

// The width and height a JPEG file's header gives, without decoding it; empty when the bytes
// are no JPEG that libjpeg-turbo reads.
std::optional<QSize> JpegSize(const QByteArray& file);

}  // namespace ostrelay
