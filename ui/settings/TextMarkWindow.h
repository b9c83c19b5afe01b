#pragma once

#include "marking/MarkEdits.h"
#include "ui/settings/SettingsControls.h"

class QLineEdit;

namespace ostrelay {

class BlendControl;
class PositionFrame;

// What the text watermark and text logo windows share: the text box `StrText` that shows the
// text in the chosen font and colour, the font and colour buttons, the position frame and OK
// and Cancel. The watermark adds the blend strength.
class TextMarkWindow : public SettingsWindow {
  Q_OBJECT

 public:
  void Command1_Click();  // 确定
  void Command2_Click();  // 取消

  const FontSpec& WorkingFont() const { return workingFont_; }
  WinColor WorkingColour() const { return workingColour_; }

 protected:
  // The window reads and writes `mark` and counts its OKs in `sign`, both in the settings of
  // `services`.
  TextMarkWindow(SettingsWindowServices services, const char* name, const QString& caption,
                 TextMarkSettings& mark, int16_t& sign, float startSize, bool watermark,
                 QWidget* parent);

 private:
  void Form_Load();
  void Command3_Click();  // font
  void Command4_Click();  // colour
  void ShowTextColours();

  TextMarkSettings& mark_;
  int16_t& sign_;
  float startSize_;
  FontSpec workingFont_;
  WinColor workingColour_ = kBlack;
  WinColor textBack_ = kWhite;
  QLineEdit* strText_ = nullptr;
  PositionFrame* frame1_ = nullptr;
  BlendControl* blend_ = nullptr;  // the watermark only
};

// "文字水印设置": the text watermark, placed at codes 0 to 9 and blended at a strength.
class TextWatermarkWindow : public TextMarkWindow {
  Q_OBJECT

 public:
  TextWatermarkWindow(SettingsWindowServices services, QWidget* parent = nullptr);
};

// "文字LOGO设置": the text logo, drawn opaque at codes 0 to 8.
class TextLogoWindow : public TextMarkWindow {
  Q_OBJECT

 public:
  TextLogoWindow(SettingsWindowServices services, QWidget* parent = nullptr);
};

}  // namespace ostrelay
