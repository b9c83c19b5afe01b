#pragma once

#include <QList>
#include <QUrl>

#include "platform/Clock.h"
#include "platform/Desktop.h"

namespace ostrelay::test {

// A clock that always says 2026/12/7 10:15:30.
class FixedClock : public Clock {
 public:
  QDateTime Now() const override { return QDateTime(QDate(2026, 12, 7), QTime(10, 15, 30)); }
};

// A desktop that opens nothing and remembers what it was asked to open.
class RecordingDesktop : public Desktop {
 public:
  void Open(const QUrl& url) override { opened << url; }
  QList<QUrl> opened;
};

}  // namespace ostrelay::test
