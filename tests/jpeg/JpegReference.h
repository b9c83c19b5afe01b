#pragma once

// The encoder's tests' own reference: the fixed tables as the published tables give them, a
// literal forward DCT and a plain encoder of the same algorithm. The tests compare what the
// encoder writes against these.

#include <QByteArray>
#include <array>
#include <cstdint>

namespace ostrelay::test {

// Powers of two and low-bit masks of a 32-bit bit writer. Entry 31 of the powers is the sign bit
// (0x80000000); entry 32 of the masks has all 32 bits set.
struct BitTables {
  std::array<int32_t, 32> powers{};
  std::array<int32_t, 33> masks{};
};

// Table id 0 serves luminance, id 1 both chrominance components.
struct ReferenceTables {
  // Zig-zag number (0..63) of each natural position [row][column] (T.81 figure A.6).
  std::array<std::array<uint8_t, 8>, 8> zigzagIndex{};
  // Natural position of each zig-zag number, packed as row * 65536 + column.
  std::array<int32_t, 64> zigzagPosition{};
  // The same position as an index row * 8 + column into an 8 x 8 block.
  std::array<uint8_t, 64> zigzagNatural{};
  // Base quantisation tables [table][zig-zag number] before quality scaling.
  std::array<std::array<uint8_t, 64>, 2> baseQuantisers{};
  // The 416-byte body of the DHT segment: DC 0, AC 0, DC 1, AC 1 (T.81 tables K.3, K.5, K.4, K.6).
  QByteArray huffmanSpec;
  // Code bits and code lengths [table id][magnitude category] and [table id][run * 16 + size].
  // Symbols a table does not define keep code 0 and length 0.
  std::array<std::array<int32_t, 12>, 2> dcCode{}, dcSize{};
  std::array<std::array<int32_t, 256>, 2> acCode{}, acSize{};
  // Colour weights of R, G and B per row Y, Cb, Cr, and the level offsets of the three.
  std::array<std::array<float, 3>, 3> colourWeights{};
  std::array<int32_t, 3> levelOffsets{};
};

// Two DQT records of 65 bytes (id byte, then 64 quantisers in zig-zag order): T.81 table K.1
// times 5/8 and table K.2 times 15/16, each rounded down.
extern const char kQuantisationText[];
// The four Huffman tables of the DHT segment, as hexadecimal digits.
extern const char kHuffmanText[];

// Built on first use.
const BitTables& Bits();
const ReferenceTables& Tables();

// Hexadecimal digit pairs into bytes ("0A10" -> 0x0A 0x10).
QByteArray HexToBytes(const char* text);

// Byte helpers.
constexpr int LowNibble(uint8_t b) {
  return b & 0x0F;
}
constexpr int HighNibble(uint8_t b) {
  return b >> 4;
}
constexpr int32_t SetLow16(int32_t value, int32_t low) {
  return static_cast<int32_t>((static_cast<uint32_t>(value) & 0xFFFF0000u) |
                              (static_cast<uint32_t>(low) & 0xFFFFu));
}
constexpr int32_t SetHigh16(int32_t value, int32_t high) {
  return static_cast<int32_t>((static_cast<uint32_t>(value) & 0xFFFFu) |
                              (static_cast<uint32_t>(high) << 16));
}

// The forward DCT of the reference encoder, in place on an 8 x 8 block [row][column].
void ReferenceDct(float block[64]);

// A plain, literal encoder of the same algorithm (luminance pass over the whole picture, chroma
// averaged in place in a copy of the bitmap, double arithmetic spelt out, 32-bit bit writer),
// against which the program's encoder is compared byte for byte. Bottom-up 24/32-bit bitmap.
QByteArray ReferenceJpeg(const QByteArray& packedDib, int32_t flags);

}  // namespace ostrelay::test
