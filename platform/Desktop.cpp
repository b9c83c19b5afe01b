#include "platform/Desktop.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace ostrelay {

void QtDesktop::Open(const QUrl& url) { QDesktopServices::openUrl(url); }

QString FindHelpPage(const QString& executableDir) {
  const QString candidates[] = {
      executableDir + QStringLiteral("/help/index.html"),
      executableDir + QStringLiteral("/../share/ostrelay/help/index.html"),
      QStringLiteral(OSTRELAY_DATA_INSTALL_DIR "/help/index.html"),
      QStringLiteral(OSTRELAY_SOURCE_DIR "/docs/help/index.html"),
  };
  for (const QString& path : candidates)
    if (QFileInfo(path).isFile()) return QFileInfo(path).absoluteFilePath();
  return {};
}

}  // namespace ostrelay
