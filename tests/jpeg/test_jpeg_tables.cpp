// The reference tables against the published ones, and the encoder's bit writer.

#include <gtest/gtest.h>

#include <QBuffer>
#include <set>

#include "JpegReference.h"
#include "jpeg/JpegWriter.h"

namespace ostrelay {
namespace {

using test::Bits;
using test::BitTables;
using test::HexToBytes;
using test::HighNibble;
using test::kQuantisationText;
using test::LowNibble;
using test::SetHigh16;
using test::SetLow16;
using test::Tables;

// T.81 annex K tables K.1 and K.2, natural order.
const int kK1[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                     14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                     18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                     49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
// Table K.2, the chrominance one. Each 99 here becomes 92 once scaled by 15/16 (1485 / 16 = 92 in
// integer division), and no other entry does (98 gives 91). That is why exactly 51 quotients of 92
// are expected below.
const int kK2[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                     24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                     99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                     99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// Every test reaches the reference tables through this accessor, so the repeated-call test
// compares two results of Tables() by content.
const test::ReferenceTables& Built() {
  return Tables();
}

// The code of a symbol as text of 0s and 1s.
std::string CodeText(int32_t code, int32_t size) {
  std::string s;
  // Emits bits from size - 1 down to 0, most significant first, so leading zeros are kept: code 2
  // with size 4 gives "0010", and size 0 gives an empty string.
  for (int i = size - 1; i >= 0; --i) s += (code >> i) & 1 ? '1' : '0';
  return s;
}

// powers[n] is 2 to the n and masks[n] has the low n bits set. powers[31] is compared as unsigned
// because as a signed 32-bit value it would be negative, and masks[32], with all 32 bits set,
// reads as -1.
TEST(JpegTables, BitTablesHoldPowersAndMasks) {
  const BitTables& b = Bits();
  EXPECT_EQ(b.powers[0], 1);
  EXPECT_EQ(b.powers[30], 1 << 30);
  EXPECT_EQ(static_cast<uint32_t>(b.powers[31]), 0x80000000u);
  EXPECT_EQ(b.masks[0], 0);
  EXPECT_EQ(b.masks[8], 0xFF);
  EXPECT_EQ(b.masks[31], 0x7FFFFFFF);
  EXPECT_EQ(b.masks[32], -1);
}

// Copies the AC codes and the Huffman text from one call, then compares them with a second call's
// results, so a repeated set-up must leave the content unchanged.
TEST(JpegTables, SecondInitialisationChangesNothing) {
  const test::ReferenceTables& t = Built();
  const auto copy = t.acCode;
  const QByteArray spec = t.huffmanSpec;
  EXPECT_EQ(copy, Tables().acCode);
  EXPECT_EQ(spec, Tables().huffmanSpec);
}

TEST(JpegTables, ZigzagMapsFollowFigureA6) {
  const test::ReferenceTables& t = Built();
  // zigzagPosition packs row * 65536 + column: zigzag entry 2 lies at row 1, column 0.
  EXPECT_EQ(t.zigzagPosition[1], 0 * 65536 + 1);
  EXPECT_EQ(t.zigzagPosition[2], 1 * 65536 + 0);
  EXPECT_EQ(t.zigzagPosition[63], 7 * 65536 + 7);
  const std::array<uint8_t, 8> second = {2, 4, 7, 13, 16, 26, 29, 42};
  const std::array<uint8_t, 8> last = {35, 36, 48, 49, 57, 58, 62, 63};
  EXPECT_EQ(t.zigzagIndex[1], second);
  EXPECT_EQ(t.zigzagIndex[7], last);
  // Checks that the three maps agree for all 64 entries: unpacking entry z by shift and mask gives
  // the cell whose zigzagIndex is z again and whose natural index is row * 8 + column.
  for (int z = 0; z < 64; ++z) {
    const int row = t.zigzagPosition[z] >> 16, column = t.zigzagPosition[z] & 0xFFFF;
    EXPECT_EQ(t.zigzagIndex[row][column], z);
    EXPECT_EQ(t.zigzagNatural[z], row * 8 + column);
  }
}

TEST(JpegTables, BaseQuantisersAreAnnexKScaled) {
  const test::ReferenceTables& t = Built();
  EXPECT_EQ(QByteArray(kQuantisationText).left(8), "000A0607");
  EXPECT_EQ(QByteArray(kQuantisationText).size(), 260);
  int ninetyTwos = 0;
  for (int n = 0; n < 64; ++n) {
    // K.1 and K.2 are in natural order while baseQuantisers is in zigzag order, so natural index n
    // is first mapped to its zigzag slot. For n = 8 (row 1, column 0) the slot is 2, and the
    // luminance quantiser there is 12 * 5 / 8 = 7.
    const int z = t.zigzagIndex[n / 8][n % 8];
    EXPECT_EQ(t.baseQuantisers[0][z], kK1[n] * 5 / 8) << n;
    EXPECT_EQ(t.baseQuantisers[1][z], kK2[n] * 15 / 16) << n;
    ninetyTwos += t.baseQuantisers[1][z] == 92;
  }
  EXPECT_EQ(ninetyTwos, 51);
  // The first eight quantisers in zigzag order: 16 * 5 / 8 = 10, 11 * 5 / 8 = 6, 12 * 5 / 8 = 7,
  // and so on; for chroma, 17 * 15 / 16 = 15.
  const std::array<uint8_t, 8> lumaStart = {10, 6, 7, 8, 7, 6, 10, 8};
  const std::array<uint8_t, 8> chromaStart = {15, 16, 16, 22, 19, 22, 44, 24};
  EXPECT_TRUE(std::equal(lumaStart.begin(), lumaStart.end(), t.baseQuantisers[0].begin()));
  EXPECT_TRUE(std::equal(chromaStart.begin(), chromaStart.end(), t.baseQuantisers[1].begin()));
}

TEST(JpegTables, HuffmanTextHoldsFourTablesInOrder) {
  const test::ReferenceTables& t = Built();
  // Four records, each a class/id byte (high nibble 0 for DC or 1 for AC, low nibble the table),
  // 16 counts and the symbols. A DC record is 1 + 16 + 12 = 29 bytes and an AC one 1 + 16 + 162 =
  // 179, so 29 + 179 + 29 + 179 = 416.
  ASSERT_EQ(t.huffmanSpec.size(), 416);
  const auto* s = reinterpret_cast<const uint8_t*>(t.huffmanSpec.constData());
  // Class/id bytes at the record starts: 0, 29, 208, 237.
  EXPECT_EQ(s[0], 0x00);
  EXPECT_EQ(s[29], 0x10);
  EXPECT_EQ(s[208], 0x01);
  EXPECT_EQ(s[237], 0x11);
}

// One expected code: ac picks the AC or DC arrays, and table is 0 for the luminance cases and 1
// for the chrominance ones below. symbol is run * 16 + size for AC and the category for DC, and
// code is the expected bits as text.
struct CodeCase {
  const char* name;
  bool ac;
  int table;
  int symbol;
  const char* code;
};

class JpegCodeTable : public testing::TestWithParam<CodeCase> {};

TEST_P(JpegCodeTable, CodeIsTheStandardOne) {
  const test::ReferenceTables& t = Built();
  const CodeCase& c = GetParam();
  const int32_t code = c.ac ? t.acCode[c.table][c.symbol] : t.dcCode[c.table][c.symbol];
  const int32_t size = c.ac ? t.acSize[c.table][c.symbol] : t.dcSize[c.table][c.symbol];
  // Comparing as text checks the size as well as the value: DC category 0 must give "00", not "0".
  EXPECT_EQ(CodeText(code, size), c.code);
}

// Each case's name field becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Codes, JpegCodeTable,
    testing::Values(CodeCase{"AcLumaEndOfBlock", true, 0, 0x00, "1010"},
                    CodeCase{"AcLumaSixteenZeros", true, 0, 0xF0, "11111111001"},
                    CodeCase{"AcLumaRun0Size1", true, 0, 0x01, "00"},
                    CodeCase{"AcLumaRun0Size2", true, 0, 0x02, "01"},
                    CodeCase{"AcLumaLongest", true, 0, 0xFA, "1111111111111110"},
                    CodeCase{"DcLumaCategory0", false, 0, 0, "00"},
                    CodeCase{"DcLumaCategory11", false, 0, 11, "111111110"},
                    CodeCase{"DcChromaCategory0", false, 1, 0, "00"},
                    CodeCase{"DcChromaCategory11", false, 1, 11, "11111111110"},
                    CodeCase{"AcChromaEndOfBlock", true, 1, 0x00, "00"},
                    CodeCase{"AcChromaSixteenZeros", true, 1, 0xF0, "1111111010"}),
    [](const testing::TestParamInfo<CodeCase>& info) { return info.param.name; });

// Every symbol a baseline encoder can need (end of block, sixteen zeros, run 0..15 with size
// 1..10) has a code, no two codes of a table collide as prefixes, and nothing else is coded.
TEST(JpegTables, AcTablesCoverEverySymbolWithPrefixFreeCodes) {
  const test::ReferenceTables& t = Built();
  for (int table = 0; table < 2; ++table) {
    std::set<std::string> codes;
    for (int symbol = 0; symbol < 256; ++symbol) {
      const int run = symbol >> 4, size = symbol & 15;
      // A size nibble of 1 to 10 gives 16 runs times 10 sizes = 160 symbols; adding 0x00 and 0xF0
      // makes the 162 distinct codes counted below.
      const bool needed = symbol == 0 || symbol == 0xF0 || (size >= 1 && size <= 10);
      // A size above zero counts as having a code. Symbols of size 0, apart from 0x00 and 0xF0,
      // and symbols of sizes 11 to 15 must have none.
      EXPECT_EQ(t.acSize[table][symbol] > 0, needed) << table << " " << symbol << " " << run;
      if (needed) codes.insert(CodeText(t.acCode[table][symbol], t.acSize[table][symbol]));
    }
    EXPECT_EQ(codes.size(), 162u);
    for (const std::string& a : codes)
      for (const std::string& b : codes)
        if (a != b) {
          // rfind(a, 0) only looks for a at position 0, so it returns 0 exactly when b starts with
          // a.
          EXPECT_NE(b.rfind(a, 0), 0u) << a << " is a prefix of " << b;
        }
  }
}

// Exact equality holds because the expected values are built the same way as the weights, a double
// quotient cast to float; the two checks with a tolerance compare against rounded decimals.
TEST(JpegTables, ColourWeightsAreTheFloatQuotients) {
  const test::ReferenceTables& t = Built();
  EXPECT_EQ(t.colourWeights[0][0], 0.299f);
  EXPECT_EQ(t.colourWeights[1][0], static_cast<float>(-0.299 / 1.772));
  EXPECT_EQ(t.colourWeights[2][2], static_cast<float>(-0.114 / 1.402));
  EXPECT_FLOAT_EQ(t.colourWeights[1][1], -0.3312641f);
  EXPECT_FLOAT_EQ(t.colourWeights[2][1], -0.4186876f);
  // Only the first component is shifted, by -128.
  EXPECT_EQ(t.levelOffsets, (std::array<int32_t, 3>{-128, 0, 0}));
}

TEST(JpegTables, ByteHelpers) {
  // LowNibble and HighNibble split 0xA7 into 7 and 10. SetLow16 and SetHigh16 replace one 16-bit
  // half of a 32-bit value and keep the other, and HexToBytes accepts hex digits in either case.
  EXPECT_EQ(LowNibble(0xA7), 7);
  EXPECT_EQ(HighNibble(0xA7), 10);
  EXPECT_EQ(SetLow16(0x12345678, 0xABCD), 0x1234ABCD);
  EXPECT_EQ(static_cast<uint32_t>(SetHigh16(0x12345678, 0xABCD)), 0xABCD5678u);
  EXPECT_EQ(HexToBytes("00ff7A"), QByteArray::fromHex("00ff7a"));
}

// ---- Bit writer -----------------------------------------------------------------------------

struct WriterOutput {
  QByteArray bytes;
  // bytes is declared before device, so it already exists when the buffer is given its address.
  QBuffer device{&bytes};
  // Opened at construction so the writer can write to the buffer straight away.
  WriterOutput() { device.open(QIODevice::WriteOnly); }
};

// calls are the (value, count) pairs passed to PutBits in order, wholeBytes is the output expected
// once the whole bytes are flushed, and held is the number of bits still kept back.
struct BitsCase {
  const char* name;
  std::vector<std::pair<uint32_t, int>> calls;
  QByteArray wholeBytes;  // after FlushWholeBytes
  int held;
};

class JpegBitWriter : public testing::TestWithParam<BitsCase> {};

TEST_P(JpegBitWriter, PacksMostSignificantFirstWithStuffing) {
  WriterOutput out;
  JpegWriter w(out.device);
  for (const auto& [value, count] : GetParam().calls) w.PutBits(value, count);
  // After FlushWholeBytes and Flush the device holds only complete bytes; a partial byte stays in
  // the writer and is counted by BitsHeld.
  w.FlushWholeBytes();
  ASSERT_TRUE(w.Flush());
  EXPECT_EQ(out.bytes.toHex(), GetParam().wholeBytes.toHex());
  EXPECT_EQ(w.BitsHeld(), GetParam().held);
}

// Worked cases: 101 then 1100110 make 1011100110, whose first eight bits are 0xB9 with two bits
// left over. A byte of eight ones is followed by a stuffed 0x00, also when it is built from two
// calls of four bits each.
INSTANTIATE_TEST_SUITE_P(
    Cases, JpegBitWriter,
    testing::Values(
        BitsCase{"EightOnesAreStuffed", {{0xFF, 8}}, QByteArray::fromHex("ff00"), 0},
        BitsCase{
            "ThreeThenSevenKeepTwo", {{0b101, 3}, {0b1100110, 7}}, QByteArray::fromHex("b9"), 2},
        BitsCase{"ZeroCountWritesNothing", {{0, 0}, {0, 0}}, {}, 0},
        BitsCase{"FFAcrossCalls", {{0xF, 4}, {0xF, 4}, {0x1, 8}}, QByteArray::fromHex("ff0001"), 0},
        BitsCase{"SixteenBitsAtOnce", {{0xABCD, 16}}, QByteArray::fromHex("abcd"), 0},
        // More than a 64-bit word in one go, with 0xFF bytes inside it.
        BitsCase{"LongRunOverAWord",
                 {{0xFFFF, 16}, {0x1234, 16}, {0xFF00, 16}, {0x7, 3}, {0xFFFF, 16}, {0x5, 5}},
                 QByteArray::fromHex("ff00ff001234ff0000ff00ff00e5"),
                 0}),
    [](const testing::TestParamInfo<BitsCase>& info) { return info.param.name; });

// Many codes of every length, each word checked against a plain bit-by-bit packing.
TEST(JpegBitWriter, MatchesBitByBitPackingOverManyCalls) {
  WriterOutput out;
  JpegWriter w(out.device);
  QByteArray expected;
  int acc = 0, held = 0;
  uint32_t seed = 7;
  for (int i = 0; i < 20000; ++i) {
    // A fixed linear congruential sequence, so every run makes the same calls.
    seed = seed * 1103515245u + 12345u;
    // count runs from 0 to 27.
    const int count = static_cast<int>((seed >> 16) % 28);
    // A count of 0 is handled on its own, because shifting a 32-bit value right by 32 is
    // undefined; otherwise the top count bits of the product are used.
    const uint32_t value = count == 0 ? 0 : (seed * 2654435761u) >> (32 - count);
    // A run of ones now and then, to make 0xFF bytes.
    const uint32_t v = i % 7 == 0 && count > 0 ? (1u << count) - 1 : value;
    w.PutBits(v, count);
    // The reference packer takes bits most significant first, appends each full byte, and follows
    // every 0xFF with a 0x00.
    for (int b = count - 1; b >= 0; --b) {
      acc = acc * 2 + ((v >> b) & 1);
      if (++held == 8) {
        expected.append(static_cast<char>(acc));
        if (acc == 0xFF) expected.append('\0');
        acc = held = 0;
      }
    }
  }
  w.FlushWholeBytes();
  ASSERT_TRUE(w.Flush());
  EXPECT_EQ(out.bytes, expected);
  // The bits left in the reference packer must match what the writer still holds.
  EXPECT_EQ(w.BitsHeld(), held);
}

}  // namespace
}  // namespace ostrelay
