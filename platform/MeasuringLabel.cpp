/*
 * Measures caption width and line height in pixels from QFontMetrics of MakeFont's QFont.
 */
#include "platform/MeasuringLabel.h"

#include <QFontMetrics>

namespace ostrelay {

int MeasuringLabel::Width() const {
  return QFontMetrics(QtFont()).horizontalAdvance(caption_);
}

int MeasuringLabel::Height() const {
  return QFontMetrics(QtFont()).height();
}

}  // namespace ostrelay
