#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>

#include "app/RunLog.h"
#include "jpeg/JpegEncoder.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

namespace ostrelay {

enum class OutputFormat { Jpeg, Bmp };

// Where and how a marked picture is written.
struct OutputOptions {
  OutputFormat format = OutputFormat::Jpeg;  // "JPEG格式" / "BMP格式"
  int16_t place = 1;                         // 0 "覆盖原文件(&F)", 1 "temp目录下(&T)"
  int32_t jpegFlags = JpegFlag::kDefault;    // quality 50, 2:1 sampling both ways, colour
};

// A marked picture in the bytes of its output file, made on the thread that marked it.
struct EncodedPicture {
  enum class State { Unreadable, Encoded, Refused };
  State state = State::Unreadable;  // Unreadable: the source could not be read
  QByteArray bytes;                 // Encoded: the file's bytes; Refused: the encoder said no
};
EncodedPicture EncodeMarkedPicture(const QImage& picture, const OutputOptions& options);

// Writes marked pictures to their final place and keeps the counts of JPEG saves.
class PictureOutput {
 public:
  PictureOutput(RunLog& log, Dialogs& dialogs, const Clock& clock)
      : log_(log), dialogs_(dialogs), clock_(clock) {}

  // The output step for the picture `name` of `folder`: written as JPEG (name without its last
  // four characters + ".jpg") or as BMP (under the name itself) into the folder or its "temp"
  // sub-folder, atomically. A source that could not be read is counted, logged and said.
  void WritePicture(const OutputOptions& options, const QString& folder, const QString& name,
                    const EncodedPicture& picture);

  int DoneCount = 0;  // JPEG saves without error since the last batch run started
  int FailCount = 0;  // JPEG saves that failed, and pictures that could not be read

 private:
  void SaveMarkedJpeg(const QString& folder, const QString& name, const EncodedPicture& picture);

  RunLog& log_;
  Dialogs& dialogs_;
  const Clock& clock_;
};

// The output folder for a place: the source folder (0) or its "temp" sub-folder (1).
QString OutputFolder(int16_t place, const QString& sourceFolder);

}  // namespace ostrelay
