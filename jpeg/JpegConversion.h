#pragma once

#include <QImage>
#include <QString>
#include <cstdint>

namespace ostrelay {

class Dialogs;
class RunLog;

enum class ConversionResult {
  Converted,   // written, and "NAME.jpg保存完成" logged
  Unreadable,  // not a picture that could be loaded: skipped without message or log line
  SaveFailed,  // "保存失败！" shown and "NAME.jpg保存失败" logged
};

// Converts one GIF, BMP or icon file (any picture the surfaces load) to JPEG with `jpegFlags`,
// into the sub-folder "jpeg" of its folder (created when missing), under its name without the
// last four characters plus ".jpg"; an earlier file of that name is replaced. The source is not
// changed.
ConversionResult ConvertToJpeg(const QString& path, int32_t jpegFlags, Dialogs& dialogs,
                               RunLog& log, QImage* converted = nullptr);

// Where ConvertToJpeg writes the file converted from `path`.
QString ConvertedPath(const QString& path);

}  // namespace ostrelay
