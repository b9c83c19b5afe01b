#pragma once

#include <QPointer>

#include "marking/MarkEdits.h"
#include "ui/settings/MaskColourPicker.h"
#include "ui/settings/SettingsControls.h"

namespace ostrelay {

class BlendControl;

class PositionFrame;

// What the image watermark and image logo windows share: the choice of the mark picture, its
// mask colour in the swatch `Shape1` (picked with the transparent-colour picker), the position
// frame and OK and Cancel, which both close the picker. The watermark adds the blend strength.
class ImageMarkWindow : public SettingsWindow {
  Q_OBJECT

 public:
  void Command1_Click();  // 打开LOGO图片
  void Command2_Click();  // 设置透明色
  void Command3_Click();  // 确定
  void Command4_Click();  // 取消

  const QString& MarkPicturePath() const { return markPicturePath_; }
  WinColor MaskColour() const;
  // The picker while it is open.
  MaskColourPicker* Picker() const { return picker_; }

 protected:
  // The window reads and writes `mark` and counts its OKs in `sign`, both in the settings of
  // `services`.
  ImageMarkWindow(SettingsWindowServices services, const char* name, const QString& caption,
                  ImageMarkSettings& mark, int16_t& sign, int16_t pickerMode, bool watermark,
                  QWidget* parent);

  void closeEvent(QCloseEvent* event) override;

 private:
  void Form_Load();
  void ClosePicker();

  ImageMarkSettings& mark_;
  int16_t& sign_;
  int16_t pickerMode_;
  QString markPicturePath_;
  ColourSwatch* shape1_ = nullptr;
  PositionFrame* frame1_ = nullptr;
  BlendControl* blend_ = nullptr;  // the watermark only
  QPointer<MaskColourPicker> picker_;
};

// "图片水印设置": the image watermark, placed at codes 0 to 9 and blended at a strength.
class ImageWatermarkWindow : public ImageMarkWindow {
  Q_OBJECT

 public:
  ImageWatermarkWindow(SettingsWindowServices services, QWidget* parent = nullptr);
};

// "图片LOGO设置": the image logo, drawn opaque at codes 0 to 8. It always opens with no picture
// chosen.
class ImageLogoWindow : public ImageMarkWindow {
  Q_OBJECT

 public:
  ImageLogoWindow(SettingsWindowServices services, QWidget* parent = nullptr);
};

}  // namespace ostrelay
