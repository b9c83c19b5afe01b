#include "platform/Startup.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/FontSpec.h"

namespace ostrelay {

bool HasDisplay() {
  return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void PrepareProcess(const char* argv0) {
  // The application object does not exist yet, so the executable's folder comes from argv[0]
  // or, more reliably, from /proc.
  QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
  if (exe.isEmpty() && argv0) exe = QFileInfo(QString::fromLocal8Bit(argv0)).absoluteFilePath();
  InstallFontConfig(QFileInfo(exe).absolutePath());
}

void InstallChineseTranslations(QCoreApplication& app) {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  for (const char* name : {"qtbase_zh_CN", "qt_zh_CN"}) {
    auto* translator = new QTranslator(&app);
    if (translator->load(QLatin1String(name), folder))
      app.installTranslator(translator);
    else
      delete translator;
  }
}

}  // namespace ostrelay
