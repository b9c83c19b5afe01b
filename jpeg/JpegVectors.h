#pragma once

// Included by each file that compiles the encoder's kernels for one instruction set, with
// OSTRELAY_KERNEL_NS naming that set's namespace; everything here has internal linkage, so the
// copies for different instruction sets never mix.
//
// The hot inner steps of the encoder, written over small vectors (GCC/Clang vector extensions)
// so that they compile to SIMD instructions wherever the target has them. Every operation is an
// IEEE basic operation or an exact conversion, so the results are the same bits as the plain
// arithmetic they stand for, on every machine and at every optimisation level.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "jpeg/JpegKernels.h"

#if defined(__AVX__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ostrelay::OSTRELAY_KERNEL_NS {

typedef float F4 __attribute__((vector_size(16)));
typedef float F2 __attribute__((vector_size(8)));
typedef double D2 __attribute__((vector_size(16)));
typedef int32_t I4 __attribute__((vector_size(16)));
typedef int32_t I2 __attribute__((vector_size(8)));
typedef uint32_t U4 __attribute__((vector_size(16)));

#define OSTRELAY_INLINE static inline __attribute__((always_inline))

// Cosines of the DCT as the encoder uses them: nine decimals, in double.
constexpr double kC4 = 0.707106781;  // cos(4 pi / 16)
constexpr double kC2 = 0.923879533;  // cos(2 pi / 16)
constexpr double kS2 = 0.382683432;  // sin(2 pi / 16)
constexpr double kC1 = 0.98078528;   // cos(pi / 16)
constexpr double kS1 = 0.195090322;  // sin(pi / 16)
constexpr double kC3 = 0.831469612;  // cos(3 pi / 16)
constexpr double kC5 = 0.555570233;  // cos(5 pi / 16)

