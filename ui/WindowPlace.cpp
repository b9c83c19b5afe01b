#include "ui/WindowPlace.h"

#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace ostrelay {
namespace {

// The frame a window gets around its client area. A window never shown has none yet: it will
// get the one the window manager gives its owner.
QMargins FrameMargins(const QWidget& window, const QWidget* owner) {
  const auto margins = [](const QWidget& w) {
    const QRect frame = w.frameGeometry();
    const QRect client = w.geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                    frame.right() - client.right(), frame.bottom() - client.bottom());
  };
  const QMargins own = margins(window);
  if (!own.isNull() || !owner) return own;
  return margins(*owner);
}

// Moves `frame` (and shrinks it when it is larger) into `area`.
QRect Inside(QRect frame, const QRect& area) {
  frame.setWidth(std::min(frame.width(), area.width()));
  frame.setHeight(std::min(frame.height(), area.height()));
  frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() - frame.width() + 1));
  frame.moveTop(std::clamp(frame.top(), area.top(), area.bottom() - frame.height() + 1));
  return frame;
}

void PlaceFrame(QWidget& window, const QRect& frame, const QMargins& margins) {
  const QSize client = frame.marginsRemoved(margins).size();
  if (client != window.size()) window.resize(client);
  // A window's position is that of its frame.
  window.move(frame.topLeft());
}

}  // namespace

void PlaceOver(QWidget& window, const QWidget& owner) {
  if (!window.isVisible() && !window.testAttribute(Qt::WA_Resized)) window.adjustSize();
  const QMargins margins = FrameMargins(window, &owner);
  QRect frame(QPoint(), window.size().grownBy(margins));
  frame.moveCenter(owner.frameGeometry().center());
  const QScreen* screen = owner.screen();
  if (screen) frame = Inside(frame, screen->availableGeometry());
  PlaceFrame(window, frame, margins);
}

void KeepOnScreen(QWidget& window, const QScreen* screen) {
  if (!screen) return;
  const QMargins margins = FrameMargins(window, window.parentWidget());
  const QRect frame(window.pos(), window.size().grownBy(margins));
  const QRect inside = Inside(frame, screen->availableGeometry());
  if (inside != frame) PlaceFrame(window, inside, margins);
}

}  // namespace ostrelay
