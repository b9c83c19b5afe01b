#pragma once

#include "marking/MarkEdits.h"
#include "ui/settings/SettingsControls.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace ostrelay {

// "广告条设置": the text, colours, font, style and text place of the advertising bars.
class BarsWindow : public SettingsWindow {
  Q_OBJECT

 public:
  BarsWindow(SettingsWindowServices services, QWidget* parent = nullptr);

  // The window's working state (what "确定" stores, apart from the two texts).
  const BarsEdit& State() const { return state_; }

  void Command1_Click();  // 确定
  void Command2_Click();  // 取消

 private:
  void Form_Load();
  void Check1_Click();
  void Option1_Click(int index);
  void Option4_Click(int index);
  void Command3_Click();  // text colour
  void Command4_Click();  // font
  void Command5_Click();  // bar colour
  void ShowPreviewColours();

  BarsEdit state_;
  WinColor previewBack_ = kBlack;
  WinColor previewText_ = kWhite;
  QCheckBox* check1_[2] = {};
  QLineEdit* text1_ = nullptr;
  QLineEdit* text2_ = nullptr;
  QLineEdit* txtExample_ = nullptr;
  QRadioButton* option4_[3] = {};  // 1 and 2 are used
  QRadioButton* option1_[3] = {};
};

}  // namespace ostrelay
