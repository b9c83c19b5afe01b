/*
 * Puts a Qt system tray icon behind the Tray interface. AddTrayIcon creates the icon once, with
 * the version tip and a click handler, and shows it. FindTrayMenu asks the callback for the menu,
 * and a click pops that menu up at the cursor. The icon has no parent, so the destructor deletes
 * it.
 */
#include "ui/shell/QtTray.h"

#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QVersionNumber>

namespace ostrelay {

QtTray::QtTray(QIcon icon, std::function<QMenu*()> firstMenu, QObject* parent)
    : QObject(parent), icon_(std::move(icon)), firstMenu_(std::move(firstMenu)) {}

QtTray::~QtTray() {
  delete trayIcon_;
}

QString QtTray::TipText() {
  // Only major and minor are shown, e.g. version 2.5.1 gives "Ostrelay     V2.5".
  const QVersionNumber version = QVersionNumber::fromString(QStringLiteral(OSTRELAY_VERSION));
  return QStringLiteral("Ostrelay     V%1.%2")
      .arg(version.majorVersion())
      .arg(version.minorVersion());
}

bool QtTray::AddTrayIcon() {
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return false;
  // Created once, so later calls only show the same icon again and the click handler is not
  // connected twice.
  if (!trayIcon_) {
    trayIcon_ = new QSystemTrayIcon(icon_);
    trayIcon_->setToolTip(TipText());
    connect(trayIcon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
              if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context)
                IconClicked();
            });
  }
  trayIcon_->show();
  // Reports whether the icon really became visible.
  return trayIcon_->isVisible();
}

bool QtTray::FindTrayMenu() {
  // QPointer clears menu_ if the menu is deleted, so a later click then does nothing.
  menu_ = firstMenu_ ? firstMenu_() : nullptr;
  return menu_ != nullptr;
}

void QtTray::RemoveTrayIcon() {
  if (trayIcon_) trayIcon_->hide();
}

void QtTray::IconClicked() {
  // Before the menu is known a click does nothing.
  if (menu_) menu_->popup(QCursor::pos());
}

}  // namespace ostrelay
