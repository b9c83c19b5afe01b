#include "ui/DigitKeys.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace ostrelay {

DigitKeys::DigitKeys(QLineEdit* box, char16_t first, char16_t last, std::function<void()> refused)
    : QObject(box), first_(first), last_(last), refused_(std::move(refused)) {
  box->installEventFilter(this);
}

bool DigitKeys::Accepts(const QString& typed) const {
  for (QChar c : typed)
    if (c.unicode() < first_ || c.unicode() > last_) return false;
  return true;
}

bool DigitKeys::eventFilter(QObject* watched, QEvent* event) {
  QString typed;
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Delete edits without typing a character; Backspace types one (code 8) and is judged.
    if (key->key() == Qt::Key_Delete) return false;
    typed = key->key() == Qt::Key_Backspace ? QStringLiteral("\b") : key->text();
  } else if (event->type() == QEvent::InputMethod) {
    typed = static_cast<QInputMethodEvent*>(event)->commitString();
  } else {
    return QObject::eventFilter(watched, event);
  }
  if (typed.isEmpty() || Accepts(typed)) return false;
  if (refused_) refused_();
  return true;
}

}  // namespace ostrelay