// T.81 figure A.6 read backwards: the natural position of each zig-zag number, as a constant
// the compiler can unroll against (the tests check it against the process's tables).
constexpr uint8_t kNaturalOfZigzag[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// Adding and taking away 1.5 * 2^23 rounds a float of magnitude below 2^22 to an integer, half
// to even, in the default rounding mode; DCT outputs stay far below that (about 1100 at most).
constexpr float kRoundHalfEven = 12582912.0f;

OSTRELAY_INLINE F4 Load(const float* p) {
  F4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
OSTRELAY_INLINE void Store(float* p, F4 v) {
  std::memcpy(p, &v, sizeof v);
}

#if defined(__AVX__)
// Four float lanes widened to double.
struct Wide {
  __m256d v;
};
OSTRELAY_INLINE Wide Widen(F4 v) {
  return {_mm256_cvtps_pd(v)};
}
// Rounds each lane to float.
OSTRELAY_INLINE F4 Narrow(Wide w) {
  return _mm256_cvtpd_ps(w.v);
}
OSTRELAY_INLINE Wide operator+(Wide a, Wide b) {
  return {a.v + b.v};
}
OSTRELAY_INLINE Wide operator-(Wide a, Wide b) {
  return {a.v - b.v};
}
OSTRELAY_INLINE Wide operator-(Wide a, double k) {
  return {a.v - k};
}
OSTRELAY_INLINE Wide operator*(Wide a, double k) {
  return {a.v * k};
}
#else
// Four float lanes widened to double, as two pairs.
struct Wide {
  D2 lo, hi;
};
// (Compilers lower conversions of half vectors poorly, hence the SSE2 forms where there is SSE2.)
OSTRELAY_INLINE Wide Widen(F4 v) {
#if defined(__SSE2__)
  return {_mm_cvtps_pd(v), _mm_cvtps_pd(_mm_movehl_ps(v, v))};
#else
  return {__builtin_convertvector(__builtin_shufflevector(v, v, 0, 1), D2),
          __builtin_convertvector(__builtin_shufflevector(v, v, 2, 3), D2)};
#endif
}
// Rounds each lane to float.
OSTRELAY_INLINE F4 Narrow(Wide w) {
#if defined(__SSE2__)
  return _mm_movelh_ps(_mm_cvtpd_ps(w.lo), _mm_cvtpd_ps(w.hi));
#else
  const F2 lo = __builtin_convertvector(w.lo, F2);
  const F2 hi = __builtin_convertvector(w.hi, F2);
  return __builtin_shufflevector(lo, hi, 0, 1, 2, 3);
#endif
}
OSTRELAY_INLINE Wide operator+(Wide a, Wide b) {
  return {a.lo + b.lo, a.hi + b.hi};
}
OSTRELAY_INLINE Wide operator-(Wide a, Wide b) {
  return {a.lo - b.lo, a.hi - b.hi};
}
OSTRELAY_INLINE Wide operator-(Wide a, double k) {
  return {a.lo - k, a.hi - k};
}
OSTRELAY_INLINE Wide operator*(Wide a, double k) {
  return {a.lo * k, a.hi * k};
}
#endif
#if defined(__AVX2__)
// Eight float lanes, for whole blocks at a time; widened as two halves of four.
typedef float F8 __attribute__((vector_size(32)));

struct Wide8 {
  __m256d lo, hi;  // lanes 0..3 and 4..7
};
OSTRELAY_INLINE Wide8 Widen(F8 v) {
  const __m256 m = reinterpret_cast<__m256>(v);
  return {_mm256_cvtps_pd(_mm256_castps256_ps128(m)), _mm256_cvtps_pd(_mm256_extractf128_ps(m, 1))};
}
// Rounds each lane to float.
OSTRELAY_INLINE F8 Narrow(Wide8 w) {
  return reinterpret_cast<F8>(_mm256_set_m128(_mm256_cvtpd_ps(w.hi), _mm256_cvtpd_ps(w.lo)));
}
OSTRELAY_INLINE Wide8 operator+(Wide8 a, Wide8 b) {
  return {a.lo + b.lo, a.hi + b.hi};
}
OSTRELAY_INLINE Wide8 operator-(Wide8 a, Wide8 b) {
  return {a.lo - b.lo, a.hi - b.hi};
}
OSTRELAY_INLINE Wide8 operator*(Wide8 a, double k) {
  return {a.lo * k, a.hi * k};
}
#endif

// Bytes as doubles (exactly, by way of float).
OSTRELAY_INLINE Wide Widen(I4 v) {
  return Widen(__builtin_convertvector(v, F4));
}

// Pixels packed as B | G << 8 | R << 16 (the top byte is ignored).
OSTRELAY_INLINE void Channels(U4 px, I4& b, I4& g, I4& r) {
  b = reinterpret_cast<I4>(px & 0xFF);
  g = reinterpret_cast<I4>((px >> 8) & 0xFF);
  r = reinterpret_cast<I4>((px >> 16) & 0xFF);
}
OSTRELAY_INLINE U4 LoadPixels(const void* p) {
  U4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Level-shifted luminance of packed pixels; 0 from `width` to `padded`.
OSTRELAY_INLINE uint32_t LoadPixel(const void* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// ---- Colour conversion ----------------------------------------------------------------------
//
// A sample is the exact sum of three weight x byte products, rounded once to float (with the
// level offset first for luminance). In double that sum is exact: a weight has 24 significant
// bits and a byte 8. It can be had exactly in float too, with each weight split in two:
//   w = high + low, high = w rounded to a multiple of 2^-16, low = w - high.
// For the encoder's weights (|w| < 1, each a float no smaller than 2^-4, so a multiple of
// 2^-27, and sum of |w| of a row 1):
//  - high x byte is a multiple of 2^-16 below 2^8 in magnitude, so fits 24 bits: exact; so are
//    the partial sums (still below 2^8 while the |high| of a row add up to less than 256 / 255,
//    about 1.004), and the level offset -128 taken from them;
//  - low is a multiple of 2^-27 of at most 2^-17, so low x byte and the sums of three are
//    multiples of 2^-27 below 2^-7: at most 20 significant bits, exact;
//  - the last addition of the two exact floats rounds their exact sum once, to nearest even:
//    the same float as the double sum rounded once.
// Weights for which any of this fails take the double path. The test over all 2^24 colours
// checks every kernel set against the double sums.

#if defined(__AVX__)
constexpr int kLanes = 8;
#else
constexpr int kLanes = 4;
#endif
typedef float FV __attribute__((vector_size(4 * kLanes)));
typedef int32_t IV __attribute__((vector_size(4 * kLanes)));
typedef uint32_t UV __attribute__((vector_size(4 * kLanes)));

struct SplitWeights {
  float high[3], low[3];  // for G, R, B
};

// Splits the weights of one row; false when they do not meet the conditions above.
static inline bool Split(double g, double r, double b, SplitWeights& out) {
  const double w[3] = {g, r, b};
  double sum = 0;
  for (int i = 0; i < 3; ++i) {
    if (!(std::fabs(w[i]) < 1.0)) return false;
    const double high = std::round(w[i] * 65536.0) / 65536.0;
    const double low = w[i] - high;             // exact: a difference of two close doubles
    const double lowUnits = low * 134217728.0;  // low / 2^-27
    if (std::fabs(low) > 1.0 / 131072.0 || lowUnits != std::round(lowUnits)) return false;
    out.high[i] = static_cast<float>(high);
    out.low[i] = static_cast<float>(low);
    sum += std::fabs(high);
  }
  return sum * 255.0 < 256.0;
}

OSTRELAY_INLINE UV LoadLanes(const void* p) {
  UV v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
OSTRELAY_INLINE void StoreLanes(float* p, FV v) {
  std::memcpy(p, &v, sizeof v);
}
// Bytes B, G, R of packed pixels as floats (exact).
OSTRELAY_INLINE void ChannelLanes(UV px, FV& b, FV& g, FV& r) {
  b = __builtin_convertvector(reinterpret_cast<IV>(px & 0xFF), FV);
  g = __builtin_convertvector(reinterpret_cast<IV>((px >> 8) & 0xFF), FV);
  r = __builtin_convertvector(reinterpret_cast<IV>((px >> 16) & 0xFF), FV);
}
// The exact weighted sum of one row of split weights, plus `offset` (0 or -128), rounded once.
OSTRELAY_INLINE FV WeightedSum(const SplitWeights& k, FV g, FV r, FV b, float offset) {
  const FV high = g * k.high[0] + r * k.high[1] + b * k.high[2];
  const FV low = g * k.low[0] + r * k.low[1] + b * k.low[2];
  return (high + offset) + low;
}

static inline void LumaOfPixels(const uint8_t* px, int width, int padded, const ColourWeights& k,
                                float* out) {
  int x = 0;
  if (SplitWeights s; Split(k.yG, k.yR, k.yB, s)) {
    for (; x + kLanes <= width; x += kLanes) {
      FV b, g, r;
      ChannelLanes(LoadLanes(px + 4 * x), b, g, r);
      StoreLanes(out + x, WeightedSum(s, g, r, b, -128.0f));
    }
  }
  for (; x + 4 <= width; x += 4) {
    I4 b, g, r;
    Channels(LoadPixels(px + 4 * x), b, g, r);
    Store(out + x, Narrow(Widen(g) * k.yG + Widen(r) * k.yR + Widen(b) * k.yB - 128.0));
  }
  for (; x < width; ++x) {
    const uint32_t p = LoadPixel(px + 4 * x);
    out[x] = static_cast<float>(k.yG * ((p >> 8) & 0xFF) + k.yR * ((p >> 16) & 0xFF) +
                                k.yB * (p & 0xFF) - 128.0);
  }
  for (; x < padded; ++x) out[x] = 0.0f;
}

// Cb and Cr of packed pixels; 0 from `width` to `padded`.
static inline void ChromaOfPixels(const uint8_t* px, int width, int padded, const ColourWeights& k,
                                  float* cb, float* cr) {
  int x = 0;
  if (SplitWeights sb, sr; Split(k.cbG, k.cbR, k.cbB, sb) && Split(k.crG, k.crR, k.crB, sr)) {
    for (; x + kLanes <= width; x += kLanes) {
      FV b, g, r;
      ChannelLanes(LoadLanes(px + 4 * x), b, g, r);
      StoreLanes(cb + x, WeightedSum(sb, g, r, b, 0.0f));
      StoreLanes(cr + x, WeightedSum(sr, g, r, b, 0.0f));
    }
  }
  for (; x + 4 <= width; x += 4) {
    I4 b, g, r;
    Channels(LoadPixels(px + 4 * x), b, g, r);
    const Wide wb = Widen(b), wg = Widen(g), wr = Widen(r);
    Store(cb + x, Narrow(wg * k.cbG + wr * k.cbR + wb * k.cbB));
    Store(cr + x, Narrow(wg * k.crG + wr * k.crR + wb * k.crB));
  }
  for (; x < width; ++x) {
    const uint32_t p = LoadPixel(px + 4 * x);
    const double b = p & 0xFF, g = (p >> 8) & 0xFF, r = (p >> 16) & 0xFF;
    cb[x] = static_cast<float>(k.cbG * g + k.cbR * r + k.cbB * b);
    cr[x] = static_cast<float>(k.crG * g + k.crR * r + k.crB * b);
  }
  for (; x < padded; ++x) cb[x] = cr[x] = 0.0f;
}

// The mean of each byte of two packed pixels, rounded down, without carries between bytes.
OSTRELAY_INLINE uint32_t MeanBytes(uint32_t a, uint32_t b) {
  return (a & b) + (((a ^ b) >> 1) & 0x7F7F7F7Fu);
}
OSTRELAY_INLINE U4 MeanBytes(U4 a, U4 b) {
  return (a & b) + (((a ^ b) >> 1) & 0x7F7F7F7Fu);
}

// Each pair of packed pixels becomes the mean of its bytes; an odd last pixel stays as it is.
static inline void HalveAcross(const uint8_t* px, int width, uint32_t* out) {
  const int pairs = width / 2;
  int x = 0;
  for (; x + 4 <= pairs; x += 4) {
    const U4 a = LoadPixels(px + 8 * x), b = LoadPixels(px + 8 * x + 16);
    const U4 m = MeanBytes(__builtin_shufflevector(a, b, 0, 2, 4, 6),
                           __builtin_shufflevector(a, b, 1, 3, 5, 7));
    std::memcpy(out + x, &m, sizeof m);
  }
  for (; x < pairs; ++x) out[x] = MeanBytes(LoadPixel(px + 8 * x), LoadPixel(px + 8 * x + 4));
  if (width % 2 != 0) out[pairs] = LoadPixel(px + 4 * (width - 1));
}

// a[x] = mean of a[x] and b[x], byte by byte.
static inline void MeanRows(uint32_t* a, const uint32_t* b, int count) {
  int x = 0;
  for (; x + 4 <= count; x += 4) {
    const U4 m = MeanBytes(LoadPixels(a + x), LoadPixels(b + x));
    std::memcpy(a + x, &m, sizeof m);
  }
  for (; x < count; ++x) a[x] = MeanBytes(a[x], b[x]);
}

// One one-dimensional DCT over four lanes: x[i] holds value i of each lane. Each named value
// is a float; the sums and products between two names are worked out in double and rounded
// once, where the name takes them. The final halving is folded into the constants: halving a
// double is exact, and so commutes with every rounding on the way, so (p * c) / 2 and
// p * (c / 2), or (p * c + q * s) / 2 and p * (c / 2) + q * (s / 2), are the same doubles.
// V is a vector of floats (four or eight lanes) for which Widen and Narrow are defined.
template <class V>
OSTRELAY_INLINE void Dct8(const V x[8], V out[8]) {
  constexpr double kC4h = kC4 / 2, kC2h = kC2 / 2, kS2h = kS2 / 2, kC1h = kC1 / 2;
  constexpr double kS1h = kS1 / 2, kC3h = kC3 / 2, kC5h = kC5 / 2;
  const V s07 = x[0] + x[7], d07 = x[0] - x[7], s16 = x[1] + x[6], d16 = x[1] - x[6];
  const V s25 = x[2] + x[5], d25 = x[2] - x[5], s34 = x[3] + x[4], d34 = x[3] - x[4];
  const V e0 = s07 + s34, e1 = s07 - s34, e2 = s16 + s25, e3 = s16 - s25;
  const auto de0 = Widen(e0), de1 = Widen(e1), de2 = Widen(e2), de3 = Widen(e3);
  out[0] = Narrow((de0 + de2) * kC4h);       // (e0 + e2) * c4 / 2
  out[4] = Narrow((de0 - de2) * kC4h);       // (e0 - e2) * c4 / 2
  out[2] = Narrow(de1 * kC2h + de3 * kS2h);  // (e1 * c2 + e3 * s2) / 2
  out[6] = Narrow(de1 * kS2h - de3 * kC2h);  // (e1 * s2 - e3 * c2) / 2
  const auto dd16 = Widen(d16), dd25 = Widen(d25);
  const V z1 = Narrow((dd16 - dd25) * kC4);
  const V z2 = Narrow((dd16 + dd25) * kC4);
  const V a = d34 + z1, b = d34 - z1, c = d07 + z2, d = d07 - z2;
  const auto da = Widen(a), db = Widen(b), dc = Widen(c), dd = Widen(d);
  out[1] = Narrow(dc * kC1h + da * kS1h);  // (c * c1 + a * s1) / 2
  out[7] = Narrow(dc * kS1h - da * kC1h);  // (c * s1 - a * c1) / 2
  out[5] = Narrow(dd * kC5h + db * kC3h);  // (d * c5 + b * c3) / 2
  out[3] = Narrow(dd * kC3h - db * kC5h);  // (d * c3 - b * c5) / 2
}

OSTRELAY_INLINE void Transpose4(F4& a, F4& b, F4& c, F4& d) {
  const F4 t0 = __builtin_shufflevector(a, b, 0, 4, 1, 5);
  const F4 t1 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
  const F4 t2 = __builtin_shufflevector(c, d, 0, 4, 1, 5);
  const F4 t3 = __builtin_shufflevector(c, d, 2, 6, 3, 7);
  a = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
  b = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
  c = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
  d = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
}

// The two-dimensional DCT of an 8 x 8 block [row][column]: one pass along every row, then one
// down every column. v[r][h] is columns 4h..4h+3 of row r.
OSTRELAY_INLINE void Dct2d(F4 v[8][2]) {
  // Rows: four rows at a time are lanes, so the 4 x 4 tiles are turned to give x[i] = column i.
  for (int g = 0; g < 2; ++g) {
    F4 x[8];
    for (int h = 0; h < 2; ++h) {
      F4 a = v[4 * g][h], b = v[4 * g + 1][h], c = v[4 * g + 2][h], d = v[4 * g + 3][h];
      Transpose4(a, b, c, d);
      x[4 * h] = a, x[4 * h + 1] = b, x[4 * h + 2] = c, x[4 * h + 3] = d;
    }
    F4 out[8];
    Dct8(x, out);
    // Turn back: row 4g + k of the result.
    for (int h = 0; h < 2; ++h) {
      F4 a = out[4 * h], b = out[4 * h + 1], c = out[4 * h + 2], d = out[4 * h + 3];
      Transpose4(a, b, c, d);
      v[4 * g][h] = a, v[4 * g + 1][h] = b, v[4 * g + 2][h] = c, v[4 * g + 3][h] = d;
    }
  }
  // Columns: four columns at a time are lanes, x[i] = row i.
  for (int h = 0; h < 2; ++h) {
    F4 x[8], out[8];
    for (int r = 0; r < 8; ++r) x[r] = v[r][h];
    Dct8(x, out);
    for (int r = 0; r < 8; ++r) v[r][h] = out[r];
  }
}

// Quantises a block [row][column]: each value rounded half to even, then divided by its
// quantiser truncating toward zero. |value| / q is computed as ((|value| + 1/2) * float(1/q))
// truncated, which is exact for every |value| below 8192 and q in 1..255 (an exhaustive test
// proves it) and needs no integer division. Output in natural order.
OSTRELAY_INLINE I4 QuantiseLanes(F4 v, const float* reciprocals) {
  const F4 rounded = (v + kRoundHalfEven) - kRoundHalfEven;
  const I4 value = __builtin_convertvector(rounded, I4);
  const I4 sign = value >> 31;
  const I4 magnitude = (value ^ sign) - sign;
  const F4 scaled = (__builtin_convertvector(magnitude, F4) + 0.5f) * Load(reciprocals);
  const I4 quotient = __builtin_convertvector(scaled, I4);
  return (quotient ^ sign) - sign;
}

OSTRELAY_INLINE void QuantiseNatural(const F4 v[8][2], const float* reciprocals,
                                     int16_t natural[64]) {
  for (int r = 0; r < 8; ++r) {
    const I4 left = QuantiseLanes(v[r][0], reciprocals + 8 * r);
    const I4 right = QuantiseLanes(v[r][1], reciprocals + 8 * r + 4);
#if defined(__SSE2__)
    _mm_storeu_si128(
        reinterpret_cast<__m128i*>(natural + 8 * r),
        _mm_packs_epi32(reinterpret_cast<__m128i>(left), reinterpret_cast<__m128i>(right)));
#else
    for (int i = 0; i < 4; ++i) {
      natural[8 * r + i] = static_cast<int16_t>(left[i]);
      natural[8 * r + 4 + i] = static_cast<int16_t>(right[i]);
    }
#endif
  }
}

#if defined(__AVX2__)
// ---- Whole blocks, eight lanes (AVX2) -------------------------------------------------------
//
// A block is eight rows of eight floats, one vector each. The same one-dimensional pass as
// above (Dct8, the same operations on each lane), with the double parts in two halves of four.

OSTRELAY_INLINE void LoadBlock8(const float* at, int stride, F8 v[8]) {
#pragma GCC unroll 8
  for (int r = 0; r < 8; ++r) std::memcpy(&v[r], at + r * stride, sizeof v[r]);
}

// Turns an 8 x 8 tile: v[i] lane j becomes v[j] lane i. Moves only, so exact.
OSTRELAY_INLINE void Transpose8(F8 v[8]) {
  __m256 t[8], u[8];
#pragma GCC unroll 8
  for (int i = 0; i < 4; ++i) {
    const __m256 a = reinterpret_cast<__m256>(v[2 * i]), b = reinterpret_cast<__m256>(v[2 * i + 1]);
    t[2 * i] = _mm256_unpacklo_ps(a, b);
    t[2 * i + 1] = _mm256_unpackhi_ps(a, b);
  }
#pragma GCC unroll 8
  for (int i = 0; i < 2; ++i) {
    u[4 * i] = _mm256_shuffle_ps(t[4 * i], t[4 * i + 2], 0x44);
    u[4 * i + 1] = _mm256_shuffle_ps(t[4 * i], t[4 * i + 2], 0xEE);
    u[4 * i + 2] = _mm256_shuffle_ps(t[4 * i + 1], t[4 * i + 3], 0x44);
    u[4 * i + 3] = _mm256_shuffle_ps(t[4 * i + 1], t[4 * i + 3], 0xEE);
  }
#pragma GCC unroll 8
  for (int i = 0; i < 4; ++i) {
    v[i] = reinterpret_cast<F8>(_mm256_permute2f128_ps(u[i], u[i + 4], 0x20));
    v[i + 4] = reinterpret_cast<F8>(_mm256_permute2f128_ps(u[i], u[i + 4], 0x31));
  }
}

// Loads a block turned: v[i] = column i, lane r = row r. Each vector is put together from
// rows r and r + 4 (as its two halves), then two 4 x 4 tiles are turned within the halves:
// loading into a half costs no whole-register shuffle, so this takes a third fewer of them
// than turning eight loaded rows. Moves only, so exact.
OSTRELAY_INLINE void LoadBlockTurned8(const float* at, int stride, F8 v[8]) {
#pragma GCC unroll 2
  for (int half = 0; half < 2; ++half) {
    __m256 p[4];
#pragma GCC unroll 4
    for (int r = 0; r < 4; ++r)
      p[r] = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(at + r * stride + 4 * half)),
                                  _mm_loadu_ps(at + (r + 4) * stride + 4 * half), 1);
    const __m256 t0 = _mm256_unpacklo_ps(p[0], p[1]), t1 = _mm256_unpackhi_ps(p[0], p[1]);
    const __m256 t2 = _mm256_unpacklo_ps(p[2], p[3]), t3 = _mm256_unpackhi_ps(p[2], p[3]);
    v[4 * half] = reinterpret_cast<F8>(_mm256_shuffle_ps(t0, t2, 0x44));
    v[4 * half + 1] = reinterpret_cast<F8>(_mm256_shuffle_ps(t0, t2, 0xEE));
    v[4 * half + 2] = reinterpret_cast<F8>(_mm256_shuffle_ps(t1, t3, 0x44));
    v[4 * half + 3] = reinterpret_cast<F8>(_mm256_shuffle_ps(t1, t3, 0xEE));
  }
}

// The two-dimensional DCT of the block at `at`, into v[r] = row r: a pass along every row
// (the block loaded turned, so that lanes are rows and x[i] is column i), then, turned back,
// one down every column.
OSTRELAY_INLINE void Dct2d8(const float* at, int stride, F8 v[8]) {
  F8 columns[8], rows[8];
  LoadBlockTurned8(at, stride, columns);
  Dct8(columns, rows);
  Transpose8(rows);
  Dct8(rows, v);
}

// QuantiseLanes over eight lanes, lane i divided by reciprocal lane i: the same operations,
// so the same quotients.
OSTRELAY_INLINE __m256i QuantiseLanes8(F8 v, F8 reciprocal) {
  typedef int32_t I8 __attribute__((vector_size(32)));
  const F8 rounded = (v + kRoundHalfEven) - kRoundHalfEven;
  const I8 value = __builtin_convertvector(rounded, I8);
  const I8 sign = value >> 31;
  const I8 magnitude = (value ^ sign) - sign;
  const F8 scaled = (__builtin_convertvector(magnitude, F8) + 0.5f) * reciprocal;
  const I8 quotient = __builtin_convertvector(scaled, I8);
  return reinterpret_cast<__m256i>((quotient ^ sign) - sign);
}
// Eight consecutive values of a row, each by its own quantiser.
OSTRELAY_INLINE __m256i QuantiseLanes8(F8 v, const float* reciprocals) {
  F8 reciprocal;
  std::memcpy(&reciprocal, reciprocals, sizeof reciprocal);
  return QuantiseLanes8(v, reciprocal);
}

// Where each zig-zag coefficient comes from, as byte shuffles of the natural rows: for output
// group g (zig-zag numbers 8g .. 8g + 7) and each row r that feeds it, a mask that picks that
// row's 16-bit values into their places and zeroes the others. 36 of the 64 pairs feed.
struct ZigzagStep {
  uint8_t group, row;
  uint8_t mask[16];
};
constexpr int kZigzagSteps = 36;
constexpr std::array<ZigzagStep, kZigzagSteps> ZigzagShuffles() {
  std::array<ZigzagStep, kZigzagSteps> steps{};
  int n = 0;
  for (int g = 0; g < 8; ++g)
    for (int r = 0; r < 8; ++r) {
      ZigzagStep step{static_cast<uint8_t>(g), static_cast<uint8_t>(r), {}};
      bool feeds = false;
      for (int j = 0; j < 8; ++j) {
        const int natural = kNaturalOfZigzag[8 * g + j];
        const bool here = natural / 8 == r;
        feeds = feeds || here;
        step.mask[2 * j] = here ? static_cast<uint8_t>(2 * (natural % 8)) : 0x80;
        step.mask[2 * j + 1] = here ? static_cast<uint8_t>(2 * (natural % 8) + 1) : 0x80;
      }
      if (feeds) steps[n++] = step;
    }
  return steps;
}
constexpr std::array<ZigzagStep, kZigzagSteps> kZigzagShuffles = ZigzagShuffles();

// Rounds, divides and reorders a transformed block into 64 zig-zag coefficients.
OSTRELAY_INLINE void QuantiseZigzag8(const F8 v[8], const float* reciprocals, int16_t* out) {
  __m128i rows[8];
#pragma GCC unroll 4
  for (int r = 0; r < 8; r += 2) {
    // packs works within each half: rows r and r + 1 come out interleaved by fours.
    const __m256i packed = _mm256_packs_epi32(QuantiseLanes8(v[r], reciprocals + 8 * r),
                                              QuantiseLanes8(v[r + 1], reciprocals + 8 * r + 8));
    const __m256i ordered = _mm256_permute4x64_epi64(packed, 0xD8);
    rows[r] = _mm256_castsi256_si128(ordered);
    rows[r + 1] = _mm256_extracti128_si256(ordered, 1);
  }
  __m128i groups[8] = {};
#pragma GCC unroll 36
  for (int i = 0; i < kZigzagSteps; ++i) {
    const ZigzagStep& step = kZigzagShuffles[i];
    const __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(step.mask));
    groups[step.group] = _mm_or_si128(groups[step.group], _mm_shuffle_epi8(rows[step.row], mask));
  }
#pragma GCC unroll 8
  for (int g = 0; g < 8; ++g) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8 * g), groups[g]);
}

