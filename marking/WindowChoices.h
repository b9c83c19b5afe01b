#pragma once

#include <QString>
#include <cstdint>

#include "jpeg/JpegEncoder.h"
#include "marking/PictureOutput.h"

namespace ostrelay {

// What the main window remembers from one session to the next beside the marks, kept in the
// settings file in a section of its own ("[Options]").
struct WindowChoices {
  int16_t outputPlace = 1;  // 0 over the sources, 1 into their "temp" folder
  OutputFormat format = OutputFormat::Jpeg;
  QString fileType = QStringLiteral("jpg");  // a key of FileTypes()
  int32_t jpegFlags = JpegFlag::kDefault;
  bool keepMetadata = true;
  QString folder;  // the folder the file list showed; empty when none was kept

  bool operator==(const WindowChoices&) const = default;
};

// The choices the settings file keeps; each one missing or malformed keeps its default.
WindowChoices LoadWindowChoices(const QString& iniPath);
// Writes the choices, keeping every other line of the file; false when it cannot be written.
bool SaveWindowChoices(const WindowChoices& choices, const QString& iniPath);

}  // namespace ostrelay
