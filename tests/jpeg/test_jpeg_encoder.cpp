// What the encoder writes: the segments, the coded blocks, the bytes against a literal reference
// encoder, decoding by libjpeg-turbo, quality against PSNR, and pinned digests.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>

#include "JpegReference.h"
#include "jpeg/JpegEncoder.h"
#include "jpeg/JpegKernels.h"
#include "jpeg/JpegWriter.h"
#include "support/JpegTestSupport.h"
#include "support/TestFiles.h"

namespace ostrelay {
namespace {

using test::kQuantisationText;
using test::Segment;
using test::Tables;

QByteArray Encode(const QImage& picture, int32_t flags) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(EncodeJpeg(picture, flags, buffer));
  return bytes;
}

const Segment* Find(const std::vector<Segment>& segments, uint8_t marker) {
  for (const Segment& s : segments)
    if (s.marker == marker) return &s;
  return nullptr;
}

// The kernel sets this processor can run: baseline always, AVX2 where present.
std::vector<bool> KernelSets() {
  std::vector<bool> sets = {false};
  if (Avx2JpegKernelsAvailable()) sets.push_back(true);
  return sets;
}

class KernelSetScope {
 public:
  explicit KernelSetScope(bool avx2) { UseAvx2JpegKernels(avx2); }
  ~KernelSetScope() { UseAvx2JpegKernels(true); }
};

// The quantisers of two tables and the coefficients of one block, as the scan keeps them.
struct QuantiseState {
  alignas(16) std::array<std::array<float, 64>, 2> reciprocals{};
  alignas(16) std::array<int16_t, 64> coefficients{};
};

// Quantises `block` with the reciprocals of `table` into w.coefficients, in zig-zag order.
void Quantise(QuantiseState& w, const float block[64], int table) {
  ActiveJpegKernels().quantise(block, w.reciprocals[table].data(), w.coefficients.data());
}

// ---- Segments -------------------------------------------------------------------------------

struct LayoutCase {
  const char* name;
  int32_t flags;
  int components;
  uint8_t lumaSampling;
};

class JpegLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(JpegLayout, SegmentsInOrderWithTheirLengths) {
  const LayoutCase& c = GetParam();
  const QByteArray file = Encode(test::PhotoLikePicture(37, 21), c.flags);
  std::vector<Segment> segments;
  QByteArray scan;
  ASSERT_TRUE(test::SplitJpeg(file, segments, scan));
  std::vector<uint8_t> order;
  for (const Segment& s : segments) order.push_back(s.marker);
  EXPECT_EQ(order, (std::vector<uint8_t>{0xD8, 0xE0, 0xC0, 0xDB, 0xC4, 0xDA}));

