#include "jpeg/JpegWriter.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "jpeg/JpegTables.h"

namespace ostrelay {

JpegWriter::JpegWriter(QIODevice& out) : tables_(&Tables()), out_(out), buffer_(kChunk) {}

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

namespace {

// Bit z set when coefficient z is not zero.
uint64_t NonZeroMask(const int16_t* c) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  uint64_t mask = 0;
  for (int i = 0; i < 4; ++i) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + 16 * i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + 16 * i + 8));
    const __m128i zeros = _mm_packs_epi16(_mm_cmpeq_epi16(a, zero), _mm_cmpeq_epi16(b, zero));
    mask |= static_cast<uint64_t>(static_cast<uint16_t>(~_mm_movemask_epi8(zeros))) << (16 * i);
  }
  return mask;
#else
  uint64_t mask = 0;
  for (int z = 0; z < 64; ++z) mask |= static_cast<uint64_t>(c[z] != 0) << z;
  return mask;
#endif
}

// The magnitude category of v (0 for 0, else the bit length of |v|) and the bits appended after
// its code: |v| for v > 0, |v| with its s bits inverted for v < 0, which is v - 1 in s bits.
struct Magnitude {
  int category;
  uint32_t bits;
};
inline Magnitude MagnitudeOf(int32_t v) {
  const int32_t sign = v >> 31;  // 0 or -1
  const uint32_t magnitude = static_cast<uint32_t>((v ^ sign) - sign);
  const int s = std::bit_width(magnitude);
  return {s, static_cast<uint32_t>(v + sign) & ((1u << s) - 1)};
}

// Most bytes one block can add: 64 codes of at most 16 + 11 bits, three sixteen-zeros codes and
// the end of block (at most 16 bits each) and 64 bits pending from before; doubled for
// stuffing, and two words of slack.
constexpr size_t kMaxBlockBytes = 2 * ((64 * 27 + 4 * 16 + 64) / 8) + 16;

}  // namespace

void JpegWriter::CodeBlock(const int16_t* zigzag, int table, int32_t& predictor) {
  const uint32_t* dc = tables_->dcPacked[table].data();
  const uint32_t* ac = tables_->acPacked[table].data();
  Reserve(kMaxBlockBytes);
  uint8_t* p = buffer_.data() + used_;
  uint64_t acc = acc_;
  int free = free_;
  // PutBits on the local state: `code` (below 2^count, count <= 27) after the pending bits.
  const auto put = [&](uint32_t code, int count) {
    if (count < free) {
      acc = (acc << count) | code;
      free -= count;
      return;
    }
    const int over = count - free;  // 0..26: the bits of `code` that stay pending
    p = StoreWord(p, (acc << free) | (code >> over));
    acc = code;  // the bits above the low `over` are shifted out later
    free = 64 - over;
  };
  // One symbol's code followed by the value's appended bits, as one call.
  const auto symbol = [&](uint32_t packed, Magnitude m) {
    put((packed >> 8) << m.category | m.bits, static_cast<int>(packed & 0xFF) + m.category);
  };

  const int32_t diff = zigzag[0] - predictor;
  predictor = zigzag[0];
  const Magnitude d = MagnitudeOf(diff);
  symbol(dc[d.category], d);

  uint64_t nonZero = NonZeroMask(zigzag) & ~uint64_t{1};
  int last = 0;
  while (nonZero != 0) {
    const int z = std::countr_zero(nonZero);
    int run = z - last - 1;
    for (; run > 15; run -= 16) symbol(ac[0xF0], {0, 0});  // sixteen zeros
    const Magnitude m = MagnitudeOf(zigzag[z]);
    symbol(ac[run * 16 + m.category], m);
    last = z;
    nonZero &= nonZero - 1;
  }
  if (last != 63) symbol(ac[0x00], {0, 0});  // end of block

  used_ = static_cast<size_t>(p - buffer_.data());
  acc_ = acc;
  free_ = free;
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

bool JpegWriter::Finish() {
  FlushWholeBytes();
  if (const int held = BitsHeld(); held > 0) {
    // The padding goes through the bit writer, so a padded byte 0xFF is stuffed too.
    PutBits((1u << (8 - held)) - 1, 8 - held);
    FlushWholeBytes();
  }
  WriteByte(0xFF);
  WriteByte(0xD9);
  return Flush();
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