// ---- Eight blocks at once, one block per lane (AVX2) ----------------------------------------
//
// Vector k holds value k of eight different blocks, lane b of block b. Dct8 then works on each
// lane alone exactly as on a row or column of one block: the same operations in the same
// order, each named value rounded to float where Dct8 names it, so every block gets the bits
// of the one-block path and of the reference. Only the loading (one 8 x 8 turn per row of the
// eight blocks) and the storing (one turn of 16-bit values per eight zig-zag numbers) move
// values between lanes, and moves are exact. The two passes need no turn between them, and
// the zig-zag order costs nothing: each coefficient is stored straight at its zig-zag number.

// The zig-zag number of each natural position: kNaturalOfZigzag turned inside out.
constexpr std::array<uint8_t, 64> ZigzagOfNatural() {
  std::array<uint8_t, 64> zigzag{};
  for (int z = 0; z < 64; ++z) zigzag[kNaturalOfZigzag[z]] = static_cast<uint8_t>(z);
  return zigzag;
}
constexpr std::array<uint8_t, 64> kZigzagOfNatural = ZigzagOfNatural();

// Turns two 8 x 8 tiles of 16-bit values at once, one in each 128-bit half: a[j] lane i
// becomes a[i] lane j. Moves only, so exact.
OSTRELAY_INLINE void Transpose8x16(__m256i a[8]) {
  __m256i t[8], u[8];
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) {
    t[2 * i] = _mm256_unpacklo_epi16(a[2 * i], a[2 * i + 1]);
    t[2 * i + 1] = _mm256_unpackhi_epi16(a[2 * i], a[2 * i + 1]);
  }
