// The encoder's kernels for processors with AVX2, chosen at run time. Built with -mavx2 (and
// never with FMA, which would change the rounding of the DCT).
#if !defined(__AVX2__) || defined(__FMA__)
#error "JpegKernelsAvx2.cpp must be built with -mavx2 and without FMA"
#endif
#define OSTRELAY_KERNEL_NS jpegavx2
#include "jpeg/JpegKernels.inc"
