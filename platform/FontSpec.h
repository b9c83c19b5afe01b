#pragma once

#include <QFont>
#include <QString>

namespace ostrelay {

// A font as the settings hold it: a face name, a size in points and four style flags.
struct FontSpec {
  QString name;
  float sizePt = 9.0f;
  bool bold = false;
  bool italic = false;
  bool strikeThrough = false;
  bool underline = false;

  bool operator==(const FontSpec&) const = default;
};

// The font that draws and measures a FontSpec: the face by name (fontconfig stands in a font
// when the face is missing), the size at 96 dots per inch.
QFont MakeFont(const FontSpec& spec);

// Points fontconfig at the program's own configuration, which maps the Windows face names the
// settings use ("宋体", "SimSun", "Arial") onto Debian's fonts. Must run before the application
// object is created; leaves a FONTCONFIG_FILE that is already set alone.
void InstallFontConfig(const QString& executableDir);

// A file shipped with the program: beside the executable in the build tree, under
// share/ostrelay when installed, or at `sourcePath` in the source tree; empty when none is found.
QString FindDataFile(const QString& executableDir, const QString& name, const QString& sourcePath);

// The configuration file that InstallFontConfig would use, or empty when none is found.
QString FindFontConfig(const QString& executableDir);

}  // namespace ostrelay
