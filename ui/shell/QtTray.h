#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <functional>

#include "platform/Tray.h"

class QMenu;
class QSystemTrayIcon;

namespace ostrelay {

// The tray icon on a desktop with a notification area. A click (left or right) pops up the menu
// that FindTrayMenu found, at the cursor. Without a notification area the icon is refused.
class QtTray : public QObject, public Tray {
  Q_OBJECT

 public:
  // `firstMenu` gives the menu to pop up (the main window's "文件(&F)" menu).
  QtTray(QIcon icon, std::function<QMenu*()> firstMenu, QObject* parent = nullptr);
  ~QtTray() override;

  bool AddTrayIcon() override;
  bool FindTrayMenu() override;
  void RemoveTrayIcon() override;

  // The tip: "Ostrelay     V" with the major and minor version.
  static QString TipText();

  // What a click on the icon does; public so that tests can click where no tray exists.
  void IconClicked();

 private:
  QIcon icon_;
  std::function<QMenu*()> firstMenu_;
  QPointer<QMenu> menu_;
  QSystemTrayIcon* trayIcon_ = nullptr;
};

}  // namespace ostrelay
