/*
 * A top-level window showing one picture in a framed label. An event filter catches clicks on the
 * label, shifts them past the frame and turns them into a colour pick. Clicks elsewhere in the
 * window go to mouseReleaseEvent. A pick reaches the window that opened the picker only through
 * the callback set by SetPickerMode, and only in modes 1 and 2.
 */
#include "ui/settings/MaskColourPicker.h"

#include <QMouseEvent>

#include "ui/Skin.h"

namespace ostrelay {
namespace {

// One frame width serves the label's line width, its size and the click offset, so the three stay
// in step.
constexpr int kFrame = 2;

}  // namespace

MaskColourPicker::MaskColourPicker(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("FrmPic"));
  setWindowTitle(QStringLiteral("设置透明色"));
  pictureBox_ = new QLabel(this);
  pictureBox_->setObjectName(QStringLiteral("Picture1"));
  pictureBox_->setFrameShape(QFrame::Panel);
  pictureBox_->setFrameShadow(QFrame::Sunken);
  pictureBox_->setLineWidth(kFrame);
  // Top-left alignment puts picture pixel (0, 0) just inside the frame, which the offset in
  // eventFilter relies on.
  pictureBox_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  pictureBox_->setAutoFillBackground(true);
  pictureBox_->setCursor(Qt::CrossCursor);
  pictureBox_->installEventFilter(this);
  ApplySkin(this);
}

void MaskColourPicker::SetPickerMode(int16_t mode, Target target) {
  pickerMode_ = mode;
  target_ = std::move(target);
}

void MaskColourPicker::ShowPicture(const QImage& picture) {
  // RGB32 is opaque, so every picked pixel has full alpha.
  picture_ = picture.convertToFormat(QImage::Format_RGB32);
  pictureBox_->setPixmap(QPixmap::fromImage(picture_));
  // Example: a 100x50 picture gives a 104x54 box, and the window is fixed at 104x54.
  pictureBox_->setGeometry(0, 0, picture_.width() + 2 * kFrame, picture_.height() + 2 * kFrame);
  setFixedSize(pictureBox_->size());
  pictureBox_->update();
}

WinColor MaskColourPicker::PointColour(int x, int y) const {
  if (picture_.valid(x, y)) return FromQColor(picture_.pixelColor(x, y));
  // For example, a click on the frame at label point (1, 1) becomes (-1, -1), outside the picture,
  // and yields the background colour.
  return FromQColor(pictureBox_->palette().color(pictureBox_->backgroundRole()));
}

void MaskColourPicker::ClickPicture(Qt::MouseButton button, int x, int y) {
  if (button == Qt::RightButton) {
    close();
    return;
  }
  if (button != Qt::LeftButton) return;
  const WinColor colour = PointColour(x, y);
  pictureBox_->update();
  // The window stays open, so a later left click replaces the colour picked before.
  if ((pickerMode_ == 1 || pickerMode_ == 2) && target_) target_(colour);
}

void MaskColourPicker::ClickWindow(Qt::MouseButton button) {
  if (button == Qt::RightButton) close();
}

bool MaskColourPicker::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pictureBox_ && event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Coordinates inside the picture box's frame.
    const QPoint at = mouse->position().toPoint() - QPoint(kFrame, kFrame);
    ClickPicture(mouse->button(), at.x(), at.y());
    // Consuming the release keeps it from also reaching the window's mouseReleaseEvent.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void MaskColourPicker::mouseReleaseEvent(QMouseEvent* event) {
  ClickWindow(event->button());
}

}  // namespace ostrelay
