/*
 * Builds fixed JPEG tables once and keeps a second, plain baseline JPEG encoder that tests compare
 * byte for byte against the program's encoder. Hex text is turned into the DQT and DHT bodies, and
 * the zig-zag maps and Huffman code arrays are derived from it; Bits() and Tables() each build
 * their struct on first call. ReferenceJpeg converts a bottom-up bitmap to Y, Cb and Cr. It
 * transforms and quantises each 8 x 8 block with RefPass and codes it through Ref's 32-bit bit
 * writer. All luma blocks are transformed first and kept, then replayed MCU by MCU between the
 * chroma blocks.
 */
#include "JpegReference.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ostrelay::test {

// LoadQuantisers reads this in 65-byte steps; a quality-0 DQT body from the encoder, upper-cased
// as hex, equals this text.
const char kQuantisationText[] =
    "000A06070807060A0808080B0A0A0B0F19100F0D0D0F1E15171219241F2625231F2322282D3930282A362B2223"
    "324432363B3D4041402630464B463E4B393F403D010F10101613162C18182C5C3D343D5C5C5C5C5C5C5C5C5C5C"
    "5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C";

const char kHuffmanText[] =
    "0000010501010101010100000000000000000102030405060708090A0B100002010303020403050504040000017D01"
    "02"
    "0300041105122131410613516107227114328191A1082342B1C11552D1F02433627282090A161718191A2526272829"
    "2A"
    "3435363738393A434445464748494A535455565758595A636465666768696A737475767778797A838485868788898A"
    "92"
    "939495969798999AA2A3A4A5A6A7A8A9AAB2B3B4B5B6B7B8B9BAC2C3C4C5C6C7C8C9CAD2D3D4D5D6D7D8D9DAE1E2E3"
    "E4"
    "E5E6E7E8E9EAF1F2F3F4F5F6F7F8F9FA0100030101010101010101010000000000000102030405060708090A0B1100"
    "02"
    "0102040403040705040400010277000102031104052131061241510761711322328108144291A1B1C109233352F015"
    "62"
    "72D10A162434E125F11718191A262728292A35363738393A434445464748494A535455565758595A63646566676869"
    "6A"
    "737475767778797A82838485868788898A92939495969798999AA2A3A4A5A6A7A8A9AAB2B3B4B5B6B7B8B9BAC2C3C4"
    "C5"
    "C6C7C8C9CAD2D3D4D5D6D7D8D9DAE2E3E4E5E6E7E8E9EAF2F3F4F5F6F7F8F9FA";

namespace {

// Upper and lower case are both accepted; any other character aborts rather than giving a byte.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  std::abort();
}

// Shifting a 32-bit value by 32 is undefined, so masks[32] cannot come from the loop; entry 31 of
// both arrays and entry 32 are written as constants.
BitTables BuildBits() {
  BitTables b;
  for (int n = 0; n < 31; ++n) {
    b.powers[n] = static_cast<int32_t>(1u << n);
    b.masks[n] = static_cast<int32_t>((1u << n) - 1);
  }
  b.powers[31] = static_cast<int32_t>(0x80000000u);
  b.masks[31] = 0x7FFFFFFF;
  b.masks[32] = -1;
  return b;
}

// Figure A.6, walked: the anti-diagonals in turn, up and to the right on even ones, down and to
// the left on odd ones.
void BuildZigzag(ReferenceTables& t) {
  // Worked example: diagonal 1 (odd) gives (0,1) then (1,0) as z 1 and 2; diagonal 2 (even) gives
  // (2,0), (1,1), (0,2) as z 3, 4, 5, which matches kZigzag[16], [9] and [2].
  int z = 0;
  for (int diagonal = 0; diagonal < 15; ++diagonal)
    for (int i = 0; i <= diagonal; ++i) {
      const int row = diagonal % 2 == 0 ? diagonal - i : i;
      const int column = diagonal - row;
      // Diagonals 8 to 14 start outside the block; z counts only the cells kept, so it ends at 64.
      if (row > 7 || column > 7) continue;
      t.zigzagIndex[row][column] = static_cast<uint8_t>(z);
      t.zigzagPosition[z] = SetHigh16(SetLow16(0, column), row);
      t.zigzagNatural[z] = static_cast<uint8_t>(row * 8 + column);
      ++z;
    }
}

