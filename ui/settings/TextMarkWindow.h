#pragma once

#include "marking/MarkEdits.h"
#include "ui/settings/SettingsControls.h"

class QLineEdit;

namespace ostrelay {

class FitWidthChoice;

// The text watermark window "文字水印设置" and the text logo window "文字LOGO设置": the text box
// `StrText` that shows the text in the chosen font and colour, the font and colour buttons, the
// position frame and OK and Cancel. The watermark adds the blend strength.
class TextMarkWindow : public PlacedMarkWindow {
  Q_OBJECT

 public:
  // `mark` is the text watermark or the text logo.
  TextMarkWindow(SettingsWindowServices services, PlacedMark mark, QWidget* parent = nullptr);

  void Accept() override;

  const FontSpec& WorkingFont() const { return workingFont_; }
  WinColor WorkingColour() const { return workingColour_; }

 private:
  void ShowStored();
  void ChooseFont();
  void ChooseColour();
  void ShowTextColours();
  // The watermark's preview: the text as it is typed, on the selected photo.
  void ShowOwnSample();

  TextMarkSettings& mark_;
  float startSize_;
  FontSpec workingFont_;
  WinColor workingColour_ = kBlack;
  WinColor textBack_ = kWhite;
  QLineEdit* textBox_ = nullptr;
  QImage photo_;  // the selected photo's sample; null without one
  FitWidthChoice* fit_ = nullptr;
};

using TextWatermarkWindow = MarkWindowOf<TextMarkWindow, PlacedMark::TextWatermark>;
using TextLogoWindow = MarkWindowOf<TextMarkWindow, PlacedMark::TextLogo>;

}  // namespace ostrelay
