#pragma once

#include <QGroupBox>
#include <array>
#include <optional>

#include "marking/MarkEdits.h"
#include "platform/Dialogs.h"

class QLineEdit;
class QRadioButton;

namespace ostrelay {

// The frame "位置设置" of the logo and watermark windows: "绝对位置" (code 0) with its X and Y
// boxes `Text1` and `Text2`, and the relative places 1 to 8 (and 9, the centre, for the
// watermarks) as option buttons in a 3 x 3 grid with their X and Y boxes `Text3` and `Text4`.
// The boxes of the places not chosen are disabled; all four take digits only.
class PositionFrame : public QGroupBox {
  Q_OBJECT

 public:
  PositionFrame(Dialogs& dialogs, bool withCentre, QWidget* parent);

  // The position code of the option button last clicked.
  int PositionChoice() const { return positionChoice_; }
  // Selects the option button of `code`, as a click does.
  void Select(int code);
  // Shows stored offsets in the boxes of the stored code: Text1/Text2 for 0, else Text3/Text4.
  void ShowOffsets(int code, int16_t x, int16_t y);
  // The offsets the chosen position uses; empty when a box that counts cannot be read.
  std::optional<Offsets> ChosenOffsets() const;
  int HighestCode() const { return withCentre_ ? 9 : 8; }

 private:
  // Takes the position of a clicked option button and enables the boxes that go with it.
  void TakeChoice(int code);

  bool withCentre_;
  int positionChoice_ = 0;
  std::array<QRadioButton*, 10> placeOptions_{};
  std::array<QLineEdit*, 4> offsetBoxes_{};
};

}  // namespace ostrelay
