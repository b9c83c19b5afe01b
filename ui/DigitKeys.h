#pragma once

#include <QObject>
#include <functional>

class QLineEdit;

namespace ostrelay {

// Watches a size box's typing: every character key whose code is outside `first`..`last` is
// dropped, and `refused` is told (it may show a message). Keys without a character (arrows,
// Delete) pass. Text from an input method is held to the same rule.
class DigitKeys : public QObject {
 public:
  DigitKeys(QLineEdit* box, char16_t first, char16_t last, std::function<void()> refused);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Accepts(const QString& typed) const;

  char16_t first_;
  char16_t last_;
  std::function<void()> refused_;
};

}  // namespace ostrelay
