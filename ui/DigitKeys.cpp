#include "ui/DigitKeys.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace ostrelay {
namespace {

// Whether `typed`, as a key or an input method would put it into a box, holds a character that a
// number box drops. Control characters (Tab, Backspace) type nothing and are not judged.
bool Refuses(const QString& typed) {
  for (const QChar c : typed)
    if (c.isPrint() && (c < QLatin1Char('0') || c > QLatin1Char('9'))) return true;
  return false;
}

}  // namespace

DigitKeys::DigitKeys(QLineEdit* box, std::function<void()> refused)
    : QObject(box), refused_(std::move(refused)) {
  box->installEventFilter(this);
}

bool DigitKeys::eventFilter(QObject* watched, QEvent* event) {
  QString typed;
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // A shortcut types nothing, whatever text the key carries (Ctrl+V carries "\x16").
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    // Tab, Backspace, Enter and Escape carry control characters; the arrows, Home, End and
    // Delete carry none. Neither is judged.
    typed = key->text();
  } else if (event->type() == QEvent::InputMethod) {
    typed = static_cast<const QInputMethodEvent*>(event)->commitString();
  } else {
    return QObject::eventFilter(watched, event);
  }
  if (!Refuses(typed)) return false;
  if (refused_) refused_();
  return true;
}

}  // namespace ostrelay