  EXPECT_EQ(segments[1].body.toHex(),
            "4a4649460001010000010001"
            "0000");
  const QByteArray& sof = segments[2].body;
  ASSERT_EQ(sof.size(), 6 + 3 * c.components);   // segment length 8 + 3 * Nf
  EXPECT_EQ(sof.left(5).toHex(), "0800150025");  // precision, height 21, width 37
  EXPECT_EQ(static_cast<uint8_t>(sof[5]), c.components);
  EXPECT_EQ(static_cast<uint8_t>(sof[6]), 1);
  EXPECT_EQ(static_cast<uint8_t>(sof[7]), c.lumaSampling);
  EXPECT_EQ(static_cast<uint8_t>(sof[8]), 0);
  if (c.components == 3) {
    EXPECT_EQ(sof.mid(9).toHex(), "021101031101");
  }
  EXPECT_EQ(segments[3].body.size(), 65 * (c.components == 1 ? 1 : 2));  // length 2 + 65n
  EXPECT_EQ(segments[4].body.size(), 416);                               // length 418
  EXPECT_EQ(segments[4].body, Tables().huffmanSpec);
  const QByteArray expectedSos = c.components == 1 ? QByteArray::fromHex("010100003f00")
                                                   : QByteArray::fromHex(
                                                         "0301000211031100"
                                                         "3f00");
  EXPECT_EQ(segments[5].body.toHex(), expectedSos.toHex());  // length 6 + 2 * Nf
}

INSTANTIATE_TEST_SUITE_P(
    Flags, JpegLayout,
    testing::Values(LayoutCase{"Default818", JpegFlag::kDefault, 3, 0x22},
                    LayoutCase{"HorizontalOnly", 0x100 | 50, 3, 0x21},
                    LayoutCase{"VerticalOnly", 0x200 | 50, 3, 0x12},
                    LayoutCase{"NoSubsampling", 50, 3, 0x11},
                    LayoutCase{"GreyIgnoresSampling", 0x400 | 0x300 | 50, 1, 0x11}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(JpegLayout, SofHoldsHeightThenWidth) {
  std::vector<Segment> segments;
  QByteArray scan;
  ASSERT_TRUE(
      test::SplitJpeg(Encode(test::PhotoLikePicture(300, 2), JpegFlag::kDefault), segments, scan));
  EXPECT_EQ(Find(segments, 0xC0)->body.left(5).toHex(), "080002012c");
  ASSERT_TRUE(
      test::SplitJpeg(Encode(test::PhotoLikePicture(1, 1), JpegFlag::kDefault), segments, scan));
  EXPECT_EQ(Find(segments, 0xC0)->body.left(5).toHex(), "0800010001");
}

// ---- Quantisers -----------------------------------------------------------------------------

struct QuantCase {
  const char* name;
  int quality;
  int zigzag;
  int table;
  int expected;  // -1: the base value
};

class JpegQuantisers : public testing::TestWithParam<QuantCase> {};

TEST_P(JpegQuantisers, ScaledByQuality) {
  const QuantCase& c = GetParam();
  std::vector<Segment> segments;
  QByteArray scan;
  ASSERT_TRUE(test::SplitJpeg(Encode(test::PhotoLikePicture(8, 8), c.quality), segments, scan));
  const QByteArray dqt = Find(segments, 0xDB)->body;
  ASSERT_EQ(dqt.size(), 130);
  EXPECT_EQ(dqt[0], 0);
  EXPECT_EQ(dqt[65], 1);
  const int value = static_cast<uint8_t>(dqt[1 + 65 * c.table + c.zigzag]);
  const int expected = c.expected >= 0 ? c.expected : Tables().baseQuantisers[c.table][c.zigzag];
  EXPECT_EQ(value, expected);
}

INSTANTIATE_TEST_SUITE_P(Qualities, JpegQuantisers,
                         testing::Values(QuantCase{"Q0LumaIsBase", 0, 0, 0, 10},
                                         QuantCase{"Q0ChromaIsBase", 0, 63, 1, 92},
                                         QuantCase{"Q0LumaLastIsBase", 0, 63, 0, -1},
                                         QuantCase{"Q50Base10Becomes6", 50, 0, 0, 6},
                                         QuantCase{"Q50Base92Becomes47", 50, 63, 1, 47},
                                         QuantCase{"Q100LumaIs1", 100, 0, 0, 1},
                                         QuantCase{"Q100ChromaIs1", 100, 63, 1, 1},
                                         QuantCase{"Q101CountsAs100", 101, 40, 1, 1},
                                         QuantCase{"Q255CountsAs100", 255, 40, 0, 1}),
                         [](const testing::TestParamInfo<QuantCase>& info) {
                           return info.param.name;
                         });

TEST(JpegQuantisers, EveryQuantiserIs1AtQuality100AndBaseAtQuality0) {
  std::vector<Segment> segments;
  QByteArray scan;
  ASSERT_TRUE(test::SplitJpeg(Encode(test::PhotoLikePicture(8, 8), 100), segments, scan));
  const QByteArray q100 = Find(segments, 0xDB)->body;
  for (int i = 0; i < 130; ++i) EXPECT_EQ(q100[i], i == 0 ? 0 : i == 65 ? 1 : 1) << i;
  ASSERT_TRUE(test::SplitJpeg(Encode(test::PhotoLikePicture(8, 8), 0), segments, scan));
  EXPECT_EQ(Find(segments, 0xDB)->body.toHex().toUpper(), QByteArray(kQuantisationText));
}

// Truncating division by q through a float reciprocal, for every value a block can hold (and
// four times more) and every quantiser, with rounding half to even before it.
TEST(JpegQuantisers, DivisionIsExactForEveryValueAndQuantiser) {
  for (bool avx2 : KernelSets()) {
    KernelSetScope scope(avx2);
    QuantiseState w;
    const auto& natural = Tables().zigzagNatural;
    alignas(16) float block[64];
    for (int q = 1; q <= 255; ++q) {
      for (int n = 0; n < 64; ++n) w.reciprocals[0][n] = 1.0f / static_cast<float>(q);
      for (int first = -8191; first <= 8191; first += 64) {
        for (int n = 0; n < 64; ++n) block[n] = static_cast<float>(std::min(first + n, 8191));
        Quantise(w, block, 0);
        for (int z = 0; z < 64; ++z) {
          const int v = static_cast<int>(block[natural[z]]);
          ASSERT_EQ(w.coefficients[z], v / q) << "value " << v << " quantiser " << q;
        }
      }
    }
  }
}

TEST(JpegQuantisers, RoundsHalfToEvenBeforeDividing) {
  QuantiseState w;
  for (int n = 0; n < 64; ++n) w.reciprocals[1][n] = 1.0f;
  const std::vector<std::pair<float, int>> cases = {
      {0.5f, 0}, {1.5f, 2},        {2.5f, 2},       {-0.5f, 0},        {-1.5f, -2},    {-2.5f, -2},
      {3.5f, 4}, {0.49999997f, 0}, {1023.5f, 1024}, {-1024.5f, -1024}, {2.4999998f, 2}};
  alignas(16) float block[64] = {};
  for (size_t i = 0; i < cases.size(); ++i) block[Tables().zigzagNatural[i]] = cases[i].first;
  Quantise(w, block, 1);
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(w.coefficients[i], cases[i].second) << cases[i].first;
}

// ---- Coded blocks ---------------------------------------------------------------------------

// The bits a coded block leaves, as 0s and 1s, padded with 1s to whole bytes.
std::string BitsOfBlocks(const std::vector<std::array<int16_t, 64>>& blocks, int component) {
  QByteArray bytes;
  QBuffer device(&bytes);
  device.open(QIODevice::WriteOnly);
  JpegWriter w(device);
  std::array<int32_t, 3> predictors{};
  for (const auto& b : blocks)
    w.CodeBlock(b.data(), component == 1 ? 0 : 1, predictors[component - 1]);
  EXPECT_TRUE(w.Finish());
  EXPECT_TRUE(bytes.endsWith("\xFF\xD9"));
  bytes.chop(2);
  std::string bits;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const uint8_t b = static_cast<uint8_t>(bytes[i]);
    for (int k = 7; k >= 0; --k) bits += (b >> k) & 1 ? '1' : '0';
    if (b == 0xFF) {
      EXPECT_EQ(bytes[i + 1], 0);
      ++i;  // the stuffed zero
    }
  }
  return bits;
}

std::string Padded(std::string bits) {
  while (bits.size() % 8 != 0) bits += '1';
  return bits;
}

std::string Code(bool ac, int table, int symbol) {
  const test::ReferenceTables& t = Tables();
  const int32_t code = ac ? t.acCode[table][symbol] : t.dcCode[table][symbol];
  const int32_t size = ac ? t.acSize[table][symbol] : t.dcSize[table][symbol];
  std::string s;
  for (int i = size - 1; i >= 0; --i) s += (code >> i) & 1 ? '1' : '0';
  return s;
}

TEST(JpegBlocks, AllZeroAcIsDcThenEndOfBlock) {
  std::array<int16_t, 64> b{};
  b[0] = 5;  // category 3, appended 101
  EXPECT_EQ(BitsOfBlocks({b}, 1), Padded("100"
                                         "101"
                                         "1010"));
}

TEST(JpegBlocks, SameDcAsBeforeCodesAsCategoryZero) {
  std::array<int16_t, 64> b{};
  b[0] = -3;  // category 2, appended 00 (3 = 11 inverted)
  EXPECT_EQ(BitsOfBlocks({b, b}, 1), Padded("011"
                                            "00"
                                            "1010"
                                            "00"
                                            "1010"));
}

TEST(JpegBlocks, DcPredictorsArePerComponent) {
  std::array<int16_t, 64> b{};
  b[0] = 1;
  // Chrominance: DC category 1 is 01 in K.4, end of block 00 in K.6.
  EXPECT_EQ(BitsOfBlocks({b, b}, 2), Padded("01"
                                            "1"
                                            "00"
                                            "00"
                                            "00"));
}

TEST(JpegBlocks, LastCoefficientNonZeroHasNoEndOfBlock) {
  std::array<int16_t, 64> b{};
  b[63] = -1;  // 62 zeros before it: three sixteen-zero symbols, then run 14 size 1
  EXPECT_EQ(BitsOfBlocks({b}, 1), Padded("00" + Code(true, 0, 0xF0) + Code(true, 0, 0xF0) +
                                         Code(true, 0, 0xF0) + Code(true, 0, 0xE1) + "0"));
}

TEST(JpegBlocks, TwentyZerosAreSixteenThenRunFour) {
  std::array<int16_t, 64> b{};
  b[21] = 2;  // z = 1..20 zero
  EXPECT_EQ(BitsOfBlocks({b}, 1), Padded("00"
                                         "11111111001" +
                                         Code(true, 0, 0x42) +
                                         "10"
                                         "1010"));
}

TEST(JpegBlocks, SixteenZerosExactlyBeforeAValue) {
  std::array<int16_t, 64> b{};
  b[17] = 1;  // run 16: one sixteen-zero symbol, then run 0
  EXPECT_EQ(BitsOfBlocks({b}, 1), Padded("00"
                                         "11111111001"
                                         "00"
                                         "1"
                                         "1010"));
}

TEST(JpegBlocks, LargestValuesUseCategoriesTenAndEleven) {
  std::array<int16_t, 64> b{};
  b[0] = -1024;  // DC difference -1024: category 11
  b[1] = 1023;   // category 10
  const std::string bits = BitsOfBlocks({b}, 1);
  EXPECT_EQ(bits, Padded("111111110"
                         "01111111111" +
                         Code(true, 0, 0x0A) +
                         "1111111111"
                         "1010"));
}

// ---- Bytes against the reference encoder ----------------------------------------------------

struct ExactCase {
  int width, height;
  int32_t flags;
};

class JpegExact : public testing::TestWithParam<ExactCase> {};

TEST_P(JpegExact, SameBytesAsTheReferenceFromEveryInput) {
  const ExactCase& c = GetParam();
  const QImage picture = test::PhotoLikePicture(c.width, c.height, c.width * 31 + c.flags);
  const QByteArray reference = test::ReferenceJpeg(test::PackedDib(picture, 24), c.flags);
  QTemporaryDir dir;
  for (bool avx2 : KernelSets()) {
    KernelSetScope scope(avx2);
    EXPECT_EQ(test::Sha256Hex(Encode(picture, c.flags)), test::Sha256Hex(reference))
        << "surface image, avx2 " << avx2;
    for (int bpp : {24, 32}) {
      const QString path = dir.filePath(QStringLiteral("dib%1.jpg").arg(bpp));
      ASSERT_TRUE(EncodeDibToJpeg(test::PackedDib(picture, bpp), path, c.flags));
      EXPECT_EQ(test::Sha256Hex(test::ReadAll(path)), test::Sha256Hex(reference))
          << bpp << "-bit bitmap, avx2 " << avx2;
    }
  }
}

std::vector<ExactCase> ExactCases() {
  std::vector<ExactCase> cases;
  const std::pair<int, int> sizes[] = {{1, 1}, {17, 9}, {16, 16}, {333, 211}, {9, 33}, {64, 3}};
  for (const auto& [w, h] : sizes)
    for (int32_t sampling : {0x300, 0x100, 0x200, 0, 0x700})
      for (int quality : {0, 50, 93, 100}) cases.push_back({w, h, sampling | quality});
  cases.push_back({40, 24, 0x300 | 101});  // quality above 100 counts as 100 here
  cases.push_back({40, 24, 0x300 | 1});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Pictures, JpegExact, testing::ValuesIn(ExactCases()),
                         [](const testing::TestParamInfo<ExactCase>& info) {
                           return QStringLiteral("W%1H%2F%3")
                               .arg(info.param.width)
                               .arg(info.param.height)
                               .arg(info.param.flags)
                               .toStdString();
                         });

// Colour conversion, DCT and quantisation on pictures of extreme pixels: every grey, the
// saturated primaries, checkerboards (the largest AC values) and random noise.
TEST(JpegExact, ExtremePicturesMatchTheReference) {
  std::vector<QImage> pictures;
  QImage greys(256, 16, QImage::Format_RGB32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 256; ++x) greys.setPixel(x, y, qRgb(x, x, x));
  pictures.push_back(greys);
  QImage checker(64, 40, QImage::Format_RGB32);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 64; ++x)
      checker.setPixel(x, y, (x + y) % 2 ? qRgb(255, 0, 255) : qRgb(0, 255, 0));
  pictures.push_back(checker);
  QImage noise(120, 72, QImage::Format_RGB32);
  uint32_t s = 99;
  for (int y = 0; y < 72; ++y)
    for (int x = 0; x < 120; ++x) {
      s = s * 1664525u + 1013904223u;
      noise.setPixel(x, y, 0xFF000000u | (s >> 8));
    }
  pictures.push_back(noise);
  for (const QImage& p : pictures)
    for (int32_t flags : {JpegFlag::kDefault, 100, 0x400 | 100, 0x100 | 100})
      for (bool avx2 : KernelSets()) {
        KernelSetScope scope(avx2);
        EXPECT_EQ(Encode(p, flags), test::ReferenceJpeg(test::PackedDib(p, 32), flags))
            << p.width() << "x" << p.height() << " flags " << flags << " avx2 " << avx2;
      }
}

// The transform alone, bit for bit against the reference's literal passes, on blocks of any
// floats a sample can be (not only those of pictures): each kernel set turns and splits the
// block its own way, which must not change a single rounding.
TEST(JpegExact, ForwardDctOfRandomBlocks) {
  uint64_t s = 7;
  const auto next = [&s]() {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return s >> 11;  // 53 random bits
  };
  std::vector<std::array<float, 64>> blocks(200000);
  for (auto& b : blocks)
    for (float& x : b) {
      // Mostly sample-like values in [-128, 128], some tiny ones and some exact integers.
      const double u = static_cast<double>(next()) / 9007199254740992.0;
      const int kind = static_cast<int>(next() % 8);
      x = kind == 0   ? static_cast<float>(std::ldexp(u - 0.5, -static_cast<int>(next() % 40)))
          : kind == 1 ? static_cast<float>(static_cast<int>(u * 256) - 128)
                      : static_cast<float>(u * 256 - 128);
    }
  for (bool avx2 : KernelSets()) {
    KernelSetScope scope(avx2);
    for (const auto& b : blocks) {
      alignas(32) std::array<float, 64> ours = b, reference = b;
      ActiveJpegKernels().forwardDct(ours.data());
      test::ReferenceDct(reference.data());
      ASSERT_EQ(std::memcmp(ours.data(), reference.data(), sizeof ours), 0) << "avx2 " << avx2;
    }
  }
}

// The transform and quantisation of whole MCU rows, as the encoder runs them (the AVX2 set
// works on eight blocks at once, one per lane, with a batch cut short at the end of a call),
// against the reference's literal DCT, rounding half to even and truncating division, for every
// sampling and for calls that start and end anywhere in the row.
struct McuCase {
  const char* name;
  int h, v;
  bool colour;
};

void PrintTo(const McuCase& c, std::ostream* os) {
  *os << c.name;
}

class JpegTransformMcus : public testing::TestWithParam<McuCase> {};

TEST_P(JpegTransformMcus, MatchReferenceOnRandomSamples) {
  const McuCase& c = GetParam();
  const auto& naturalOf = Tables().zigzagNatural;
  uint64_t s = 11;
  const auto next = [&s]() {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return s >> 11;  // 53 random bits
  };
  const auto sample = [&next]() {
    // As in ForwardDctOfRandomBlocks: sample-like values, some tiny ones, some integers.
    const double u = static_cast<double>(next()) / 9007199254740992.0;
    const int kind = static_cast<int>(next() % 8);
    return kind == 0   ? static_cast<float>(std::ldexp(u - 0.5, -static_cast<int>(next() % 40)))
           : kind == 1 ? static_cast<float>(static_cast<int>(u * 256) - 128)
                       : static_cast<float>(u * 256 - 128);
  };
  constexpr int kMcuCols = 23;
  const int lumaStride = kMcuCols * 8 * c.h, chromaStride = kMcuCols * 8;
  std::vector<float> luma(static_cast<size_t>(lumaStride) * 8 * c.v), cb(chromaStride * 8),
      cr(chromaStride * 8);
  // Quantisers 1..255, natural order; the first table also meets the smallest and largest.
  int q[2][64];
  alignas(32) float reciprocals[2][64];
  for (int t = 0; t < 2; ++t)
    for (int n = 0; n < 64; ++n) {
      q[t][n] = n == 0 && t == 0 ? 1 : n == 63 && t == 0 ? 255 : 1 + static_cast<int>(next() % 255);
      reciprocals[t][n] = 1.0f / static_cast<float>(q[t][n]);
    }
  const int blocksPerMcu = c.h * c.v + (c.colour ? 2 : 0);
  // The expected coefficients of MCU m's block k.
  const auto expected = [&](int m, int k) {
    std::array<float, 64> block;
    const float* at;
    int stride;
    if (k < c.h * c.v) {
      at = luma.data() + (k / c.h) * 8 * lumaStride + (m * c.h + k % c.h) * 8;
      stride = lumaStride;
    } else {
      at = (k == c.h * c.v ? cb.data() : cr.data()) + m * 8;
      stride = chromaStride;
    }
    for (int r = 0; r < 8; ++r)
      for (int col = 0; col < 8; ++col) block[8 * r + col] = at[r * stride + col];
    test::ReferenceDct(block.data());
    const int t = k < c.h * c.v ? 0 : 1;
    std::array<int16_t, 64> zigzag;
    for (int z = 0; z < 64; ++z) {
      const int n = naturalOf[z];
      zigzag[z] = static_cast<int16_t>(static_cast<int>(std::nearbyint(block[n])) / q[t][n]);
    }
    return zigzag;
  };
  for (int round = 0; round < 300; ++round) {
    for (float& x : luma) x = sample();
    for (float& x : cb) x = sample();
    for (float& x : cr) x = sample();
    const McuRowPlanes planes{{reciprocals[0], reciprocals[1]},
                              luma.data(),
                              lumaStride,
                              cb.data(),
                              cr.data(),
                              chromaStride,
                              c.h,
                              c.v,
                              c.colour};
    for (bool avx2 : KernelSets()) {
      KernelSetScope scope(avx2);
      // The whole row, then pieces of it: short calls leave batches part full.
      for (const auto& [first, count] :
           {std::pair{0, kMcuCols}, {0, 1}, {3, 5}, {7, 16}, {22, 1}}) {
        std::vector<int16_t> out(static_cast<size_t>(count) * blocksPerMcu * 64, -1);
        ActiveJpegKernels().transformMcus(planes, first, count, out.data());
        for (int m = 0; m < count; ++m)
          for (int k = 0; k < blocksPerMcu; ++k) {
            const auto want = expected(first + m, k);
            ASSERT_EQ(
                std::memcmp(out.data() + (m * blocksPerMcu + k) * 64, want.data(), sizeof want), 0)
                << "avx2 " << avx2 << " round " << round << " MCU " << first + m << " block " << k;
          }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Samplings, JpegTransformMcus,
                         testing::Values(McuCase{"s2x2", 2, 2, true}, McuCase{"s2x1", 2, 1, true},
                                         McuCase{"s1x2", 1, 2, true}, McuCase{"s1x1", 1, 1, true},
                                         McuCase{"grey", 1, 1, false}),
                         [](const testing::TestParamInfo<McuCase>& info) {
                           return std::string(info.param.name);
                         });

// Luminance and chrominance of every one of the 2^24 colours, by each kernel set, against the
// sums worked out in double and rounded to float.
TEST(JpegExact, ColourConversionOfEveryColour) {
  const auto& t = Tables().colourWeights;
  const ColourWeights k{t[0][0], t[0][1], t[0][2], t[1][0], t[1][1],
                        t[1][2], t[2][0], t[2][1], t[2][2]};
  std::vector<uint32_t> row(4096);
  std::vector<float> y(4096), cb(4096), cr(4096);
  for (bool avx2 : KernelSets()) {
    KernelSetScope scope(avx2);
    const JpegKernels& kernels = ActiveJpegKernels();
    for (uint32_t first = 0; first < (1u << 24); first += 4096) {
      for (uint32_t i = 0; i < 4096; ++i) row[i] = first + i;
      const auto* packed = reinterpret_cast<const uint8_t*>(row.data());
      kernels.lumaRow(packed, 4096, 4096, k, y.data());
      kernels.chromaRow(packed, 4096, 4096, k, cb.data(), cr.data());
      for (uint32_t i = 0; i < 4096; ++i) {
        const double b = row[i] & 0xFF, g = (row[i] >> 8) & 0xFF, r = row[i] >> 16;
        ASSERT_EQ(y[i], static_cast<float>(k.yG * g + k.yR * r + k.yB * b - 128)) << row[i];
        ASSERT_EQ(cb[i], static_cast<float>(k.cbG * g + k.cbR * r + k.cbB * b)) << row[i];
        ASSERT_EQ(cr[i], static_cast<float>(k.crG * g + k.crR * r + k.crB * b)) << row[i];
      }
    }
  }
}

// ---- Decoding by libjpeg-turbo --------------------------------------------------------------

struct DecodeCase {
  int width, height;
  int32_t sampling;
};

class JpegDecodes : public testing::TestWithParam<DecodeCase> {};

TEST_P(JpegDecodes, ByQtReaderWithoutWarningAtEveryQuality) {
  const DecodeCase& c = GetParam();
  const QImage picture = test::PhotoLikePicture(c.width, c.height);
  for (int quality = 0; quality <= 100; ++quality) {
    QStringList warnings;
    const QImage decoded = test::DecodeWithQt(Encode(picture, c.sampling | quality), &warnings);
    ASSERT_EQ(decoded.size(), picture.size()) << quality;
    EXPECT_TRUE(warnings.isEmpty()) << quality << ": " << warnings.join(u'\n').toStdString();
    // Even the coarsest tables keep a picture of some size recognisable. (Tiny ones are not:
    // the samples outside the picture count as 0, which the coarse tables average in.)
    if (c.width >= 64) {
      EXPECT_GT(test::Psnr(c.sampling & 0x400 ? picture.convertToFormat(QImage::Format_Grayscale8)
                                              : picture,
                           decoded),
                14.0)
          << quality;
    }
  }
}

TEST_P(JpegDecodes, ByDjpegWithoutWarning) {
  const DecodeCase& c = GetParam();
  QTemporaryDir dir;
  for (int quality : {0, 50, 100}) {
    const QString path = dir.filePath(QStringLiteral("q%1.jpg").arg(quality));
    ASSERT_TRUE(SaveJpeg(test::PhotoLikePicture(c.width, c.height), path, c.sampling | quality));
    QString said;
    EXPECT_TRUE(test::DjpegDecodesCleanly(path, &said)) << quality << ": " << said.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, JpegDecodes,
                         testing::Values(DecodeCase{1, 1, 0x300}, DecodeCase{1, 1, 0},
                                         DecodeCase{17, 9, 0x300}, DecodeCase{17, 9, 0x100},
                                         DecodeCase{17, 9, 0x200}, DecodeCase{17, 9, 0},
                                         DecodeCase{17, 9, 0x400}, DecodeCase{333, 211, 0x300},
                                         DecodeCase{333, 211, 0x100}, DecodeCase{333, 211, 0x200},
                                         DecodeCase{333, 211, 0}, DecodeCase{333, 211, 0x700}),
                         [](const testing::TestParamInfo<DecodeCase>& info) {
                           return QStringLiteral("W%1H%2S%3")
                               .arg(info.param.width)
                               .arg(info.param.height)
                               .arg(info.param.sampling, 0, 16)
                               .toStdString();
                         });

// Every 0xFF in the coded data is followed by a stuffed 0x00, and the last byte is padded with
// 1-bits (a noisy picture at quality 100 has plenty of 0xFF bytes).
TEST(JpegDecodes, CodedDataIsStuffedAndPadded) {
  std::vector<Segment> segments;
  QByteArray scan;
  ASSERT_TRUE(test::SplitJpeg(Encode(test::PhotoLikePicture(200, 120), 100), segments, scan));
  int ffs = 0;
  for (qsizetype i = 0; i < scan.size(); ++i)
    if (static_cast<uint8_t>(scan[i]) == 0xFF) {
      ++ffs;
      ASSERT_LT(i + 1, scan.size());
      EXPECT_EQ(scan[i + 1], 0) << i;
    }
  EXPECT_GT(ffs, 10);
}

// The padding of the last byte goes through the stuffing: a block whose bits end one short of a
// byte of ones gives FF 00 before the end marker.
TEST(JpegDecodes, PaddedByteOfOnesIsStuffed) {
  QByteArray bytes;
  QBuffer device(&bytes);
  device.open(QIODevice::WriteOnly);
  JpegWriter w(device);
  w.PutBits(0x7F, 7);
  ASSERT_TRUE(w.Finish());
  EXPECT_EQ(bytes.toHex(), "ff00ffd9");
}

// ---- Quality ----------------------------------------------------------------------------------

TEST(JpegQuality, PsnrRisesWithQuality) {
  const QImage picture = test::PhotoLikePicture(333, 211);
  for (int32_t sampling : {0x300, 0}) {
    double previous = 0;
    std::string figures;
    for (int quality = 0; quality <= 100; quality += 10) {
      const double psnr =
          test::Psnr(picture, test::DecodeWithQt(Encode(picture, sampling | quality), nullptr));
      figures += " q" + std::to_string(quality) + "=" + std::to_string(psnr).substr(0, 5);
      EXPECT_GE(psnr, previous - 0.05) << "quality " << quality;
      previous = psnr;
    }
    std::printf("PSNR (dB) sampling 0x%x:%s\n", sampling, figures.c_str());
    // Halved chroma caps what the noisy colours of the test picture can keep.
    EXPECT_GT(previous, sampling == 0 ? 45.0 : 23.0);
  }
}

// ---- Pinned output --------------------------------------------------------------------------

// The same bytes on every machine and at every optimisation level: these digests hold in the
// optimised build and in the unoptimised sanitizer build alike, with either kernel set.
TEST(JpegPinned, DigestsOfFixedPictures) {
  struct Pin {
    int width, height;
    int32_t flags;
    const char* sha256;
  };
  const Pin pins[] = {
      {333, 211, JpegFlag::kDefault,
       "31d5ce1845637815e20e4c6bd734dccdc0629f1c095b79547df3e9d128d25d1f"},
      {333, 211, 90, "b14d1f298094f7f65dd8d02f98aa77671b1a5dee5cb1d9ff5299b441a3ea02d5"},
      {17, 9, 0x100 | 75, "3568cf445dde6f0f8cf46f1320634e8e3d153919a939fe2cd52e32b3541d4277"},
      {64, 48, 0x400 | 30, "be3c1d785aa23d5e2441037c5508192af530ce20df41fb1552a745ff3710b282"},
  };
  for (bool avx2 : KernelSets()) {
    KernelSetScope scope(avx2);
    for (const Pin& p : pins)
      EXPECT_EQ(test::Sha256Hex(Encode(test::PhotoLikePicture(p.width, p.height), p.flags)),
                QByteArray(p.sha256))
          << p.width << "x" << p.height << " flags " << p.flags << " avx2 " << avx2;
  }
}

}  // namespace
}  // namespace ostrelay
