// libFuzzer target for the EXIF block reader.

#include <cstddef>
#include <cstdint>

#include "ExerciseExif.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ostrelay::ExerciseExif(
      QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  return 0;
}
