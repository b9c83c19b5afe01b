/*
 * Builds the position group. Option 0 chooses an absolute place with offset boxes Text1 and Text2,
 * and options 1 to HighestCode() choose relative places in a 3 x 3 grid with boxes Text3 and
 * Text4. Every option's toggled signal leads to TakeChoice, which records positionChoice_ and
 * enables only the pair of boxes that belongs to the chosen kind. ChosenOffsets passes the choice
 * and all four box texts to the namespace-level function of the same name.
 */
#include "ui/settings/PositionFrame.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "ui/DigitKeys.h"
#include "ui/settings/SettingsControls.h"

namespace ostrelay {
namespace {

// The cell of each relative place in the 3 x 3 grid (row, column).
constexpr int kCells[10][2] = {{-1, -1}, {0, 0}, {0, 1}, {0, 2}, {1, 0},
                               {1, 2},   {2, 0}, {2, 1}, {2, 2}, {1, 1}};

}  // namespace

PositionFrame::PositionFrame(Dialogs& dialogs, bool withCentre, QWidget* parent)
    : QGroupBox(QStringLiteral("位置设置"), parent), withCentre_(withCentre) {
  setObjectName(QStringLiteral("Frame1"));
  // The offsets are whole numbers: a typed character other than a digit is refused.
  const auto refuse = [&dialogs] {
    dialogs.Message(msg::DigitsOnly(), QStringLiteral("error"), MessageIcon::None,
                    MessageButtons::Ok);
  };
  const char* boxNames[4] = {"Text1", "Text2", "Text3", "Text4"};
  for (int i = 0; i < 4; ++i) {
    offsetBoxes_[i] = NamedTextBox(boxNames[i], this);
    offsetBoxes_[i]->setText(QStringLiteral("0"));
    offsetBoxes_[i]->setFixedWidth(56);
    new DigitKeys(offsetBoxes_[i], refuse);
  }
  offsetBoxes_[2]->setEnabled(false);
  offsetBoxes_[3]->setEnabled(false);

  auto* layout = new QHBoxLayout(this);

  // Absolute: the option and its two boxes.
  auto* absolute = new QGridLayout;
  placeOptions_[0] = IndexedOption("Option1", 0, QStringLiteral("绝对位置"), this);
  absolute->addWidget(placeOptions_[0], 0, 0, 1, 2);
  absolute->addWidget(new QLabel(QStringLiteral("X"), this), 1, 0);
  absolute->addWidget(offsetBoxes_[0], 1, 1);
  absolute->addWidget(new QLabel(QStringLiteral("Y"), this), 2, 0);
  absolute->addWidget(offsetBoxes_[1], 2, 1);
  absolute->setRowStretch(3, 1);
  layout->addLayout(absolute);
  layout->addSpacing(16);

  // Relative: the grid of places and its two boxes.
  auto* relative = new QGridLayout;
  relative->addWidget(new QLabel(QStringLiteral("相对位置"), this), 0, 0, 1, 3);
  auto* grid = new QGridLayout;
  grid->setSpacing(2);
  // From kCells, codes run round the grid: 1 to 3 form the top row, 4 and 5 the middle left and
  // right, 6 to 8 the bottom row, and 9 the centre.
  for (int code = 1; code <= HighestCode(); ++code) {
    placeOptions_[code] = IndexedOption("Option1", code, QString(), this);
    grid->addWidget(placeOptions_[code], kCells[code][0], kCells[code][1]);
  }
  if (!withCentre_) {
    // The middle of the grid stays empty.
    auto* gap = new QWidget(this);
    // The filler takes an option's size so the empty centre keeps the grid's shape.
    gap->setFixedSize(placeOptions_[1]->sizeHint());
    grid->addWidget(gap, 1, 1);
  }
  relative->addLayout(grid, 1, 0, 3, 1);
  relative->addWidget(new QLabel(QStringLiteral("X"), this), 1, 1);
  relative->addWidget(offsetBoxes_[2], 1, 2);
  relative->addWidget(new QLabel(QStringLiteral("Y"), this), 2, 1);
  relative->addWidget(offsetBoxes_[3], 2, 2);
  layout->addLayout(relative);

  for (int code = 0; code <= HighestCode(); ++code)
    connect(placeOptions_[code], &QRadioButton::toggled, this, [this, code](bool on) {
      if (on) TakeChoice(code);
    });
  // Through the connections above, this runs TakeChoice(0), which sets positionChoice_ and enables
  // only the absolute boxes.
  placeOptions_[0]->setChecked(true);
}

void PositionFrame::TakeChoice(int code) {
  positionChoice_ = code;
  const bool absolute = code == 0;
  offsetBoxes_[0]->setEnabled(absolute);
  offsetBoxes_[1]->setEnabled(absolute);
  offsetBoxes_[2]->setEnabled(!absolute);
  offsetBoxes_[3]->setEnabled(!absolute);
}

void PositionFrame::Select(int code) {
  if (code < 0 || code > HighestCode()) return;
  // An option that is already checked emits no toggled, so TakeChoice is called directly to apply
  // the choice again.
  if (placeOptions_[code]->isChecked())
    TakeChoice(code);
  else
    placeOptions_[code]->setChecked(true);
}

void PositionFrame::ShowOffsets(int code, int16_t x, int16_t y) {
  // Code 0 writes Text1 and Text2, any other code Text3 and Text4. For example, ShowOffsets(5, 10,
  // 20) puts 10 and 20 into the relative boxes.
  const int first = code == 0 ? 0 : 2;
  offsetBoxes_[first]->setText(QString::number(x));
  offsetBoxes_[first + 1]->setText(QString::number(y));
}

std::optional<Offsets> PositionFrame::ChosenOffsets() const {
  // All four texts are passed, including those of the disabled pair.
  return ostrelay::ChosenOffsets(
      positionChoice_, {offsetBoxes_[0]->text(), offsetBoxes_[1]->text(), offsetBoxes_[2]->text(),
                        offsetBoxes_[3]->text()});
}

}  // namespace ostrelay
