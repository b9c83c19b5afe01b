/*
 * Keeps one entry per window name, holding its group, its factory and a guarded pointer to the
 * open window. It creates, raises and closes the windows from those entries. The QPointer becomes
 * null once a closed window is deleted, and that is how Show knows it must build the window again.
 */
#include "ui/main/ChildWindows.h"

#include "ui/WindowPlace.h"

namespace ostrelay {

void ChildWindows::Register(const QString& name, const QString& group, Factory factory) {
  // Registering a name again replaces its entry and drops the tracking of any window already open
  // under that name.
  entries_[name] = Entry{group, std::move(factory), nullptr};
}

QWidget* ChildWindows::Show(const QString& name) {
  const auto it = entries_.find(name);
  if (it == entries_.end()) return nullptr;
  Entry& entry = it->second;
  if (!entry.group.isEmpty())
    for (auto& [other, e] : entries_)
      if (other != name && e.group == entry.group && e.window) e.window->close();
  if (!entry.window) {
    entry.window = entry.factory();
    // A factory may return null; the entry then stays empty and the caller gets null.
    if (!entry.window) return nullptr;
    // Destroyed when it closes; the next use creates it afresh.
    entry.window->setAttribute(Qt::WA_DeleteOnClose);
    // It opens over the window that owns it, which it stays above.
    if (const QWidget* owner = entry.window->parentWidget()) PlaceOver(*entry.window, *owner);
  }
  entry.window->show();
  entry.window->raise();
  entry.window->activateWindow();
  return entry.window;
}

QStringList ChildWindows::Names() const {
  QStringList names;
  for (const auto& [name, e] : entries_) names << name;
  return names;
}

QWidget* ChildWindows::Find(const QString& name) const {
  const auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : it->second.window.data();
}

void ChildWindows::CloseGroup(const QString& group) {
  for (auto& [name, e] : entries_)
    if (e.group == group && e.window) e.window->close();
}

void ChildWindows::CloseAll() {
  for (auto& [name, e] : entries_)
    if (e.window) e.window->close();
}

}  // namespace ostrelay