#pragma GCC unroll 2
  for (int i = 0; i < 2; ++i) {
    u[4 * i] = _mm256_unpacklo_epi32(t[4 * i], t[4 * i + 2]);
    u[4 * i + 1] = _mm256_unpackhi_epi32(t[4 * i], t[4 * i + 2]);
    u[4 * i + 2] = _mm256_unpacklo_epi32(t[4 * i + 1], t[4 * i + 3]);
    u[4 * i + 3] = _mm256_unpackhi_epi32(t[4 * i + 1], t[4 * i + 3]);
  }
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) {
    a[2 * i] = _mm256_unpacklo_epi64(u[i], u[i + 4]);
    a[2 * i + 1] = _mm256_unpackhi_epi64(u[i], u[i + 4]);
  }
}

// Transforms and quantises the eight blocks at[0..7] (rows `stride` floats apart) into
// out[0..7], 64 zig-zag coefficients each; the blocks share one table of 1 / quantiser.
static inline void TransformEightBlocks(const float* const at[8], int stride,
                                        const float* reciprocals, int16_t* const out[8]) {
  // x[8r + c] = sample (r, c) of each block: per row r, the eight blocks' rows turned.
  F8 x[64];
#pragma GCC unroll 8
  for (int r = 0; r < 8; ++r) {
    F8* row = x + 8 * r;
#pragma GCC unroll 8
    for (int b = 0; b < 8; ++b) std::memcpy(&row[b], at[b] + r * stride, sizeof row[b]);
    Transpose8(row);
  }
  // Along every row: t[8r + u] = frequency u of row r.
  F8 t[64];
#pragma GCC unroll 8
  for (int r = 0; r < 8; ++r) Dct8(x + 8 * r, t + 8 * r);
  // Down every column, then rounded and divided; q[z] = coefficient z of each block, 16 bits.
  alignas(32) int16_t q[64][8];
#pragma GCC unroll 8
  for (int u = 0; u < 8; ++u) {
    F8 column[8], y[8];
#pragma GCC unroll 8
    for (int r = 0; r < 8; ++r) column[r] = t[8 * r + u];
    Dct8(column, y);
    // y[v] = coefficient (v, u); two at a time packed to 16 bits (a quotient is at most the
    // rounded value, about 1100 in magnitude, so the saturating pack keeps it as it is).
#pragma GCC unroll 4
    for (int v = 0; v < 8; v += 2) {
      const int n0 = 8 * v + u, n1 = 8 * (v + 1) + u;
      const __m256i packed = _mm256_packs_epi32(
          QuantiseLanes8(y[v], reinterpret_cast<F8>(_mm256_set1_ps(reciprocals[n0]))),
          QuantiseLanes8(y[v + 1], reinterpret_cast<F8>(_mm256_set1_ps(reciprocals[n1]))));
      // packs works within each half: put lanes 0..7 of each input back together.
      const __m256i ordered = _mm256_permute4x64_epi64(packed, 0xD8);
      _mm_store_si128(reinterpret_cast<__m128i*>(q[kZigzagOfNatural[n0]]),
                      _mm256_castsi256_si128(ordered));
      _mm_store_si128(reinterpret_cast<__m128i*>(q[kZigzagOfNatural[n1]]),
                      _mm256_extracti128_si256(ordered, 1));
    }
  }
  // Turned back to one block per row of 64: zig-zag numbers 8g .. 8g + 7 in the low halves,
  // 8g + 8 .. 8g + 15 in the high halves.
#pragma GCC unroll 4
  for (int g = 0; g < 8; g += 2) {
    __m256i a[8];
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j)
      a[j] = _mm256_set_m128i(_mm_load_si128(reinterpret_cast<const __m128i*>(q[8 * g + 8 + j])),
                              _mm_load_si128(reinterpret_cast<const __m128i*>(q[8 * g + j])));
    Transpose8x16(a);
#pragma GCC unroll 8
    for (int b = 0; b < 8; ++b) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out[b] + 8 * g), _mm256_castsi256_si128(a[b]));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out[b] + 8 * g + 8),
                       _mm256_extracti128_si256(a[b], 1));
    }
  }
}
#endif

}  // namespace ostrelay::OSTRELAY_KERNEL_NS
