#pragma once

#include <QByteArray>
#include <QImage>
#include <QSet>
#include <QString>
#include <cstdint>

#include "exif/JpegMetadata.h"
#include "jpeg/JpegEncoder.h"
#include "marking/RunLog.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

namespace ostrelay {

enum class OutputFormat { Jpeg, Bmp };

// Where and how a marked picture is written.
struct OutputOptions {
  OutputFormat format = OutputFormat::Jpeg;  // "JPEG格式" / "BMP格式"
  int16_t place = 1;                         // 0 "覆盖原文件(&F)", 1 "temp目录下(&T)"
  int32_t jpegFlags = JpegFlag::kDefault;    // quality 50, 2:1 sampling both ways, colour
  bool keepMetadata = true;  // "保留EXIF等信息(&K)": a JPEG keeps its source's metadata
};

// A marked picture in the bytes of its output file, made on the thread that marked it.
struct EncodedPicture {
  enum class State { Unreadable, Encoded, Refused };
  State state = State::Unreadable;  // Unreadable: the source could not be read
  QByteArray bytes;                 // Encoded: the file's bytes; Refused: the encoder said no
  bool exifDropped = false;         // the source's EXIF block was broken and is not in `bytes`
};
// A JPEG output carries the source's `metadata`; a BMP output carries none.
EncodedPicture EncodeMarkedPicture(const QImage& picture, const OutputOptions& options,
                                   const JpegMetadata& metadata = {});

// Writes marked pictures to their final place and keeps the counts of saves.
class PictureOutput {
 public:
  PictureOutput(RunLog& log, Dialogs& dialogs, const Clock& clock)
      : log_(log), dialogs_(dialogs), clock_(clock) {}

  // A run starts: no output is this run's yet, and the counts go back to 0 unless kept (the
  // single run adds to the counts of the last batch).
  enum class Counts { Reset, Keep };
  void StartRun(Counts counts = Counts::Reset);

  // The output step for the picture `name` of `folder`: written as JPEG (name without its last
  // four characters + ".jpg") or as BMP (under the name itself) into the folder or its "temp"
  // sub-folder, atomically, counted and logged. Fails, counted and said, when the source could
  // not be read, when the output would replace a file beside the sources that is not the
  // picture's own, or one this run wrote for another picture, and when the write fails.
  void WritePicture(const OutputOptions& options, const QString& folder, const QString& name,
                    const EncodedPicture& picture);

  int DoneCount = 0;  // pictures written since the last batch run started
  int FailCount = 0;  // pictures that could not be read or written

 private:
  bool IsTaken(const QString& target, const QString& source) const;

  RunLog& log_;
  Dialogs& dialogs_;
  const Clock& clock_;
  QSet<QString> written_;  // the outputs of this run
};

// The output folder for a place: the source folder (0) or its "temp" sub-folder (1).
QString OutputFolder(int16_t place, const QString& sourceFolder);

}  // namespace ostrelay
