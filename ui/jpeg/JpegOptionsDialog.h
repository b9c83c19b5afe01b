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

// "JPEG选项": edits the main window's JPEG options word and its choice to keep the sources'
// metadata. Both are read when the window opens and written back by OK only.
class JpegOptionsDialog : public QDialog {
  Q_OBJECT

 public:
  JpegOptionsDialog(std::function<int32_t()> readFlags, std::function<void(int32_t)> writeFlags,
                    std::function<bool()> readKeepMetadata,
                    std::function<void(bool)> writeKeepMetadata, QWidget* parent = nullptr);

  // Shows the word the window was opened with again.
  void Reset();
  // Writes the word the controls make back, and closes.
  void Store();
  void Cancel();

 private:
  void UpdateSamplingLabel();
  // 0 colour, 1 greyscale.
  void ColourModeChosen(int index);

  std::function<void(int32_t)> writeFlags_;
  std::function<void(bool)> writeKeepMetadata_;
  int32_t working_;   // the word the window was opened with
  bool workingKeep_;  // the choice the window was opened with
  QLineEdit* qualityBox_;
  QScrollBar* qualityBar_;
  QCheckBox* optimiseHuffmanBox_;
  QRadioButton* colourButtons_[2];
  QCheckBox* halveWidthBox_;
  QCheckBox* halveHeightBox_;
  QLabel* samplingLabel_;
  QCheckBox* keepMetadataBox_;
};

}  // namespace ostrelay