void LoadQuantisers(ReferenceTables& t) {
  const QByteArray q = HexToBytes(kQuantisationText);
  // The low nibble of each record's first byte picks the table; a trailing part shorter than 65
  // bytes is ignored.
  for (qsizetype at = 0; at + 65 <= q.size(); at += 65)
    std::memcpy(t.baseQuantisers[LowNibble(static_cast<uint8_t>(q[at]))].data(),
                q.constData() + at + 1, 64);
}

// Annex C: codes of each length follow in symbol order, one more than the last, and the code
// doubles when the length grows.
void BuildHuffmanCodes(ReferenceTables& t) {
  t.huffmanSpec = HexToBytes(kHuffmanText);
  const auto* s = reinterpret_cast<const uint8_t*>(t.huffmanSpec.constData());
  // Each record is one class/id byte, 16 counts and then as many symbols as the counts add up to,
  // so the walk moves on by 17 + k.
  for (qsizetype at = 0; at + 17 <= t.huffmanSpec.size();) {
    const bool ac = HighNibble(s[at]) != 0;
    const int id = LowNibble(s[at]);
    const uint8_t* counts = s + at + 1;
    const uint8_t* symbols = s + at + 17;
    int32_t code = 0;
    int k = 0;
    for (int length = 1; length <= 16; ++length) {
      for (int i = 0; i < counts[length - 1]; ++i, ++k) {
        (ac ? t.acCode[id].data() : t.dcCode[id].data())[symbols[k]] = code++;
        (ac ? t.acSize[id].data() : t.dcSize[id].data())[symbols[k]] = length;
      }
      // Worked example with counts {0, 1, 5, 1, ...}: the single length-2 code is 00, the five
      // length-3 codes run 010 to 110, and the next one, of length 4, is 1110.
      code *= 2;
    }
    at += 17 + k;
  }
}

ReferenceTables BuildTables() {
  ReferenceTables t;
  BuildZigzag(t);
  LoadQuantisers(t);
  BuildHuffmanCodes(t);
  // Cb and Cr rows are rounded to float from double quotients; ReferenceJpeg widens these same
  // float values back to double.
  t.colourWeights = {
      {{0.299f, 0.587f, 0.114f},
       {static_cast<float>(-0.299 / 1.772), static_cast<float>(-0.587 / 1.772), 0.5f},
       {0.5f, static_cast<float>(-0.587 / 1.402), static_cast<float>(-0.114 / 1.402)}}};
  t.levelOffsets = {-128, 0, 0};
  return t;
}

}  // namespace

// An odd trailing digit is dropped: the size is digits / 2 and the loop needs a full pair.
QByteArray HexToBytes(const char* text) {
  const size_t digits = std::strlen(text);
  QByteArray bytes(static_cast<qsizetype>(digits / 2), '\0');
  for (size_t i = 0; i + 1 < digits; i += 2)
    bytes[static_cast<qsizetype>(i / 2)] =
        static_cast<char>(HexDigit(text[i]) * 16 + HexDigit(text[i + 1]));
  return bytes;
}

const BitTables& Bits() {
  // A function-local static is built once, on the first call, even when several threads call at
  // once.
  static const BitTables bits = BuildBits();
  return bits;
}

const ReferenceTables& Tables() {
  static const ReferenceTables tables = BuildTables();
  return tables;
}

namespace {

// Maps a natural index, row * 8 + column, to its zig-zag number: the same map as zigzagIndex,
// flattened.
const int kZigzag[64] = {0,  1,  5,  6,  14, 15, 27, 28, 2,  4,  7,  13, 16, 26, 29, 42,
                         3,  8,  12, 17, 25, 30, 41, 43, 9,  11, 18, 24, 31, 40, 44, 53,
                         10, 19, 23, 32, 39, 45, 52, 54, 20, 22, 33, 38, 46, 51, 55, 60,
                         21, 34, 37, 47, 50, 56, 59, 61, 35, 36, 48, 49, 57, 58, 62, 63};

// The encoder's whole state: output bytes, the bit accumulator, code tables indexed like
// ReferenceTables, zig-zag quantisers, one DC predictor per component and the current block in
// zig-zag order.
struct Ref {
  QByteArray out;
  // After each PutBits, held is below 8 and acc holds only those held low bits.
  int32_t acc = 0, held = 0;
  int dcCode[2][12], dcSize[2][12], acCode[2][256], acSize[2][256];
  int q[2][64];
  int pred[3] = {0, 0, 0};
  int coef[64];

