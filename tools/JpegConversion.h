#pragma once

#include <QImage>
#include <QSet>
#include <QString>
#include <cstdint>

namespace ostrelay {

class Dialogs;
class RunLog;

enum class ConversionResult {
  Converted,   // written, and "NAME.jpg保存完成" logged
  Unreadable,  // not a picture that could be loaded: skipped without message or log line
  SaveFailed,  // "保存失败！" shown and "NAME.jpg保存失败" logged
  NameTaken,   // another picture of the same run was converted to that name: not written
};

// Converts one GIF, BMP or icon file (any picture the surfaces load) to JPEG with `jpegFlags`,
// into the sub-folder "jpeg" of its folder (created when missing), under its name without the
// last four characters plus ".jpg"; an earlier file of that name is replaced, unless it is in
// `written`, the files this run converted so far (a.bmp and a.gif both make a.jpg): then the
// picture fails, said with the taken name. The source is not changed. A JPEG source is turned
// upright by its EXIF orientation and, unless `keepMetadata` is false, its EXIF block, XMP and
// ICC profile are carried over.
ConversionResult ConvertToJpeg(const QString& path, int32_t jpegFlags, Dialogs& dialogs,
                               RunLog& log, QImage* converted = nullptr,
                               QSet<QString>* written = nullptr, bool keepMetadata = true);

// Where ConvertToJpeg writes the file converted from `path`.
QString ConvertedPath(const QString& path);

}  // namespace ostrelay
