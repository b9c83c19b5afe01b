/*
 * Replaces label tags in a mark text with custom values and with values read from the picture's
 * EXIF data. ReplaceFirst does one substitution; ApplyCustomLabels runs it once per panel entry,
 * and ApplyExifLabels once per EXIF tag, working on a copy that becomes the text only when every
 * step succeeds. ApplyLabels runs custom labels before EXIF ones.
 */
#include "render/Labels.h"

#include "exif/ExifReader.h"
#include "exif/ExifTexts.h"

namespace ostrelay {
namespace {

constexpr qsizetype kMaxPosition = 32767;  // positions of the text are 16-bit, counted from 1

}  // namespace

bool ReplaceFirst(QString& text, const QString& tag, const QString& value) {
  // Only the first, case-matching occurrence is replaced. A missing tag is success with the text
  // unchanged.
  const qsizetype at = text.indexOf(tag, 0, Qt::CaseSensitive);
  if (at < 0) return true;
  // Example: a tag at index 32766 (position 32767) is replaced; one at index 32767 fails and
  // leaves the text as it was.
  if (at + 1 > kMaxPosition) return false;
  text.replace(at, tag.size(), value);
  return true;
}

void ApplyCustomLabels(QString& text, LabelPanel& panel) {
  for (int i = 0; i < panel.Entries().size(); ++i) {
    // Selecting entry i loads its tag and value into Txt1 and Txt2. Entries run in order, so a
    // value may hold a tag that a later entry replaces; results are not checked.
    panel.List1_Click(i);
    ReplaceFirst(text, panel.Txt1(), panel.Txt2());
  }
}

bool ApplyExifLabels(QString& text, const QString& picturePath) {
  // A fresh reader per text: a reader answers for one picture only.
  ExifReader reader;
  if (reader.Load(picturePath) != ExifStatus::kOk) return false;
  // A tag the reader cannot answer gives no value, which fails the whole step.
  auto value = [&reader](int32_t tag) -> std::optional<QString> {
    const ExifTagResult r = reader.Tag(tag);
    if (!r.ok()) return std::nullopt;
    return r.value.ToText();
  };

  // The values are formed first, in this order; any failure ends the step with the text as it was.
  const std::optional<QString> fNumber = value(exif_tag::kFNumber);
  if (!fNumber) return false;
  const std::optional<QString> aperture = ApertureText(*fNumber);
  if (!aperture) return false;
  const std::optional<QString> taken = value(exif_tag::kDateTimeOriginal);
  if (!taken) return false;
  const QString date = ExifDateText(*taken);
  const QString time = ExifTimeText(*taken);
  const std::optional<QString> exposure = value(exif_tag::kExposureTime);
  if (!exposure) return false;
  const std::optional<QString> shutter = ShutterText(*exposure);
  if (!shutter) return false;
  const std::optional<QString> model = value(exif_tag::kModel);
  if (!model) return false;
  const std::optional<QString> iso = value(exif_tag::kIsoSpeedRatings);
  if (!iso) return false;

  QString work = text;
  // The && chain stops at the first failure; the text keeps its old value since only `work`
  // changed.
  const bool replaced =
      ReplaceFirst(work, QStringLiteral("<相机>"), *model) &&
      ReplaceFirst(work, QStringLiteral("<快门>"), *shutter) &&
      ReplaceFirst(work, QStringLiteral("<ISO>"), *iso) &&
      ReplaceFirst(work, QStringLiteral("<光圈>"), *aperture) &&
      ReplaceFirst(work, QStringLiteral("<日期>"), date) &&
      ReplaceFirst(work, QStringLiteral("<时间>"), time);
  if (!replaced) return false;
  // The make and the dimensions are read at the moment they are replaced.
  for (const auto& [tag, number] : {std::pair{QStringLiteral("<品牌>"), exif_tag::kMake},
                                    std::pair{QStringLiteral("<高度>"), exif_tag::kPixelYDimension},
                                    std::pair{QStringLiteral("<宽度>"), exif_tag::kPixelXDimension}}) {
    const std::optional<QString> v = value(number);
    if (!v || !ReplaceFirst(work, tag, *v)) return false;
  }
  text = work;
  return true;
}

void ApplyLabels(const QString& picturePath, QString& text, LabelPanel& panel,
                 const LabelSwitches& switches) {
  // Custom labels go first, so their values may carry EXIF tags filled in next; a failed EXIF step
  // leaves the text as custom labels left it.
  if (switches.custom) ApplyCustomLabels(text, panel);
  if (switches.exif) ApplyExifLabels(text, picturePath);
}

}  // namespace ostrelay
