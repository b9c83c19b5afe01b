/*
 * Opens addresses through Qt's desktop services and finds the shipped help page.
 */
#include "platform/Desktop.h"

#include <QDesktopServices>

#include "platform/FontSpec.h"

namespace ostrelay {

void QtDesktop::Open(const QUrl& url) {
  // The result of openUrl is dropped, so a failure shows nothing.
  QDesktopServices::openUrl(url);
}

QString FindHelpPage(const QString& executableDir) {
  return FindDataFile(executableDir, QStringLiteral("help/index.html"),
                      QStringLiteral("docs/help/index.html"));
}

}  // namespace ostrelay
