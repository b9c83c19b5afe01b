#pragma once

#include <QColor>
#include <cstdint>

namespace ostrelay {

// A colour as the program stores it: 0x00BBGGRR. A value with the top bit set names a system
// colour by its index in the low byte (0x8000000F is the face colour of buttons).
using WinColor = uint32_t;

QColor ToQColor(WinColor colour);
WinColor FromQColor(const QColor& colour);

}  // namespace ostrelay
