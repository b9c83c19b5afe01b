#pragma once

#include <QWidget>
#include <cstdint>

#include "render/Marks.h"

class QCheckBox;
class QSpinBox;

namespace ostrelay {

// The choice of a mark that fits every picture, as each mark settings window shows it: the box
// "按图片宽度缩放" (`ChkFitWidth`), off at the start, and for an image mark the width of the mark
// picture in % of the picture's (`TxtWidthPercent`, 1 to 100), which counts only while the box
// is ticked.
class FitWidthChoice : public QWidget {
  Q_OBJECT

 public:
  FitWidthChoice(bool withPercent, QWidget* parent);

  // Shows a stored choice; a width outside 1 to 100 shows as the nearest end.
  void Show(bool fit, int16_t percent = kDefaultWidthPercent);
  bool Fit() const;
  // The width the box shows (with the box unticked, the one it would take).
  int16_t Percent() const;

 private:
  QCheckBox* check_ = nullptr;
  QSpinBox* percent_ = nullptr;  // an image mark only
};

}  // namespace ostrelay
