#include "platform/FontSpec.h"

#include <QFileInfo>

#include "platform/Units.h"

namespace ostrelay {

QFont MakeFont(const FontSpec& spec) {
  QFont font(spec.name);
  font.setPixelSize(std::max(1, PointsToPixels(spec.sizePt)));
  font.setBold(spec.bold);
  font.setItalic(spec.italic);
  font.setStrikeOut(spec.strikeThrough);
  font.setUnderline(spec.underline);
  // Kerning and hinting left as Qt sets them: what matters is that the label that measures a
  // text and the surface that draws it use this same QFont.
  return font;
}

QString FindDataFile(const QString& executableDir, const QString& name, const QString& sourcePath) {
  const QString candidates[] = {
      executableDir + QLatin1Char('/') + name,
      executableDir + QStringLiteral("/../share/ostrelay/") + name,
      QStringLiteral(OSTRELAY_DATA_INSTALL_DIR "/") + name,
      QStringLiteral(OSTRELAY_SOURCE_DIR "/") + sourcePath,
  };
  for (const QString& path : candidates)
    if (QFileInfo(path).isFile()) return QFileInfo(path).absoluteFilePath();
  return {};
}

QString FindFontConfig(const QString& executableDir) {
  return FindDataFile(executableDir, QStringLiteral("fonts.conf"),
                      QStringLiteral("platform/fonts/fonts.conf"));
}

void InstallFontConfig(const QString& executableDir) {
  if (qEnvironmentVariableIsSet("FONTCONFIG_FILE")) return;
  const QString conf = FindFontConfig(executableDir);
  if (!conf.isEmpty()) qputenv("FONTCONFIG_FILE", conf.toLocal8Bit());
}

}  // namespace ostrelay
