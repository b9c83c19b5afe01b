/*
 * Edits an image watermark or image logo: the mark picture's path, its mask colour in a swatch,
 * the fit-width choice and the placement. Edits are written into the settings record chosen by the
 * window's mark. For a watermark, photo_ holds a sample of the selected photo, and ShowOwnSample
 * recomputes the blend preview when the picture or mask colour changes. The colour picker is a
 * separate window, created on demand and tracked through a QPointer; Accept and closeEvent both
 * close it.
 */
#include "ui/settings/ImageMarkWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/PictureBox.h"
#include "ui/Skin.h"
#include "ui/WindowPlace.h"
#include "ui/settings/BlendControl.h"
#include "ui/settings/FitWidthChoice.h"

namespace ostrelay {

ImageMarkWindow::ImageMarkWindow(SettingsWindowServices services, PlacedMark mark, QWidget* parent)
    : PlacedMarkWindow(services, mark, parent),
      mark_(IsWatermark() ? services.settings.imageWatermark : services.settings.imageLogo) {
  auto* layout = new QVBoxLayout(this);

  auto* open = NamedButton("Command1", QStringLiteral("打开LOGO图片"), this);
  auto* pick = NamedButton("Command2", QStringLiteral("设置透明色"), this);
  maskSwatch_ = new ColourSwatch(this);
  auto* pictureRow = new QHBoxLayout;
  pictureRow->addWidget(open);
  pictureRow->addWidget(pick);
  pictureRow->addWidget(maskSwatch_);
  pictureRow->addStretch();
  layout->addLayout(pictureRow);
  connect(open, &QPushButton::clicked, this, &ImageMarkWindow::ChoosePicture);
  connect(pick, &QPushButton::clicked, this, &ImageMarkWindow::PickMaskColour);

  fit_ = new FitWidthChoice(true, this);
  layout->addWidget(fit_);

  AddPlacement(layout, QStringLiteral("Error"));
  layout->addLayout(OkCancelRow("Command3", "Command4"));

  ShowStored();
  // The photo sample is taken after ShowStored, so the preview drawn there used the blend
  // control's own samples until ShowOwnSample replaces them.
  if (IsWatermark()) {
    photo_ = PhotoSample(SelectedPicture());
    ShowOwnSample();
  }
}

void ImageMarkWindow::ShowOwnSample() {
  // Does nothing without a selected photo or, for the logo, without a blend control.
  if (photo_.isNull() || !Blend()) return;
  // An empty path gives a null mark picture rather than a file read.
  const QImage mark = markPicturePath_.isEmpty() ? QImage() : LoadPicture(markPicturePath_);
  Blend()->SetSamples(photo_, PictureSampleOver(photo_, mark, maskSwatch_->Colour()));
}

WinColor ImageMarkWindow::MaskColour() const {
  return maskSwatch_->Colour();
}

void ImageMarkWindow::ShowStored() {
  ApplySkin(this);
  maskSwatch_->SetColour(kWhite);
  // Checked because only the watermark window has a blend control.
  if (Blend()) Blend()->UpdateBlendPreview();

  if (!HasStored()) return;
  const ImageMarkSettings& m = mark_;
  markPicturePath_ = m.picturePath;
  maskSwatch_->SetColour(m.maskColour);
  // The stored strength goes in as text, so it passes through the same reading as typing in the
  // box.
  if (IsWatermark()) Blend()->SetEntry(QString::number(m.blend));
  ShowStoredPlace(m.position, m.x, m.y);
  fit_->Show(m.fitWidth, m.widthPercent);
}

void ImageMarkWindow::ChoosePicture() {
  const std::optional<QString> path =
      DialogService().OpenFile(QStringLiteral("打开LOGO图片"), MarkPictureFilter(), QString());
  // A cancelled dialog or an empty path keeps the picture chosen before.
  if (!path || path->isEmpty()) return;
  markPicturePath_ = *path;
  ShowOwnSample();
}

void ImageMarkWindow::PickMaskColour() {
  if (markPicturePath_.isEmpty()) {
    Notice(msg::ChoosePictureFirst(), QStringLiteral("Error"));
    return;
  }
  const QImage picture = LoadPicture(markPicturePath_);
  if (picture.isNull()) {
    Notice(msg::PictureUnreadable(), QStringLiteral("Error"));
    return;
  }
  // The QPointer becomes null once the picker deletes itself on close, so a fresh one is made on
  // the next request.
  if (!picker_) {
    picker_ = new MaskColourPicker(this);
    picker_->setAttribute(Qt::WA_DeleteOnClose);
  }
  // The picker tells the two windows apart by its mode: 1 the watermark, 2 the logo.
  picker_->SetPickerMode(IsWatermark() ? 1 : 2, [this](WinColor colour) {
    maskSwatch_->SetColour(colour);
    ShowOwnSample();
  });
  picker_->ShowPicture(picture);
  // Beside this window: its top at this window's top, its left at this window's right edge.
  const QRect outer = frameGeometry();
  // Example: with the frame's right edge at x 499, the picker's left edge goes to x 500.
  picker_->move(outer.right() + 1, outer.top());
  KeepOnScreen(*picker_, screen());
  picker_->show();
  picker_->raise();
}

void ImageMarkWindow::ClosePicker() {
  if (picker_) picker_->close();
}

void ImageMarkWindow::Accept() {
  // Closed first, so the picker goes away even when Accept then refuses to store.
  ClosePicker();
  if (markPicturePath_.isEmpty()) {
    Notice(IsWatermark() ? msg::WatermarkPictureMissing() : msg::ChoosePictureFirst(),
           QStringLiteral("Error"));
    return;
  }
  ImageMarkEdit edit;
  // A false return stops without storing or closing.
  if (!TakePlacement(edit)) return;
  edit.picturePath = markPicturePath_;
  edit.maskColour = maskSwatch_->Colour();
  edit.fitWidth = fit_->Fit();
  edit.widthPercent = fit_->Percent();
  StoreImageMark(mark_, edit, IsWatermark());
  Stored();
  close();
}

void ImageMarkWindow::closeEvent(QCloseEvent* event) {
  // However the window closes, the picker closes with it.
  ClosePicker();
  SettingsWindow::closeEvent(event);
}

}  // namespace ostrelay
