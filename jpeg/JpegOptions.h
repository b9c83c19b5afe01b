#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace ostrelay {

// The JPEG options word taken apart into what the options dialog shows.
struct JpegOptions {
  int quality = 50;              // low byte
  bool horizontal2 = true;       // 0x100: chroma halved across
  bool vertical2 = true;         // 0x200: chroma halved down
  bool greyscale = false;        // 0x400
  bool optimiseHuffman = false;  // 0x800: never written; a save with it set fails

  static JpegOptions FromFlags(int32_t flags);
  int32_t ToFlags() const;
};

// "YUV 411" with both halvings, "YUV 422" with one, "YUV 111" with none.
QString SamplingName(bool horizontal2, bool vertical2);

// The quality a typed text stands for: a number rounded half to even and within 0 to 100; empty
// for anything else.
std::optional<int> QualityFromText(const QString& text);

}  // namespace ostrelay