  void Byte(int b) { out.append(static_cast<char>(b)); }
  void Word(int v) { Byte((v >> 8) & 0xFF), Byte(v & 0xFF); }
  // Precondition: value fits in count bits, or the OR spoils older bits. held is at most 7 and a
  // count at most 16, so acc never needs more than 23 bits.
  void PutBits(int32_t value, int32_t count) {
    acc = acc * Bits().powers[count] | value;
    held += count;
    while (held >= 8) {
      held -= 8;
      const int b = acc / Bits().powers[held];
      acc &= Bits().masks[held];
      Byte(b);
      // Byte stuffing: a coded 0xFF is always followed by 0x00, so it cannot be read as a marker.
      if (b == 0xFF) Byte(0);
    }
  }
  // Bit length of |v|: 5 gives 3, -1024 gives 11, 0 gives 0.
  static int Category(int v) {
    int a = std::abs(v), s = 0;
    while (a > 0) a >>= 1, ++s;
    return s;
  }
  // Negative values send the ones' complement of |v| in s bits: -3 with s = 2 gives 11 ^ 11 = 00.
  // Zero never reaches here, because s is 0.
  static int Appended(int v, int s) { return v > 0 ? v : (std::abs(v) ^ ((1 << s) - 1)); }
  void Dc(int t, int diff) {
    const int s = Category(diff);
    PutBits(dcCode[t][s], dcSize[t][s]);
    if (s > 0) PutBits(Appended(diff, s), s);
  }
  void Ac(int t, int run, int value) {
    const int s = Category(value);
    PutBits(acCode[t][run * 16 + s], acSize[t][run * 16 + s]);
    if (s > 0) PutBits(Appended(value, s), s);
  }
  // k is the component, 1 to 3. Luma uses table 0 and both chroma components use table 1, while
  // each component keeps its own predictor.
  void Block(int k) {
    const int t = k == 1 ? 0 : 1;
    Dc(t, coef[0] - pred[k - 1]);
    pred[k - 1] = coef[0];
    int run = 0;
    for (int z = 1; z < 64; ++z) {
      if (coef[z] == 0) {
        ++run;
      } else {
        while (run > 15) Ac(t, 15, 0), run -= 16;
        Ac(t, run, coef[z]);
        run = 0;
      }
    }
    // The end-of-block symbol is sent only when zeros trail; a nonzero coef[63] ends the block
    // without it.
    if (run > 0) Ac(t, 0, 0);
  }
};

// One 8-point pass on values step floats apart, from the sums and differences of mirrored pairs.
// Products are taken in double and rounded to float where each cast stands.
// ForwardDctOfRandomBlocks compares those rounding points bit for bit.
void RefPass(float* x /* 8 values, stride given */, int step) {
  const double c4 = 0.707106781, c2 = 0.923879533, s2 = 0.382683432, c1 = 0.98078528,
               s1 = 0.195090322, c3 = 0.831469612, c5 = 0.555570233;
  float v[8];
  for (int i = 0; i < 8; ++i) v[i] = x[i * step];
  float s07 = v[0] + v[7], d07 = v[0] - v[7], s16 = v[1] + v[6], d16 = v[1] - v[6];
  float s25 = v[2] + v[5], d25 = v[2] - v[5], s34 = v[3] + v[4], d34 = v[3] - v[4];
  float e0 = s07 + s34, e1 = s07 - s34, e2 = s16 + s25, e3 = s16 - s25;
  // Worked example: a block of constant 10 gives 28.28 at index 0 after the row pass and 80 after
  // the column pass, eight times the mean. Every other output is 0.
  x[0 * step] = static_cast<float>((static_cast<double>(e0) + e2) * c4 / 2);
  x[4 * step] = static_cast<float>((static_cast<double>(e0) - e2) * c4 / 2);
  x[2 * step] =
      static_cast<float>((static_cast<double>(e1) * c2 + static_cast<double>(e3) * s2) / 2);
  x[6 * step] =
      static_cast<float>((static_cast<double>(e1) * s2 - static_cast<double>(e3) * c2) / 2);
  float z1 = static_cast<float>((static_cast<double>(d16) - d25) * c4);
  float z2 = static_cast<float>((static_cast<double>(d16) + d25) * c4);
  float a = d34 + z1, b = d34 - z1, c = d07 + z2, d = d07 - z2;
  x[1 * step] = static_cast<float>((static_cast<double>(c) * c1 + static_cast<double>(a) * s1) / 2);
  x[7 * step] = static_cast<float>((static_cast<double>(c) * s1 - static_cast<double>(a) * c1) / 2);
  x[5 * step] = static_cast<float>((static_cast<double>(d) * c5 + static_cast<double>(b) * c3) / 2);
  x[3 * step] = static_cast<float>((static_cast<double>(d) * c3 - static_cast<double>(b) * c5) / 2);
}

// Rows first, then columns; swapping the order changes the float rounding. q is indexed by zig-zag
// number, like coef.
void RefDctQuantise(float blk[8][8], const int* q, int* coef) {
  for (int r = 0; r < 8; ++r) RefPass(&blk[r][0], 1);
  for (int c = 0; c < 8; ++c) RefPass(&blk[0][c], 8);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      // In the default rounding mode this rounds half to even, and then the integer division
      // truncates toward zero.
      const int value = static_cast<int>(std::nearbyint(blk[r][c]));
      coef[kZigzag[r * 8 + c]] = value / q[kZigzag[r * 8 + c]];
    }
}

}  // namespace

