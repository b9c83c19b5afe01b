#pragma once

#include <QString>

namespace ostrelay {

// The ten lines the EXIF viewer shows for a picture, each a label, a value and CR LF: the file
// name, width, height, date, time, camera model, make, aperture, shutter speed and ISO. A value
// that cannot be read or formed (no such tag, no EXIF, an unreadable file, an exposure time
// without numerator) stands as the empty text; the date of a picture without one reads "//".
QString ExifViewerText(const QString& path);

}  // namespace ostrelay
