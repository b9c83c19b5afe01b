#include "jpeg/JpegWriter.h"

#include "jpeg/JpegTables.h"

namespace ostrelay {

JpegWriter::JpegWriter(QIODevice& out) : tables(nullptr), out_(out), buffer_(kChunk) {
  InitBitTables();
  InitJpegTables();
  tables = &Tables();
}

void JpegWriter::WriteBytes(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    Reserve(1);
    const size_t n = std::min(size, buffer_.size() - used_);
    std::memcpy(buffer_.data() + used_, p, n);
    used_ += n;
    p += n;
    size -= n;
  }
}

void JpegWriter::FlushWholeBytes() {
  while (BitsHeld() >= 8) {
    const int keep = BitsHeld() - 8;
    const uint8_t b = static_cast<uint8_t>(acc_ >> keep);
    acc_ &= (uint64_t{1} << keep) - 1;
    free_ += 8;
    WriteByte(b);
    if (b == 0xFF) WriteByte(0);
  }
}

void JpegWriter::FlushBuffer() {
  if (used_ == 0) return;
  if (!failed_) {
    const qint64 n = static_cast<qint64>(used_);
    if (out_.write(reinterpret_cast<const char*>(buffer_.data()), n) != n) failed_ = true;
  }
  used_ = 0;
}

bool JpegWriter::Flush() {
  FlushBuffer();
  return !failed_;
}

}  // namespace ostrelay
