/*
 * Builds the shared frame of the mark settings windows and the small named controls they use.
 * SettingsWindow is a top-level window that keeps the services; its OK/Cancel row wires 确定 to the
 * derived window's Accept and 取消 to close. PlacedMarkWindow picks the window's name and caption
 * from the mark kind. It binds references to that mark's sign counter and held flag in the
 * settings record, so TakePlacement updates the record directly. AddPlacement must run before
 * ShowStoredPlace, ReadOffsets or ChosenPosition, since they use the position frame it creates.
 */
#include "ui/settings/SettingsControls.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "marking/MarkEdits.h"
#include "ui/Named.h"
#include "ui/settings/BlendControl.h"
#include "ui/settings/PositionFrame.h"

namespace ostrelay {
namespace {

// A placed mark's window by its object name and caption, and the mark's sign and held flag.
struct PlacedMarkParts {
  const char* name;
  const char* caption;
  // Pointers to members: the constructor applies them to the record's signs and held groups to
  // bind sign_ and held_ to this mark's own fields.
  int16_t MarkSigns::*sign;
  bool MarkChecks::*held;
};

PlacedMarkParts PartsOf(PlacedMark mark) {
  switch (mark) {
    case PlacedMark::TextWatermark:
      return {"FrmTxtWM", "文字水印设置", &MarkSigns::textWatermark, &MarkChecks::textWatermark};
    case PlacedMark::TextLogo:
      return {"FrmTxtLogo", "文字LOGO设置", &MarkSigns::textLogo, &MarkChecks::textLogo};
    case PlacedMark::ImageWatermark:
      return {"FrmImgWM", "图片水印设置", &MarkSigns::imageWatermark, &MarkChecks::imageWatermark};
    case PlacedMark::ImageLogo:
      // ImageLogo leaves the switch so that the return below serves it, and any value outside the
      // four enumerators, with the image logo's parts.
      break;
  }
  return {"FrmImgLogo", "图片LOGO设置", &MarkSigns::imageLogo, &MarkChecks::imageLogo};
}

}  // namespace

SettingsWindow::SettingsWindow(SettingsWindowServices services, const char* name,
                               const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Window), services_(std::move(services)) {
  setObjectName(QLatin1String(name));
  setWindowTitle(caption);
}

void SettingsWindow::Cancel() {
  close();
}

// Each call makes two new buttons parented to the window and hands the row to the caller to place;
// 确定 reaches the derived window's Accept through the virtual call.
QHBoxLayout* SettingsWindow::OkCancelRow(const char* okName, const char* cancelName) {
  auto* ok = NamedButton(okName, QStringLiteral("确定"), this);
  auto* cancel = NamedButton(cancelName, QStringLiteral("取消"), this);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  connect(ok, &QPushButton::clicked, this, &SettingsWindow::Accept);
  connect(cancel, &QPushButton::clicked, this, &SettingsWindow::Cancel);
  return row;
}

PlacedMarkWindow::PlacedMarkWindow(SettingsWindowServices services, PlacedMark mark,
                                   QWidget* parent)
    : SettingsWindow(services, PartsOf(mark).name, QString::fromUtf8(PartsOf(mark).caption),
                     parent),
      sign_(services.settings.signs.*PartsOf(mark).sign),
      held_(services.settings.held.*PartsOf(mark).held),
      watermark_(mark == PlacedMark::TextWatermark || mark == PlacedMark::ImageWatermark) {}

void PlacedMarkWindow::AddPlacement(QBoxLayout* layout, const QString& blendTitle) {
  // Only a watermark gets a blend control, placed above the position frame; for a logo blend_
  // stays null, so callers of Blend() check it.
  if (watermark_) {
    blend_ = new BlendControl(DialogService(), blendTitle, this);
    layout->addWidget(blend_);
  }
  position_ = new PositionFrame(DialogService(), watermark_, this);
  layout->addWidget(position_);
}

void PlacedMarkWindow::ShowStoredPlace(const QString& position, int16_t x, int16_t y) {
  // The frame's highest code, 9 with the centre and 8 without, is passed so the stored text maps
  // to a code this frame has; Select then enables that code's boxes, as a click does, before
  // ShowOffsets fills them.
  const int code = LoadedPositionCode(position, position_->HighestCode());
  position_->Select(code);
  position_->ShowOffsets(code, x, y);
}

std::optional<Offsets> PlacedMarkWindow::ReadOffsets() {
  const std::optional<Offsets> offsets = position_->ChosenOffsets();
  // The message is shown here, so TakePlacement only has to stop when the offsets are empty.
  if (!offsets) Notice(msg::OffsetRange(), QStringLiteral("Error"));
  return offsets;
}

int16_t PlacedMarkWindow::ChosenPosition() const {
  return static_cast<int16_t>(position_->PositionChoice());
}

// Reached only for a watermark through TakePlacement; for a logo blend_ is null.
int16_t PlacedMarkWindow::BlendStrength() const {
  return static_cast<int16_t>(blend_->Value());
}

ColourSwatch::ColourSwatch(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("Shape1"));
  setFrameShape(QFrame::Box);
  // The swatch shows its colour through the palette's Window role, which paints only with
  // background fill on.
  setAutoFillBackground(true);
  setFixedSize(40, 24);
  SetColour(kWhite);
}

void ColourSwatch::SetColour(WinColor colour) {
  // The held value and the painted one change together, so Colour() returns what was last shown.
  colour_ = colour;
  QPalette p = palette();
  p.setColor(QPalette::Window, ToQColor(colour));
  setPalette(p);
  update();
}

QPushButton* NamedButton(const char* name, const QString& caption, QWidget* parent) {
  return Named<QPushButton>(name, caption, parent);
}

QRadioButton* IndexedOption(const char* name, int index, const QString& caption, QWidget* parent) {
  return Indexed<QRadioButton>(name, index, caption, parent);
}

QCheckBox* IndexedCheck(const char* name, int index, QWidget* parent) {
  return Indexed<QCheckBox>(name, index, parent);
}

QLineEdit* NamedTextBox(const char* name, QWidget* parent) {
  return Named<QLineEdit>(name, parent);
}

void ShowFont(QLineEdit* box, const FontSpec& font) {
  box->setFont(MakeFont(font));
}

void ShowColours(QWidget* box, WinColor text, WinColor background) {
  QPalette p = box->palette();
  // Text colours the glyphs and Base the field behind them, the role a line edit fills its
  // background with.
  p.setColor(QPalette::Text, ToQColor(text));
  p.setColor(QPalette::Base, ToQColor(background));
  box->setPalette(p);
}

}  // namespace ostrelay
