#pragma once

// Finding and working the controls of the windows as a user would.

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QWidget>
#include <QtTest>

namespace ostrelay::test {

template <typename T>
T* Find(QWidget& window, const char* name) {
  T* child = window.findChild<T*>(QLatin1String(name));
  if (!child) qWarning("no control %s", name);
  return child;
}

// One of a control array (`Option1`(3)), by its index.
template <typename T>
T* FindIndexed(QWidget& window, const char* name, int index) {
  for (T* c : window.findChildren<T*>(QLatin1String(name)))
    if (c->property("Index").toInt() == index) return c;
  qWarning("no control %s(%d)", name, index);
  return nullptr;
}

// A click on an option button's or check box's mark, near its left edge.
inline void ClickMark(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

inline void Click(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton);
}

// Replaces a text box's text by typing: select everything, then commit the text through the
// input method (which also carries Chinese).
inline void TypeInto(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  if (text.isEmpty()) {
    QTest::keyClick(box, Qt::Key_Delete);
    return;
  }
  QInputMethodEvent typed;
  typed.setCommitString(text);
  QApplication::sendEvent(box, &typed);
}

}  // namespace ostrelay::test
