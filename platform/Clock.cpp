/*
 * Formats a time in the general date style for messages and logs.
 */
#include "platform/Clock.h"

namespace ostrelay {

QString GeneralDateTime(const QDateTime& when) {
  return when.toString(QStringLiteral("yyyy/M/d H:mm:ss"));
}

}  // namespace ostrelay
