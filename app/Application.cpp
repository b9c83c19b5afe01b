/*
 * Sets the application name and, from the build's application id, the desktop file name.
 */
#include "app/Application.h"

#include <QGuiApplication>

namespace ostrelay {

void NameApplication() {
  QGuiApplication::setApplicationName(QStringLiteral("ostrelay"));
  QGuiApplication::setDesktopFileName(QStringLiteral(OSTRELAY_APP_ID));
}

}  // namespace ostrelay
