/*
 * Splits the JPEG options word into the dialog's fields and back, names the chroma sampling and
 * reads a typed quality.
 */
#include "jpeg/JpegOptions.h"

#include "platform/Units.h"

namespace ostrelay {

JpegOptions JpegOptions::FromFlags(int32_t flags) {
  // Example: 818 is 0x332, giving quality 50 with both halvings and colour.
  return {flags & 0xFF, (flags & 0x100) != 0, (flags & 0x200) != 0, (flags & 0x400) != 0,
          (flags & 0x800) != 0};
}

int32_t JpegOptions::ToFlags() const {
  // Quality is ORed in unmasked, so it must stay within 0..255 to leave the flag bits alone.
  return quality | (horizontal2 ? 0x100 : 0) | (vertical2 ? 0x200 : 0) | (greyscale ? 0x400 : 0) |
         (optimiseHuffman ? 0x800 : 0);
}

QString SamplingName(bool horizontal2, bool vertical2) {
  if (horizontal2 && vertical2) return QStringLiteral("YUV 411");
  if (horizontal2 || vertical2) return QStringLiteral("YUV 422");
  return QStringLiteral("YUV 111");
}

std::optional<int> QualityFromText(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  if (!ok) return std::nullopt;
  const double rounded = RoundHalfEven(value);
  // The negated test also refuses NaN, which fails every comparison; "100.5" rounds to 100 and
  // passes.
  if (!(rounded >= 0 && rounded <= 100)) return std::nullopt;
  return static_cast<int>(rounded);
}

}  // namespace ostrelay
