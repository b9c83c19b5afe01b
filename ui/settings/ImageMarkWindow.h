#pragma once

#include <QPointer>

#include "marking/MarkEdits.h"
#include "ui/settings/MaskColourPicker.h"
#include "ui/settings/SettingsControls.h"

namespace ostrelay {

class FitWidthChoice;

// The image watermark window "图片水印设置" and the image logo window "图片LOGO设置": the choice of
// the mark picture, its mask colour in the swatch `Shape1` (picked with the transparent-colour
// picker), the position frame and OK and Cancel, which both close the picker. The watermark adds
// the blend strength.
class ImageMarkWindow : public PlacedMarkWindow {
  Q_OBJECT

 public:
  // `mark` is the image watermark or the image logo.
  ImageMarkWindow(SettingsWindowServices services, PlacedMark mark, QWidget* parent = nullptr);

  // "打开LOGO图片": the open dialog of the mark picture.
  void ChoosePicture();
  // "设置透明色": opens the transparent-colour picker on the mark picture, beside this window.
  void PickMaskColour();
  void Accept() override;

  const QString& MarkPicturePath() const { return markPicturePath_; }
  WinColor MaskColour() const;
  // The picker while it is open.
  MaskColourPicker* Picker() const { return picker_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowStored();
  void ClosePicker();
  // The watermark's preview: the chosen picture without its mask colour, on the selected photo.
  void ShowOwnSample();

  ImageMarkSettings& mark_;
  QString markPicturePath_;
  ColourSwatch* maskSwatch_ = nullptr;
  FitWidthChoice* fit_ = nullptr;
  QPointer<MaskColourPicker> picker_;
  QImage photo_;  // the selected photo's sample; null without one
};

using ImageWatermarkWindow = MarkWindowOf<ImageMarkWindow, PlacedMark::ImageWatermark>;
using ImageLogoWindow = MarkWindowOf<ImageMarkWindow, PlacedMark::ImageLogo>;

}  // namespace ostrelay
