#pragma once

#include <QDialog>
#include <functional>

#include "jpeg/JpegOptions.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;

namespace ostrelay {

// "JPEG选项": edits the main window's JPEG options word. The word is read when the window opens
// and written back by OK only.
class JpegOptionsDialog : public QDialog {
  Q_OBJECT

 public:
  JpegOptionsDialog(std::function<int32_t()> readFlags, std::function<void(int32_t)> writeFlags,
                    QWidget* parent = nullptr);

  void CmdReset_Click();
  void CmdOK_Click();
  void CmdCancel_Click();

 private:
  void UpdateSamplingLabel();
  void OptGray_Click(int index);

  std::function<void(int32_t)> writeFlags_;
  int32_t working_;  // the word the window was opened with
  QLineEdit* txtQuality_;
  QScrollBar* hsolQuality_;
  QCheckBox* chkAutoDht_;
  QRadioButton* optGray_[2];
  QCheckBox* chkHy2_;
  QCheckBox* chkVy2_;
  QLabel* lblMcu_;
};

}  // namespace ostrelay
