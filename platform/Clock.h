#pragma once

#include <QDateTime>
#include <QString>

namespace ostrelay {

// The clock used for messages, logs and dated file names, so that tests can fix the time.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDateTime Now() const { return QDateTime::currentDateTime(); }
};

// The general date format of a Chinese system: "2026/12/7 10:15:30" (no leading zeros in the
// date, 24-hour time).
QString GeneralDateTime(const QDateTime& when);

}  // namespace ostrelay
