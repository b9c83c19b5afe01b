#include "jpeg/JpegTables.h"

#include <cstdlib>
#include <cstring>

namespace ostrelay {
namespace {

// Two DQT records of 65 bytes (id byte, then 64 quantisers in zig-zag order): T.81 table K.1
// times 5/8 and table K.2 times 15/16, each rounded down.
constexpr char kQuantisationText[] =
    "000A06070807060A0808080B0A0A0B0F19100F0D0D0F1E15171219241F2625231F2322282D3930282A362B2223"
    "324432363B3D4041402630464B463E4B393F403D010F10101613162C18182C5C3D343D5C5C5C5C5C5C5C5C5C5C"
    "5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C";

// The four Huffman tables of the DHT segment, as hexadecimal digits.
constexpr char kHuffmanText[] =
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

// T.81 figure A.6: the zig-zag number of each natural position, row by row.
constexpr uint8_t kZigzag[64] = {0,  1,  5,  6,  14, 15, 27, 28,  //
                                 2,  4,  7,  13, 16, 26, 29, 42,  //
                                 3,  8,  12, 17, 25, 30, 41, 43,  //
                                 9,  11, 18, 24, 31, 40, 44, 53,  //
                                 10, 19, 23, 32, 39, 45, 52, 54,  //
                                 20, 22, 33, 38, 46, 51, 55, 60,  //
                                 21, 34, 37, 47, 50, 56, 59, 61,  //
                                 35, 36, 48, 49, 57, 58, 62, 63};

// The tables are constants of the program: a malformed one is a programming error.
[[noreturn]] void BadTable() {
  std::abort();
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  BadTable();
}

// Hexadecimal digit pairs into bytes ("0A10" -> 0x0A 0x10).
QByteArray HexToBytes(const char* text) {
  const size_t digits = std::strlen(text);
  QByteArray bytes(static_cast<qsizetype>(digits / 2), '\0');
  for (size_t i = 0; i + 1 < digits; i += 2)
    bytes[static_cast<qsizetype>(i / 2)] =
        static_cast<char>(HexDigit(text[i]) * 16 + HexDigit(text[i + 1]));
  return bytes;
}

void BuildZigzag(JpegTables& t) {
  for (int i = 0; i < 64; ++i) t.zigzagNatural[kZigzag[i]] = static_cast<uint8_t>(i);
}

void LoadQuantisers(JpegTables& t) {
  const QByteArray q = HexToBytes(kQuantisationText);
  for (qsizetype at = 0; at < q.size(); at += 65) {
    if (at + 65 > q.size()) BadTable();
    const int id = q[at] & 0x0F;
    if (id > 1) BadTable();
    std::memcpy(t.baseQuantisers[id].data(), q.constData() + at + 1, 64);
  }
}

// T.81 annex C: codes of each length follow in symbol order, one more than the last, and the
// code doubles when the length grows.
void BuildHuffmanCodes(JpegTables& t) {
  t.huffmanSpec = HexToBytes(kHuffmanText);
  const auto* s = reinterpret_cast<const uint8_t*>(t.huffmanSpec.constData());
  const qsizetype size = t.huffmanSpec.size();
  qsizetype at = 0;
  while (at < size) {
    if (at + 17 > size) BadTable();
    const bool ac = (s[at] >> 4) != 0;
    const int id = s[at] & 0x0F;
    if (id > 1) BadTable();
    const uint8_t* counts = s + at + 1;
    int n = 0;
    for (int l = 0; l < 16; ++l) n += counts[l];
    const uint8_t* symbols = s + at + 17;
    if (at + 17 + n > size) BadTable();
    uint32_t code = 0;
    int k = 0;
    for (int length = 1; length <= 16; ++length) {
      for (int i = 0; i < counts[length - 1]; ++i, ++k) {
        const int symbol = symbols[k];
        const uint32_t packed = code << 8 | static_cast<uint32_t>(length);
        if (ac) {
          t.acPacked[id][symbol] = packed;
        } else {
          if (symbol > 11) BadTable();
          t.dcPacked[id][symbol] = packed;
        }
        ++code;
      }
      code *= 2;
    }
    at += 17 + n;
  }
}

JpegTables BuildJpegTables() {
  JpegTables t;
  BuildZigzag(t);
  LoadQuantisers(t);
  BuildHuffmanCodes(t);
  // The chroma quotients are worked out in double and stored as float.
  t.colourWeights = {
      {{0.299f, 0.587f, 0.114f},
       {static_cast<float>(-0.299 / 1.772), static_cast<float>(-0.587 / 1.772), 0.5f},
       {0.5f, static_cast<float>(-0.587 / 1.402), static_cast<float>(-0.114 / 1.402)}}};
  return t;
}

}  // namespace

const JpegTables& Tables() {
  static const JpegTables tables = BuildJpegTables();
  return tables;
}

}  // namespace ostrelay
