#pragma once

#include <QString>
#include <cstdint>

#include "app/RunLog.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "render/DrawingContext.h"

namespace ostrelay {

enum class OutputFormat { Jpeg, Bmp };

// Where and how a marked picture is written.
struct OutputOptions {
  OutputFormat format = OutputFormat::Jpeg;  // "JPEG格式" / "BMP格式"
  int16_t place = 1;                         // 0 "覆盖原文件(&F)", 1 "temp目录下(&T)"
  int32_t jpegFlags = 818;                   // quality 50, 2:1 sampling both ways, colour
};

// Writes marked pictures to their final place and keeps the counts of JPEG saves.
class PictureOutput {
 public:
  PictureOutput(DrawingContext& ctx, RunLog& log, Dialogs& dialogs, const Clock& clock)
      : ctx_(ctx), log_(log), dialogs_(dialogs), clock_(clock) {}

  // The output step for the picture `name` of `folder`, whose marks are in the working copy:
  // the working copy is loaded and deleted, then written as JPEG (name without its last four
  // characters + ".jpg") or as BMP (under the name itself) into the folder or its "temp"
  // sub-folder.
  void WritePicture(const OutputOptions& options, const QString& folder, const QString& name,
                    const QString& workPath);

  // Writes the canvas as JPEG, counts and logs the result, and reports a failure.
  void SaveMarkedJpeg(int32_t jpegFlags, const QString& folder, const QString& name);

  int DoneCount = 0;  // JPEG saves without error since the last batch run started
  int FailCount = 0;  // JPEG saves that failed

 private:
  DrawingContext& ctx_;
  RunLog& log_;
  Dialogs& dialogs_;
  const Clock& clock_;
};

// The output folder for a place: the source folder (0) or its "temp" sub-folder (1).
QString OutputFolder(int16_t place, const QString& sourceFolder);

}  // namespace ostrelay
