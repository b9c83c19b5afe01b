#include "ui/settings/MaskColourPicker.h"

#include <QMouseEvent>

#include "ui/Skin.h"

namespace ostrelay {
namespace {

constexpr int kFrame = 2;

}  // namespace

MaskColourPicker::MaskColourPicker(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("FrmPic"));
  setWindowTitle(QStringLiteral("设置透明色"));
  picture1_ = new QLabel(this);
  picture1_->setObjectName(QStringLiteral("Picture1"));
  picture1_->setFrameShape(QFrame::Panel);
  picture1_->setFrameShadow(QFrame::Sunken);
  picture1_->setLineWidth(kFrame);
  picture1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  picture1_->setAutoFillBackground(true);
  picture1_->setCursor(Qt::CrossCursor);
  picture1_->installEventFilter(this);
  ApplySkin(this);
}

void MaskColourPicker::SetPickerMode(int16_t mode, Target target) {
  pickerMode_ = mode;
  target_ = std::move(target);
}

void MaskColourPicker::ShowPicture(const QImage& picture) {
  picture_ = picture.convertToFormat(QImage::Format_RGB32);
  picture1_->setPixmap(QPixmap::fromImage(picture_));
  picture1_->setGeometry(0, 0, picture_.width() + 2 * kFrame, picture_.height() + 2 * kFrame);
  setFixedSize(picture1_->size());
  picture1_->update();
}

WinColor MaskColourPicker::PointColour(int x, int y) const {
  if (picture_.valid(x, y)) return FromQColor(picture_.pixelColor(x, y));
  return FromQColor(picture1_->palette().color(picture1_->backgroundRole()));
}

void MaskColourPicker::Picture1_MouseUp(Qt::MouseButton button, int x, int y) {
  if (button == Qt::RightButton) {
    close();
    return;
  }
  if (button != Qt::LeftButton) return;
  const WinColor colour = PointColour(x, y);
  picture1_->update();
  if ((pickerMode_ == 1 || pickerMode_ == 2) && target_) target_(colour);
}

void MaskColourPicker::Form_MouseUp(Qt::MouseButton button) {
  if (button == Qt::RightButton) close();
}

bool MaskColourPicker::eventFilter(QObject* watched, QEvent* event) {
  if (watched == picture1_ && event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Coordinates inside the picture box's frame.
    const QPoint at = mouse->position().toPoint() - QPoint(kFrame, kFrame);
    Picture1_MouseUp(mouse->button(), at.x(), at.y());
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void MaskColourPicker::mouseReleaseEvent(QMouseEvent* event) {
  Form_MouseUp(event->button());
}

}  // namespace ostrelay
