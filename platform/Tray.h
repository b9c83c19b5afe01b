#pragma once

namespace ostrelay {

// The icon in the desktop's notification area that stands for the main window while a batch run
// hides it. Clicking it pops up the main window's first menu at the cursor.
class Tray {
 public:
  virtual ~Tray() = default;
  // Shows the icon; false when the desktop refuses it (no notification area).
  virtual bool AddTrayIcon() = 0;
  // Finds the menu the icon pops up; false when there is none.
  virtual bool FindTrayMenu() = 0;
  virtual void RemoveTrayIcon() = 0;
};

// Where there is no desktop (the command line): every icon is refused.
class NoTray : public Tray {
 public:
  bool AddTrayIcon() override { return false; }
  bool FindTrayMenu() override { return false; }
  void RemoveTrayIcon() override {}
};

}  // namespace ostrelay
