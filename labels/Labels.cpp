#include "labels/Labels.h"

#include "exif/ExifReader.h"
#include "exif/ExifTexts.h"

namespace ostrelay {
namespace {

constexpr qsizetype kMaxPosition = 32767;  // positions of the text are 16-bit, counted from 1

}  // namespace

bool ReplaceFirst(QString& text, const QString& tag, const QString& value) {
  const qsizetype at = text.indexOf(tag, 0, Qt::CaseSensitive);
  if (at < 0) return true;
  if (at + 1 > kMaxPosition) return false;
  text.replace(at, tag.size(), value);
  return true;
}

void ApplyCustomLabels(QString& text, LabelPanel& panel) {
  ApplyCustomLabels(text, TakeCustomLabels(panel));
}

CustomLabels TakeCustomLabels(LabelPanel& panel) {
  CustomLabels labels;
  for (int i = 0; i < panel.Entries().size(); ++i) {
    panel.SelectLabel(i);
    labels.append({panel.Tag(), panel.Value()});
  }
  return labels;
}

void ApplyCustomLabels(QString& text, const CustomLabels& labels) {
  for (const auto& [tag, value] : labels) ReplaceFirst(text, tag, value);
}

namespace {

// The nine values from a reader that has loaded its picture.
std::optional<ExifLabelValues> LabelValuesOf(ExifReader& reader) {
  auto value = [&reader](int32_t tag) -> std::optional<QString> {
    const ExifTagResult r = reader.Tag(tag);
    if (!r.ok()) return std::nullopt;
    return r.value.ToText();
  };
  const std::optional<QString> fNumber = value(exif_tag::kFNumber);
  if (!fNumber) return std::nullopt;
  const std::optional<QString> aperture = ApertureText(*fNumber);
  const std::optional<QString> taken = value(exif_tag::kDateTimeOriginal);
  const std::optional<QString> exposure = value(exif_tag::kExposureTime);
  const std::optional<QString> shutter = exposure ? ShutterText(*exposure) : std::nullopt;
  const std::optional<QString> model = value(exif_tag::kModel);
  const std::optional<QString> iso = value(exif_tag::kIsoSpeedRatings);
  const std::optional<QString> make = value(exif_tag::kMake);
  const std::optional<QString> height = value(exif_tag::kPixelYDimension);
  const std::optional<QString> width = value(exif_tag::kPixelXDimension);
  if (!aperture || !taken || !shutter || !model || !iso || !make || !height || !width)
    return std::nullopt;
  return ExifLabelValues{
      *model, *shutter, *iso,  *aperture, ExifDateText(*taken), ExifTimeText(*taken),
      *make,  *height,  *width};
}

}  // namespace

std::optional<ExifLabelValues> ReadExifLabelValues(const QString& picturePath) {
  // A fresh reader per picture: a reader answers for one picture only.
  ExifReader reader;
  // Without an EXIF block no value can be formed: the reader would only read the file again.
  if (reader.Load(picturePath) != ExifStatus::kOk || !reader.HasExif()) return std::nullopt;
  return LabelValuesOf(reader);
}

std::optional<ExifLabelValues> ReadExifLabelValues(const QByteArray& fileBytes) {
  ExifReader reader;
  if (reader.LoadBytes(fileBytes) != ExifStatus::kOk || !reader.HasExif()) return std::nullopt;
  return LabelValuesOf(reader);
}

bool ApplyExifLabels(QString& text, const ExifLabelValues& v) {
  QString work = text;
  for (const auto& [tag, value] :
       {std::pair{QStringLiteral("<相机>"), &v.model},
        std::pair{QStringLiteral("<快门>"), &v.shutter}, std::pair{QStringLiteral("<ISO>"), &v.iso},
        std::pair{QStringLiteral("<光圈>"), &v.aperture},
        std::pair{QStringLiteral("<日期>"), &v.date}, std::pair{QStringLiteral("<时间>"), &v.time},
        std::pair{QStringLiteral("<品牌>"), &v.make},
        std::pair{QStringLiteral("<高度>"), &v.height},
        std::pair{QStringLiteral("<宽度>"), &v.width}})
    if (!ReplaceFirst(work, tag, *value)) return false;
  text = work;
  return true;
}

bool ApplyExifLabels(QString& text, const QString& picturePath) {
  const std::optional<ExifLabelValues> values = ReadExifLabelValues(picturePath);
  return values && ApplyExifLabels(text, *values);
}

void ApplyLabels(const QString& picturePath, QString& text, LabelPanel& panel,
                 const LabelSwitches& switches) {
  if (switches.custom) ApplyCustomLabels(text, panel);
  if (switches.exif) ApplyExifLabels(text, picturePath);
}

}  // namespace ostrelay
