#include "platform/Busy.h"

#include <QCursor>
#include <QGuiApplication>

namespace ostrelay {
namespace {

int g_depth = 0;  // the program works on one thread

bool HasGuiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()); }

}  // namespace

void BeginBusy() {
  if (g_depth++ == 0 && HasGuiApplication()) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void EndBusy() {
  if (g_depth == 0) return;
  if (--g_depth == 0 && HasGuiApplication()) QGuiApplication::restoreOverrideCursor();
}

int BusyDepth() { return g_depth; }

}  // namespace ostrelay
