#include "exif/ExifViewerText.h"

#include <QFileInfo>

#include "exif/ExifReader.h"
#include "exif/ExifTexts.h"

namespace ostrelay {

QString ExifViewerText(const QString& path) {
  ExifReader reader;
  // A failed load still leaves the entries read before the failure; each value below stands on
  // its own, and a tag whose load fails reads as the empty text.
  (void)reader.Load(path);
  const auto text = [&reader](int32_t tag) {
    const ExifTagResult r = reader.Tag(tag);
    return r.ok() ? r.value.ToText() : QString();
  };
  const QString taken = text(exif_tag::kDateTimeOriginal);

  const QString lines[][2] = {
      {QStringLiteral("文件名称:   "), QFileInfo(path).fileName()},
      {QStringLiteral("宽度:"), text(exif_tag::kPixelXDimension)},
      {QStringLiteral("高度:"), text(exif_tag::kPixelYDimension)},
      {QStringLiteral("日期:"), ExifDateText(taken)},
      {QStringLiteral("时间:"), ExifTimeText(taken)},
      {QStringLiteral("相机型号:"), text(exif_tag::kModel)},
      {QStringLiteral("相机品牌:"), text(exif_tag::kMake)},
      {QStringLiteral("光圈F:"), ApertureText(text(exif_tag::kFNumber)).value_or(QString())},
      {QStringLiteral("快门速度:"), ShutterText(text(exif_tag::kExposureTime)).value_or(QString())},
      {QStringLiteral("ISO:"), text(exif_tag::kIsoSpeedRatings)},
  };
  QString result;
  for (const auto& [label, value] : lines) result += label + value + QStringLiteral("\r\n");
  return result;
}

}  // namespace ostrelay
