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

// The nine texts from a reader that has loaded its picture.
ExifLabelValues LabelValuesOf(ExifReader& reader) {
  // The picture's value as text; nothing when it has none or an empty one.
  auto value = [&reader](int32_t tag) -> std::optional<QString> {
    const ExifTagResult r = reader.Tag(tag);
    if (!r.ok()) return std::nullopt;
    QString text = r.value.ToText();
    if (text.isEmpty()) return std::nullopt;
    return text;
  };
  ExifLabelValues v;
  v.model = value(exif_tag::kModel);
  v.make = value(exif_tag::kMake);
  v.iso = value(exif_tag::kIsoSpeedRatings);
  v.height = value(exif_tag::kPixelYDimension);
  v.width = value(exif_tag::kPixelXDimension);
  if (const std::optional<QString> exposure = value(exif_tag::kExposureTime))
    v.shutter = ShutterText(*exposure);
  if (const std::optional<QString> fNumber = value(exif_tag::kFNumber)) {
    // An f-number that is no fraction gives the empty text: nothing to fill the label with.
    v.aperture = ApertureText(*fNumber);
    if (v.aperture && v.aperture->isEmpty()) v.aperture.reset();
  }
  if (const std::optional<QString> taken = value(exif_tag::kDateTimeOriginal)) {
    v.date = ExifDateText(*taken);
    v.time = ExifTimeText(*taken);
  }
  return v;
}

}  // namespace

ExifLabelValues ReadExifLabelValues(const QString& picturePath) {
  // A fresh reader per picture: a reader answers for one picture only.
  ExifReader reader;
  // Without an EXIF block no value can be formed: the reader would only read the file again.
  if (reader.Load(picturePath) != ExifStatus::kOk || !reader.HasExif()) return {};
  return LabelValuesOf(reader);
}

ExifLabelValues ReadExifLabelValues(const QByteArray& fileBytes) {
  ExifReader reader;
  if (reader.LoadBytes(fileBytes) != ExifStatus::kOk || !reader.HasExif()) return {};
  return LabelValuesOf(reader);
}

void ApplyExifLabels(QString& text, const ExifLabelValues& v) {
  for (const auto& [tag, value] :
       {std::pair{QStringLiteral("<相机>"), &v.model},
        std::pair{QStringLiteral("<快门>"), &v.shutter}, std::pair{QStringLiteral("<ISO>"), &v.iso},
        std::pair{QStringLiteral("<光圈>"), &v.aperture},
        std::pair{QStringLiteral("<日期>"), &v.date}, std::pair{QStringLiteral("<时间>"), &v.time},
        std::pair{QStringLiteral("<品牌>"), &v.make},
        std::pair{QStringLiteral("<高度>"), &v.height},
        std::pair{QStringLiteral("<宽度>"), &v.width}})
    if (*value) ReplaceFirst(text, tag, **value);
}

void ApplyExifLabels(QString& text, const QString& picturePath) {
  ApplyExifLabels(text, ReadExifLabelValues(picturePath));
}

void ApplyLabels(const QString& picturePath, QString& text, LabelPanel& panel,
                 const LabelSwitches& switches) {
  if (switches.custom) ApplyCustomLabels(text, panel);
  if (switches.exif) ApplyExifLabels(text, picturePath);
}

}  // namespace ostrelay
