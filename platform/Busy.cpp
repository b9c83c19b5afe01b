#include "platform/Busy.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>

namespace ostrelay {
namespace {

int g_depth = 0;  // touched on the application's thread only

bool HasGuiApplication() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

// The pointer belongs to the application's thread; work on other threads shows its progress
// its own way.
bool OnApplicationThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return !app || QThread::currentThread() == app->thread();
}

}  // namespace

void BeginBusy() {
  if (!OnApplicationThread()) return;
  if (g_depth++ == 0 && HasGuiApplication())
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void EndBusy() {
  if (!OnApplicationThread()) return;
  if (g_depth == 0) return;
  if (--g_depth == 0 && HasGuiApplication()) QGuiApplication::restoreOverrideCursor();
}

int BusyDepth() {
  return g_depth;
}

}  // namespace ostrelay
