#pragma once

#include <QIODevice>

namespace ostrelay::test {

// A device that takes the first `limit` bytes and then refuses every write, as a disk that fills
// up in the middle of a file.
class FailingDevice : public QIODevice {
 public:
  explicit FailingDevice(qint64 limit) : limit_(limit) { open(QIODevice::WriteOnly); }
  const QByteArray& Written() const { return written_; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 len) override;

 private:
  qint64 limit_;
  QByteArray written_;
};

}  // namespace ostrelay::test
