#pragma once

#include <QObject>
#include <functional>

class QLineEdit;

namespace ostrelay {

// The one filter of the number boxes: a typed character that is not a digit "0" to "9" is
// dropped, and `refused` is told (it may show "只能输入数字"). Everything that types no character
// passes as in any text box: Tab and Shift+Tab move the focus, the arrows, Home and End move the
// cursor, Delete and Backspace edit, and the shortcuts with Ctrl (copy, paste, cut, select all,
// undo) work. Text from an input method is held to the same rule as typing.
class DigitKeys : public QObject {
 public:
  DigitKeys(QLineEdit* box, std::function<void()> refused);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> refused_;
};

}  // namespace ostrelay
