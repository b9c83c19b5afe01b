#pragma once

// Inside the encoder: included by jpeg/*.cpp and the encoder's tests only, never by the rest of
// the program (which goes through JpegEncoder.h).

#include <cstdint>

namespace ostrelay {

// Colour weights widened to double. The product of a float weight and a byte is exact in
// double, and so is the sum of three of them, so a sample is the exact weighted sum rounded
// once to float, whatever the order of the terms.
struct ColourWeights {
  double yR, yG, yB, cbR, cbG, cbB, crR, crG, crB;
};

// One MCU row's samples: luminance 8 * v rows of `lumaStride` floats, chroma 8 rows of
// `chromaStride` floats each, zero outside the picture.
struct McuRowPlanes {
  const float* reciprocals[2];  // 1 / quantiser, natural order, per table
  const float* luma;
  int lumaStride;
  const float* cb;
  const float* cr;
  int chromaStride;
  int h, v;  // luminance sampling factors
  bool colour;
};

// The encoder's inner steps for one instruction set. Every set computes the same bits.
struct JpegKernels {
  // Samples of packed pixels (B | G << 8 | R << 16 | unused << 24, little-endian), 0 from
  // `width` to `padded`.
  void (*lumaRow)(const uint8_t* packed, int width, int padded, const ColourWeights& k, float* out);
  void (*chromaRow)(const uint8_t* packed, int width, int padded, const ColourWeights& k, float* cb,
                    float* cr);
  // Pairs of packed pixels to the mean of their bytes (rounded down); an odd last one stays.
  void (*halveAcross)(const uint8_t* packed, int width, uint32_t* out);
  // a[x] = byte-wise mean of a[x] and b[x], rounded down.
  void (*meanRows)(uint32_t* a, const uint32_t* b, int count);
  // Transforms and quantises the blocks of MCUs first .. first + count - 1 of one MCU row into
  // `out`, 64 zig-zag coefficients per block, blocks in coding order.
  void (*transformMcus)(const McuRowPlanes& planes, int first, int count, int16_t* out);
  void (*forwardDct)(float block[64]);
  // Into `coefficients` in zig-zag order.
  void (*quantise)(const float block[64], const float* reciprocals, int16_t* coefficients);
};

namespace jpegbase {
const JpegKernels& Kernels();
}
namespace jpegavx2 {
const JpegKernels& Kernels();
}

// The kernels in use: the AVX2 set where the processor has it, else the baseline.
const JpegKernels& ActiveJpegKernels();
// Chooses the baseline (false) or the AVX2 set (true); false when the set cannot run here.
// For tests that compare the two.
bool UseAvx2JpegKernels(bool avx2);
bool Avx2JpegKernelsAvailable();

}  // namespace ostrelay
