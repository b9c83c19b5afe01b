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

QString FindFontConfig(const QString& executableDir) {
  const QString candidates[] = {
      executableDir + QStringLiteral("/fonts.conf"),
      executableDir + QStringLiteral("/../share/ostrelay/fonts.conf"),
      QStringLiteral(OSTRELAY_DATA_INSTALL_DIR "/fonts.conf"),
      QStringLiteral(OSTRELAY_SOURCE_DIR "/platform/fonts/fonts.conf"),
  };
  for (const QString& path : candidates)
    if (QFileInfo(path).isFile()) return QFileInfo(path).absoluteFilePath();
  return {};
}

void InstallFontConfig(const QString& executableDir) {
  if (qEnvironmentVariableIsSet("FONTCONFIG_FILE")) return;
  const QString conf = FindFontConfig(executableDir);
  if (!conf.isEmpty()) qputenv("FONTCONFIG_FILE", conf.toLocal8Bit());
}

}  // namespace ostrelay
