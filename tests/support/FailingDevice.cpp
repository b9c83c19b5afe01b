/*
 * Accepts bytes up to `limit_` in total, then reports every further write as a failure.
 */
#include "support/FailingDevice.h"

namespace ostrelay::test {

qint64 FailingDevice::writeData(const char* data, qint64 len) {
  // With limit 10 and 6 bytes already held, an 8-byte write stores 4 and returns 4; the next write
  // returns -1.
  const qint64 room = limit_ - written_.size();
  if (room <= 0) return -1;
  const qint64 n = std::min(room, len);
  written_.append(data, n);
  return n;
}

}  // namespace ostrelay::test
