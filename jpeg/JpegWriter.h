#pragma once

// Inside the encoder: included by jpeg/*.cpp and the encoder's tests only, never by the rest of
// the program (which goes through JpegEncoder.h).

#include <QIODevice>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ostrelay {

struct JpegTables;

// The output of one JPEG file with its bit writer. Bytes are gathered in a buffer and handed to
// the device in large pieces; the first failed write makes the writer fail for good (Failed()),
// and nothing more reaches the device.
class JpegWriter {
 public:
  explicit JpegWriter(QIODevice& out);
  JpegWriter(const JpegWriter&) = delete;
  JpegWriter& operator=(const JpegWriter&) = delete;

  // Whole bytes, unstuffed (markers and segments).
  void WriteByte(uint8_t b) {
    Reserve(1);
    buffer_[used_++] = b;
  }
  void WriteBytes(const void* data, size_t size);
  // The low 16 bits of `value`, high byte first.
  void WriteBigEndian16(int32_t value) {
    WriteByte(static_cast<uint8_t>(value >> 8));
    WriteByte(static_cast<uint8_t>(value));
  }

  // Appends the low `count` bits of `value` (which must be below 2^count), most significant
  // first, to the entropy-coded data; every whole byte 0xFF is followed by a stuffed 0x00.
  // count is 0..32.
  void PutBits(uint32_t value, int count) {
    if (count < free_) {
      acc_ = (acc_ << count) | value;
      free_ -= count;
      return;
    }
    const int over = count - free_;  // bits that do not fit in this word, 0..31
    EmitWord((acc_ << free_) | (value >> over));
    acc_ = value & ((uint64_t{1} << over) - 1);
    free_ = 64 - over;
  }

  // Codes one block of quantised coefficients (zig-zag order) with the Huffman tables `table`
  // (0 luminance, 1 chrominance): the DC difference from `predictor`, which becomes the block's
  // DC, then the runs of zeros and the AC values, then end of block unless coefficient 63 is
  // not zero. One pass with the writer's state in registers.
  void CodeBlock(const int16_t* zigzag, int table, int32_t& predictor);

  // Writes out every whole byte of pending bits, keeping fewer than 8.
  void FlushWholeBytes();
  // Pending bits not yet written as a whole byte (0..7 after FlushWholeBytes).
  int BitsHeld() const { return 64 - free_; }

  // Pads the last byte with 1-bits, writes EOI and hands everything to the device. False if any
  // write has failed.
  bool Finish();

  // Hands the buffered bytes to the device. False if any write so far has failed.
  bool Flush();
  bool Failed() const { return failed_; }

 private:
  static constexpr size_t kChunk = 1 << 16;

  void Reserve(size_t n) {
    if (used_ + n > buffer_.size()) FlushBuffer();
  }
  void FlushBuffer();
  void EmitWord(uint64_t word) {
    Reserve(16);
    used_ = static_cast<size_t>(StoreWord(buffer_.data() + used_, word) - buffer_.data());
  }
  // Stores the 8 bytes of `word`, most significant first, each 0xFF followed by a stuffed 0x00;
  // returns the end. A word without a 0xFF byte (found with one test over all eight: a byte
  // of the inverted word is zero) goes out as one store.
  static uint8_t* StoreWord(uint8_t* p, uint64_t word) {
    const uint64_t inverted = ~word;
    const bool hasFF =
        ((inverted - 0x0101010101010101ull) & ~inverted & 0x8080808080808080ull) != 0;
    if (!hasFF) {
      const uint64_t be = __builtin_bswap64(word);
      std::memcpy(p, &be, 8);
      return p + 8;
    }
    for (int shift = 56; shift >= 0; shift -= 8) {
      const uint8_t b = static_cast<uint8_t>(word >> shift);
      *p++ = b;
      if (b == 0xFF) *p++ = 0;
    }
    return p;
  }

  const JpegTables* tables_;
  QIODevice& out_;
  std::vector<uint8_t> buffer_;
  size_t used_ = 0;
  bool failed_ = false;
  // Pending bits, right-aligned. Only the low 64 - free_ bits count: whatever lies above them
  // is shifted out before a word is stored, so it need not be cleared.
  uint64_t acc_ = 0;
  int free_ = 64;  // 64 - number of pending bits, 1..64
};

}  // namespace ostrelay
