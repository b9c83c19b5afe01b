#pragma once

#include <QWidget>

#include "app/AppServices.h"

class QPlainTextEdit;

namespace ostrelay {

// "关于" + the product title: the program's name, version and copyright, and the panel "完成"
// that shows the run log, saves it to a dated file in the program folder or empties it.
class FrmAbout : public QWidget {
  Q_OBJECT

 public:
  explicit FrmAbout(AppServices services, QWidget* parent = nullptr);

  // Handlers, named after their controls.
  void Command2_Click();  // "保存(&A)"
  void Command4_Click();  // "清空(&C)"

 private:
  void Form_Load();

  AppServices services_;
  QPlainTextEdit* text1_ = nullptr;
};

}  // namespace ostrelay
