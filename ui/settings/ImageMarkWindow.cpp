#include "ui/settings/ImageMarkWindow.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/PictureBox.h"
#include "ui/Skin.h"
#include "ui/settings/BlendControl.h"
#include "ui/settings/MaskColourPicker.h"
#include "ui/settings/PositionFrame.h"

namespace ostrelay {

ImageMarkWindow::ImageMarkWindow(SettingsWindowServices services, const char* name,
                                 const QString& caption, ImageMarkSettings& mark, int16_t& sign,
                                 int16_t pickerMode, bool watermark, QWidget* parent)
    : SettingsWindow(std::move(services), name, caption, parent),
      mark_(mark),
      sign_(sign),
      pickerMode_(pickerMode) {
  auto* layout = new QVBoxLayout(this);

  auto* command1 = NamedButton("Command1", QStringLiteral("打开LOGO图片"), this);
  auto* command2 = NamedButton("Command2", QStringLiteral("设置透明色"), this);
  shape1_ = new ColourSwatch(this);
  auto* pictureRow = new QHBoxLayout;
  pictureRow->addWidget(command1);
  pictureRow->addWidget(command2);
  pictureRow->addWidget(shape1_);
  pictureRow->addStretch();
  layout->addLayout(pictureRow);

  if (watermark) {
    blend_ = new BlendControl(DialogService(), QStringLiteral("Error"), this);
    layout->addWidget(blend_);
  }

  frame1_ = new PositionFrame(DialogService(), watermark, this);
  layout->addWidget(frame1_);

  auto* command3 = NamedButton("Command3", QStringLiteral("确定"), this);
  auto* command4 = NamedButton("Command4", QStringLiteral("取消"), this);
  auto* okCancel = new QHBoxLayout;
  okCancel->addStretch();
  okCancel->addWidget(command3);
  okCancel->addWidget(command4);
  layout->addLayout(okCancel);

  connect(command1, &QPushButton::clicked, this, &ImageMarkWindow::Command1_Click);
  connect(command2, &QPushButton::clicked, this, &ImageMarkWindow::Command2_Click);
  connect(command3, &QPushButton::clicked, this, &ImageMarkWindow::Command3_Click);
  connect(command4, &QPushButton::clicked, this, &ImageMarkWindow::Command4_Click);

  Form_Load();
}

WinColor ImageMarkWindow::MaskColour() const {
  return shape1_->Colour();
}

void ImageMarkWindow::Form_Load() {
  ApplySkin(this);
  shape1_->SetColour(kWhite);
  if (blend_) blend_->UpdateBlendPreview();

  if (sign_ <= 0) return;
  const ImageMarkSettings& m = mark_;
  const bool watermark = blend_ != nullptr;
  // The image logo does not take its stored picture: it opens with none chosen.
  if (watermark) markPicturePath_ = m.picturePath;
  // A position never set up (stored empty) shows as "绝对位置".
  const int code = LoadedPositionCode(m.position, frame1_->HighestCode());
  frame1_->Select(code);
  shape1_->SetColour(m.maskColour);
  if (watermark) blend_->SetEntry(QString::number(m.blend));
  frame1_->ShowOffsets(code, m.x, m.y);
}

void ImageMarkWindow::Command1_Click() {
  const std::optional<QString> path =
      DialogService().OpenFile(QStringLiteral("打开LOGO图片"), MarkPictureFilter(), QString());
  if (!path || path->isEmpty()) return;
  markPicturePath_ = *path;
}

void ImageMarkWindow::Command2_Click() {
  if (markPicturePath_.isEmpty()) {
    Notice(msg::ChoosePictureFirst(), QStringLiteral("Error"));
    return;
  }
  const QImage picture = LoadPicture(markPicturePath_);
  if (picture.isNull()) {
    Notice(msg::PictureUnreadable(), QStringLiteral("Error"));
    return;
  }
  if (!picker_) {
    picker_ = new MaskColourPicker(this);
    picker_->setAttribute(Qt::WA_DeleteOnClose);
  }
  picker_->SetPickerMode(pickerMode_, [this](WinColor colour) { shape1_->SetColour(colour); });
  picker_->ShowPicture(picture);
  // Beside this window: its top at this window's top, its left at this window's right edge.
  const QRect outer = frameGeometry();
  picker_->move(outer.right() + 1, outer.top());
  picker_->show();
  picker_->raise();
}

void ImageMarkWindow::ClosePicker() {
  if (picker_) picker_->close();
}

void ImageMarkWindow::Command3_Click() {
  ClosePicker();
  if (markPicturePath_.isEmpty()) {
    Notice(blend_ ? msg::WatermarkPictureMissing() : msg::ChoosePictureFirst(),
           QStringLiteral("Error"));
    return;
  }
  const std::optional<Offsets> offsets = frame1_->ChosenOffsets();
  if (!offsets) {
    Notice(msg::OffsetRange(), QStringLiteral("Error"));
    return;
  }
  TickMark();
  ++sign_;
  ImageMarkEdit edit;
  edit.picturePath = markPicturePath_;
  edit.maskColour = shape1_->Colour();
  edit.position = static_cast<int16_t>(frame1_->PositionChoice());
  edit.offsets = *offsets;
  if (blend_) edit.blend = static_cast<int16_t>(blend_->Value());
  StoreImageMark(mark_, edit, blend_ != nullptr);
  close();
}

void ImageMarkWindow::Command4_Click() {
  close();
}

void ImageMarkWindow::closeEvent(QCloseEvent* event) {
  // However the window closes, the picker closes with it.
  ClosePicker();
  SettingsWindow::closeEvent(event);
}

ImageWatermarkWindow::ImageWatermarkWindow(SettingsWindowServices services, QWidget* parent)
    : ImageMarkWindow(services, "FrmImgWM", QStringLiteral("图片水印设置"),
                      services.settings.imageWatermark, services.settings.signs.imageWatermark, 1,
                      true, parent) {}

ImageLogoWindow::ImageLogoWindow(SettingsWindowServices services, QWidget* parent)
    : ImageMarkWindow(services, "FrmImgLogo", QStringLiteral("图片LOGO设置"),
                      services.settings.imageLogo, services.settings.signs.imageLogo, 2, false,
                      parent) {}

}  // namespace ostrelay
