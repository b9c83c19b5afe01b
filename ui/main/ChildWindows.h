#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

namespace ostrelay {

// The windows the main window opens on demand, by name. Windows of one group are exclusive:
// opening one closes the others of its group (the five mark settings windows, the four tools),
// discarding what was not confirmed. A window opened again while it is open comes to the front.
// A window is made with the main window as its parent, so that it stays above it; it opens
// centred over it, on its screen.
class ChildWindows {
 public:
  using Factory = std::function<QWidget*()>;

  // `group` may be empty for a window that excludes nobody.
  void Register(const QString& name, const QString& group, Factory factory);

  // Opens the window `name` (creating it when it is not open) and closes the rest of its group.
  QWidget* Show(const QString& name);
  // The window `name` when it is open.
  QWidget* Find(const QString& name) const;
  bool IsRegistered(const QString& name) const { return entries_.count(name) != 0; }
  // Every registered window, by name.
  QStringList Names() const;
  void CloseAll();
  // Closes the open windows of `group`, discarding what they did not confirm.
  void CloseGroup(const QString& group);

 private:
  struct Entry {
    QString group;
    Factory factory;
    QPointer<QWidget> window;
  };
  std::map<QString, Entry> entries_;
};

}  // namespace ostrelay
