// The encoder's kernels for every processor of the target (SSE2 on x86-64).
#define OSTRELAY_KERNEL_NS jpegbase
#include "jpeg/JpegKernels.inc"

namespace ostrelay {
namespace {

bool Avx2Runs() {
#if defined(OSTRELAY_JPEG_AVX2) && (defined(__x86_64__) || defined(__i386__))
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

const JpegKernels* g_active = nullptr;

}  // namespace

bool Avx2JpegKernelsAvailable() {
  return Avx2Runs();
}

const JpegKernels& ActiveJpegKernels() {
  if (!g_active) UseAvx2JpegKernels(true);
  return *g_active;
}

bool UseAvx2JpegKernels(bool avx2) {
#if defined(OSTRELAY_JPEG_AVX2)
  if (avx2 && Avx2Runs()) {
    g_active = &jpegavx2::Kernels();
    return true;
  }
#endif
  g_active = &jpegbase::Kernels();
  return !avx2;
}

}  // namespace ostrelay