// The same two passes in the same order on a flat row-major block, without quantising.
void ReferenceDct(float block[64]) {
  for (int r = 0; r < 8; ++r) RefPass(block + 8 * r, 1);
  for (int c = 0; c < 8; ++c) RefPass(block + c, 8);
}

// Low byte of flags is quality, clamped to 100. 0x100 halves chroma horizontally and 0x200
// vertically, and 0x400 writes grey only, which clears both.
QByteArray ReferenceJpeg(const QByteArray& packedDib, int32_t flags) {
  // Tables straight from T.81 annex K.
  static const int k1[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                             14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                             18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                             49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
  static const int k2[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                             24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                             99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                             99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
  static const uint8_t bitsDcL[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
  static const uint8_t bitsDcC[16] = {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
  static const uint8_t bitsAcL[16] = {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
  static const uint8_t bitsAcC[16] = {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};
  static const QByteArray valsAcL = QByteArray::fromHex(
      "01020300041105122131410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a25"
      "262728292a3435363738393a434445464748494a535455565758595a636465666768696a737475767778797a83"
      "8485868788898a92939495969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3"
      "d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2f3f4f5f6f7f8f9fa");
  static const QByteArray valsAcC = QByteArray::fromHex(
      "000102031104052131061241510761711322328108144291a1b1c109233352f0156272d10a162434e125f11718"
      "191a262728292a35363738393a434445464748494a535455565758595a636465666768696a737475767778797a"
      "82838485868788898a92939495969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9ca"
      "d2d3d4d5d6d7d8d9dae2e3e4e5e6e7e8e9eaf2f3f4f5f6f7f8f9fa");
  Ref e;
  QByteArray dht;
  // Appends one DHT table (class/id byte, 16 counts, symbols) and fills code and length per
  // symbol, with the same canonical build as BuildHuffmanCodes.
  auto table = [&](int classId, const uint8_t* bits, const QByteArray& vals, int* code, int* size) {
    dht.append(static_cast<char>(classId));
    dht.append(reinterpret_cast<const char*>(bits), 16);
    dht.append(vals);
    int c = 0, k = 0;
    for (int l = 1; l <= 16; ++l) {
      for (int i = 0; i < bits[l - 1]; ++i, ++k) {
        code[static_cast<uint8_t>(vals[k])] = c++;
        size[static_cast<uint8_t>(vals[k])] = l;
      }
      c *= 2;
    }
  };
  QByteArray dc = QByteArray::fromHex("000102030405060708090a0b");
  // AC symbols a table does not list keep code 0 and length 0.
  std::memset(e.acCode, 0, sizeof e.acCode);
  std::memset(e.acSize, 0, sizeof e.acSize);
  table(0x00, bitsDcL, dc, e.dcCode[0], e.dcSize[0]);
  table(0x10, bitsAcL, valsAcL, e.acCode[0], e.acSize[0]);
  table(0x01, bitsDcC, dc, e.dcCode[1], e.dcSize[1]);
  table(0x11, bitsAcC, valsAcC, e.acCode[1], e.acSize[1]);

  QByteArray dib = packedDib;  // chroma is averaged in place in this copy
  auto* base = reinterpret_cast<uchar*>(dib.data());
  // Little-endian header fields at offsets 4, 8 and 14. Pixels start right after 40 bytes, with no
  // palette.
  const int width = qFromLittleEndian<int32_t>(base + 4),
            height = qFromLittleEndian<int32_t>(base + 8);
  const int bpp = qFromLittleEndian<uint16_t>(base + 14) / 8;
  // Rows are padded to 4 bytes: width 17 at 24 bits gives 51 bytes, stored as 52.
  const int stride = (width * bpp * 8 + 31) / 32 * 4;
  uchar* bits = base + 40;
  // Rows are stored bottom-up, so picture row y sits at buffer row height - 1 - y. Bytes run blue,
  // green, red.
  auto px = [&](int x, int y) { return bits + (height - 1 - y) * stride + x * bpp; };

  if (flags & 0x400) flags &= ~0x300;
  int quality = flags & 0xFF;
  if (quality > 100) quality = 100;
  const bool grey = flags & 0x400;
  const int nf = grey ? 1 : 3, nt = grey ? 1 : 2;
  const int H = !grey && (flags & 0x100) ? 2 : 1, V = !grey && (flags & 0x200) ? 2 : 1;
  for (int t = 0; t < 2; ++t)
    for (int i = 0; i < 64; ++i) {
      // Base values round down. Worked example at quality 50 with luma base 10: (9 * 50 + 50) /
      // 100 + 1 = 6. Quality 0 keeps the base and quality 100 gives 1.
      const int base8 = t == 0 ? k1[i] * 5 / 8 : k2[i] * 15 / 16;
      e.q[t][kZigzag[i]] = ((base8 - 1) * (100 - quality) + 50) / 100 + 1;
    }

  e.out.append(QByteArray::fromHex("FFD8FFE000104A46494600010100000100010000"));
  // SOF0: luma is component 1 with table 0 and, in colour, sampling H * 16 + V. Chroma is always
  // 0x11 with table 1.
  e.Byte(0xFF), e.Byte(0xC0), e.Word(8 + 3 * nf), e.Byte(8), e.Word(height), e.Word(width),
      e.Byte(nf);
  for (int c = 1; c <= nf; ++c)
    e.Byte(c), e.Byte(c == 1 && nf == 3 ? H * 16 + V : 0x11), e.Byte(c == 1 ? 0 : 1);
  e.Byte(0xFF), e.Byte(0xDB), e.Word(2 + 65 * nt);
  for (int t = 0; t < nt; ++t) {
    e.Byte(t);
    for (int z = 0; z < 64; ++z) e.Byte(e.q[t][z]);
  }
  // Length 2 + 416: four 17-byte headers plus 12 + 162 + 12 + 162 symbols.
  e.Byte(0xFF), e.Byte(0xC4), e.Word(418), e.out.append(dht);
  e.Byte(0xFF), e.Byte(0xDA), e.Word(6 + 2 * nf), e.Byte(nf);
  for (int c = 1; c <= nf; ++c) e.Byte(c), e.Byte(c == 1 ? 0x00 : 0x11);
  // A sequential scan: spectral range 0 to 63, no approximation bits.
  e.Byte(0), e.Byte(63), e.Byte(0);

  // Widened float weights; each sum is taken in double and rounded to float once, as
  // ColourConversionOfEveryColour expects.
  const double wYr = 0.299f, wYg = 0.587f, wYb = 0.114f;
  const double wBr = static_cast<float>(-0.299 / 1.772), wBg = static_cast<float>(-0.587 / 1.772),
               wBb = 0.5f;
  const double wRr = 0.5f, wRg = static_cast<float>(-0.587 / 1.402),
               wRb = static_cast<float>(-0.114 / 1.402);

  // With 2x sampling, block counts round up to even so every MCU has slots for all its luma
  // blocks. Width 17 gives 3 blocks, padded to 4, and the fourth stays all zero.
  int bpr = (width + 7) / 8, brows = (height + 7) / 8;
  if (H == 2 && bpr % 2) ++bpr;
  if (V == 2 && brows % 2) ++brows;
  std::vector<int> store(grey ? 0 : static_cast<size_t>(bpr) * brows * 64, 0);
  float blk[8][8];
  for (int r = 0; 8 * r <= height - 1; ++r)
    for (int c = 0; 8 * c <= width - 1; ++c) {
      const int k = std::min(height - 1 - 8 * r, 7);
      for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) {
          // Samples outside the picture are 0 after the level shift, not copies of the edge.
          if (i > k || 8 * c + j > width - 1) {
            blk[i][j] = 0;
            continue;
          }
          const uchar* p = px(8 * c + j, 8 * r + i);
          blk[i][j] = static_cast<float>(wYg * p[1] + wYr * p[2] + wYb * p[0] - 128);
        }
      RefDctQuantise(blk, e.q[0], e.coef);
      // Grey blocks are coded at once; colour ones wait in store so that they can be interleaved
      // with chroma.
      if (grey)
        e.Block(1);
      else
        std::copy(e.coef, e.coef + 64, store.begin() + (static_cast<size_t>(r) * bpr + c) * 64);
    }
  if (!grey) {
    int ww = width, wh = height;
    if (H == 2) {
      for (int y = 0; y < height; ++y) {
        int x = 0;
        // Pixel x/2 is written only after pixels x and x + 1 are read, so working left to right
        // never overwrites an unread pixel. Averages truncate.
        for (; x <= width - 2; x += 2)
          for (int ch = 0; ch < 3; ++ch)
            px(x / 2, y)[ch] = static_cast<uchar>((px(x, y)[ch] + px(x + 1, y)[ch]) / 2);
        if (width % 2)
          for (int ch = 0; ch < 3; ++ch) px((width - 1) / 2, y)[ch] = px(width - 1, y)[ch];
      }
      ww = (width + 1) / 2;
    }
    if (V == 2) {
      // Rows y and y + 1 go into row y/2, so each row is read before it is written. An odd last
      // row is moved down unaveraged.
      for (int y = 0; y <= height - 2; y += 2)
        for (int x = 0; x < ww; ++x)
          for (int ch = 0; ch < 3; ++ch)
            px(x, y / 2)[ch] = static_cast<uchar>((px(x, y)[ch] + px(x, y + 1)[ch]) / 2);
      if (height % 2)
        std::memmove(px(0, (height - 1) / 2), px(0, height - 1), static_cast<size_t>(ww) * bpp);
      wh = (height + 1) / 2;
    }
    float cr[8][8];
    // One MCU per chroma block: H * V stored luma blocks, then Cb (component 2) and Cr (component
    // 3).
    for (int l = 0; 8 * l <= wh - 1; ++l)
      for (int m = 0; 8 * m <= ww - 1; ++m) {
        for (int i = 0; i < 8; ++i)
          for (int j = 0; j < 8; ++j) {
            if (8 * l + i > wh - 1 || 8 * m + j > ww - 1) {
              blk[i][j] = cr[i][j] = 0;
              continue;
            }
            const uchar* p = px(8 * m + j, 8 * l + i);
            blk[i][j] = static_cast<float>(wBg * p[1] + wBr * p[2] + wBb * p[0]);
            cr[i][j] = static_cast<float>(wRg * p[1] + wRr * p[2] + wRb * p[0]);
          }
        for (int a = 0; a < H * V; ++a) {
          // Worked example with H = V = 2 at l = 0, m = 1: a = 0 to 3 picks luma blocks (0,2),
          // (0,3), (1,2) and (1,3).
          const size_t at = (static_cast<size_t>(l * V + a / H) * bpr + m * H + a % H) * 64;
          std::copy(store.begin() + at, store.begin() + at + 64, e.coef);
          e.Block(1);
        }
        RefDctQuantise(blk, e.q[1], e.coef);
        e.Block(2);
        RefDctQuantise(cr, e.q[1], e.coef);
        e.Block(3);
      }
  }
  // Fills the last byte with 1-bits through PutBits, so a byte of all ones is stuffed too: 3 bits
  // held become PutBits(31, 5).
  if (e.held > 0) e.PutBits((1 << (8 - e.held)) - 1, 8 - e.held);
  e.Byte(0xFF), e.Byte(0xD9);
  return e.out;
}

}  // namespace ostrelay::test
