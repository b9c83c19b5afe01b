#pragma once

#include <QImage>
#include <QLabel>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "platform/WinColor.h"

namespace ostrelay {

// The transparent-colour picker: a bare window with one picture box, `Picture1`, showing a mark
// picture. A left click on a pixel picks its colour as the mask colour and leaves the window
// open, so the last pick wins; a right click closes the window.
class MaskColourPicker : public QWidget {
  Q_OBJECT

 public:
  // Where a picked colour goes: the `picker mode` of the window that opened the picker, 1 for
  // the image watermark window and 2 for the image logo window, and that window's swatch.
  using Target = std::function<void(WinColor)>;

  explicit MaskColourPicker(QWidget* parent = nullptr);

  // Sets the picker mode and the swatch its picks go to; any mode but 1 and 2 picks nothing.
  void SetPickerMode(int16_t mode, Target target);
  int16_t PickerMode() const { return pickerMode_; }

  // Shows a picture; the picture box takes its size plus a frame of 2 pixels on each side, and
  // the window the size of the picture box.
  void ShowPicture(const QImage& picture);
  // The colour the picture box shows at (x, y) of its inside: the picture's pixel, or the box's
  // background outside the picture.
  WinColor PointColour(int x, int y) const;

  // A mouse button released at (x, y) inside the picture box: the left button picks the colour
  // there, the right one closes the window.
  void ClickPicture(Qt::MouseButton button, int x, int y);
  // A mouse button released on the window outside the picture box: the right one closes it.
  void ClickWindow(Qt::MouseButton button);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QLabel* pictureBox_;
  QImage picture_;
  int16_t pickerMode_ = 0;
  Target target_;
};

}  // namespace ostrelay
