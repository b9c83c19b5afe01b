#pragma once

#include <QString>

namespace ostrelay {

// The numeric value of a box's text, read the way the tool windows read their boxes: leading
// blanks skipped, then an optional sign, digits and one decimal point, up to the first other
// character ("12.5K" gives 12.5, "1/2" gives 1). A text without a leading number gives 0.
double NumericValue(const QString& text);

}  // namespace ostrelay
