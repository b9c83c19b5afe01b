/*
 * Owns the services a window test needs and builds the main window lazily on them, so settings can
 * be prepared first; Restart throws the window away and starts with fresh settings on the same
 * program folder.
 */
#include "support/WindowFixture.h"

#include <QAction>

#include "app/Windows.h"
#include "ui/main/MainWindow.h"

namespace ostrelay::test {

// Defined here, where MainWindow is complete, because the unique_ptr must destroy it.
WindowFixture::WindowFixture() = default;

WindowFixture::~WindowFixture() = default;

MainWindow& WindowFixture::Main() {
  if (!main_) {
    main_ = std::make_unique<MainWindow>(AppServices{settings_, log_, dialogs_, desktop_, clock_});
    RegisterAllWindows(*main_);
  }
  return *main_;
}

MainWindow& WindowFixture::Restart() {
  // The old window goes before the settings are replaced, so it never sees the new record.
  main_.reset();
  settings_ = MarkSettings();
  return Main();
}

MainWindow& WindowFixture::ShowMain() {
  Main().show();
  return *main_;
}

QWidget& WindowFixture::OpenFromMenu(const char* menuEntry, const char* name) {
  auto* entry = Main().findChild<QAction*>(QLatin1String(menuEntry));
  // A missing entry or window aborts the test run at once.
  if (!entry) qFatal("no menu entry %s", menuEntry);
  entry->trigger();
  QWidget* window = main_->Children().Find(QLatin1String(name));
  if (!window) qFatal("%s did not open %s", menuEntry, name);
  return *window;
}

}  // namespace ostrelay::test
