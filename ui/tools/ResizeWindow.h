#pragma once

#include <QWidget>
#include <cstdint>

#include "jpeg/JpegEncoder.h"
#include "tools/BatchResize.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace ostrelay {

class Dialogs;

// "图片批量修改尺寸": shrinks the selected or every .jpg picture of a folder in place, down to a
// file size or to a width or height in pixels.
class ResizeWindow : public QWidget {
  Q_OBJECT

 public:
  // Starts at `folder`, the main window's, and writes JPEG with the options `jpegFlags`.
  ResizeWindow(int32_t jpegFlags, const QString& folder, Dialogs& dialogs, QWidget* parent);

  int32_t JPEGFlags() const { return jpegFlags_; }
  const QString& Folder() const { return folder_; }

  // Handlers, named after their controls.
  void Command1_Click();  // "打开文件夹"
  void Combo1_Click();
  void Option1_Click();
  void Option2_Click();
  void Command3_Click();  // "单一文件"
  void Command2_Click();  // "批量处理"

 private:
  void Form_Load(const QString& folder);
  void ShowFolder(const QString& folder);
  // The target the boxes give, or empty after telling the user what is missing.
  std::optional<ResizeTarget> TargetFromBoxes();
  ResizeOutcome ResizeSelected(const ResizeTarget& target);

  Dialogs& dialogs_;
  int32_t jpegFlags_ = JpegFlag::kDefault;
  QString folder_;
  QComboBox* combo1_ = nullptr;
  QListWidget* file1_ = nullptr;
  QRadioButton* option1_ = nullptr;
  QRadioButton* option2_ = nullptr;
  QLineEdit* text1_ = nullptr;
  QLineEdit* text2_ = nullptr;
  QLineEdit* text3_ = nullptr;
};

}  // namespace ostrelay
