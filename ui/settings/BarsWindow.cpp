/*
 * Edits the advertising bars. Two check boxes choose the top and bottom bars, two text boxes hold
 * their texts, and a read-only sample box previews the text place, font and colours. Each control
 * writes into the working state_ through its own slot as it changes. ShowStored fills the controls
 * and state_ from Settings().bars, and Accept copies state_, plus the current texts and fit
 * choice, into the stored settings. Signals are connected before ShowStored runs, so stored values
 * that tick options reach state_ through the same slots as a user's clicks.
 */
#include "ui/settings/BarsWindow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/Skin.h"
#include "ui/settings/FitWidthChoice.h"

namespace ostrelay {
namespace {

// Indexed by the text place, 0 left, 1 right, 2 centre, which are also the indices of
// placeOptions_; PlaceText indexes it directly, so a place must stay within 0 to 2.
constexpr Qt::Alignment kPlaces[3] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};

}  // namespace

BarsWindow::BarsWindow(SettingsWindowServices services, QWidget* parent)
    : SettingsWindow(std::move(services), "FrmBars", QStringLiteral("广告条设置"), parent) {
  auto* grid = new QGridLayout(this);

  sideChecks_[0] = IndexedCheck("Check1", 0, this);
  sideChecks_[1] = IndexedCheck("Check1", 1, this);
  // Ticked before UpdateSides is connected, so no slot runs here; ShowStored sets state_.sides to
  // match by hand.
  sideChecks_[0]->setChecked(true);
  sideChecks_[1]->setChecked(true);
  topText_ = NamedTextBox("Text1", this);
  bottomText_ = NamedTextBox("Text2", this);
  topText_->setMinimumWidth(260);
  grid->addWidget(sideChecks_[0], 0, 0);
  grid->addWidget(topText_, 0, 1, 1, 3);
  grid->addWidget(sideChecks_[1], 1, 0);
  grid->addWidget(bottomText_, 1, 1, 1, 3);

  sample_ = NamedTextBox("TxtExample", this);
  sample_->setText(QStringLiteral("示例"));
  sample_->setReadOnly(true);
  // Matches the centre option ticked below, whose first tick happens before PlaceText is
  // connected.
  sample_->setAlignment(kPlaces[2]);
  ShowFont(sample_, FontSpec{QStringLiteral("宋体"), 12});
  sample_->setMinimumHeight(40);
  grid->addWidget(sample_, 2, 0, 1, 4);

  auto* barColour = NamedButton("Command5", QStringLiteral("背景颜色"), this);
  auto* textColour = NamedButton("Command3", QStringLiteral("文字色彩"), this);
  auto* font = NamedButton("Command4", QStringLiteral("文字设置"), this);
  auto* dialogButtons = new QHBoxLayout;
  dialogButtons->addWidget(barColour);
  dialogButtons->addWidget(textColour);
  dialogButtons->addWidget(font);
  grid->addLayout(dialogButtons, 3, 0, 1, 4);

  auto* styleFrame = new QGroupBox(QStringLiteral("广告条样式"), this);
  styleFrame->setObjectName(QStringLiteral("Frame2"));
  auto* styleLayout = new QVBoxLayout(styleFrame);
  styleOptions_[1] = IndexedOption("Option4", 1, QStringLiteral("图片外侧"), styleFrame);
  styleOptions_[2] = IndexedOption("Option4", 2, QStringLiteral("图片内侧"), styleFrame);
  styleLayout->addWidget(styleOptions_[1]);
  styleLayout->addWidget(styleOptions_[2]);
  // Checked before ChooseStyle is connected, so state_.style is set by hand in ShowStored to
  // agree.
  styleOptions_[1]->setChecked(true);

  auto* placeFrame = new QGroupBox(QStringLiteral("文字位置"), this);
  placeFrame->setObjectName(QStringLiteral("Frame1"));
  auto* placeLayout = new QVBoxLayout(placeFrame);
  const QString places[3] = {QStringLiteral("左对齐"), QStringLiteral("右对齐"),
                             QStringLiteral("居中")};
  for (int i = 0; i < 3; ++i) {
    placeOptions_[i] = IndexedOption("Option1", i, places[i], placeFrame);
    placeLayout->addWidget(placeOptions_[i]);
  }
  placeOptions_[2]->setChecked(true);
  grid->addWidget(styleFrame, 4, 0, 1, 2);
  grid->addWidget(placeFrame, 4, 2, 1, 2);

  fit_ = new FitWidthChoice(false, this);
  grid->addWidget(fit_, 5, 0, 1, 4);

  grid->addLayout(OkCancelRow("Command1", "Command2"), 6, 0, 1, 4);

  for (int i = 0; i < 2; ++i)
    connect(sideChecks_[i], &QCheckBox::toggled, this, &BarsWindow::UpdateSides);
  for (int i = 0; i < 3; ++i)
    connect(placeOptions_[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) PlaceText(i);
    });
  for (int i = 1; i <= 2; ++i)
    connect(styleOptions_[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) ChooseStyle(i);
    });
  connect(barColour, &QPushButton::clicked, this, &BarsWindow::ChooseBarColour);
  connect(textColour, &QPushButton::clicked, this, &BarsWindow::ChooseTextColour);
  connect(font, &QPushButton::clicked, this, &BarsWindow::ChooseFont);

  // Runs after every connect above so that ticks made while loading update state_ and the sample.
  ShowStored();
}

void BarsWindow::ShowStored() {
  ApplySkin(this);
  const BarSettings& b = Settings().bars;
  // Set directly because both boxes were ticked before their slot existed; unticking one below
  // recomputes it through UpdateSides.
  state_.sides = 3;
  // A stored count of 1 leaves only the top box ticked and 2 only the bottom one; any other count
  // keeps both.
  if (b.count == 1) sideChecks_[1]->setChecked(false);
  if (b.count == 2) sideChecks_[0]->setChecked(false);
  if (b.topText.isEmpty()) topText_->setText(QStringLiteral("上部广告条内容"));
  if (b.bottomText.isEmpty()) bottomText_->setText(QStringLiteral("下部广告条内容"));

  // Start values; the working colours are those the preview shows at the start.
  state_.style = 1;
  state_.textPlace = 2;
  state_.font = FontSpec{QStringLiteral("Arial"), 11};
  // The working colours start equal to the preview's starting colours, black background and white
  // text.
  state_.barColour = previewBack_;
  state_.textColour = previewText_;
  ShowPreviewColours();

  if (Settings().signs.bar > 0 || Settings().held.bar) {
    // Each step on its own: a stored value the controls cannot show is skipped. The working
    // font and colours are the stored ones, so that "确定" keeps what is not changed.
    topText_->setText(b.topText);
    bottomText_->setText(b.bottomText);
    // The chained assignment keeps the working colour and the preview colour equal, as
    // ChooseColourFor also does.
    state_.barColour = previewBack_ = b.colour;
    // If the stored style is 1, that option is already checked and emits nothing, but state_.style
    // is already 1. A style of 2 switches through ChooseStyle.
    if (b.style == 1 || b.style == 2) styleOptions_[b.style]->setChecked(true);
    bool placeOk = false;
    // The stored place is text. For example, " 1 " trims to 1 and ticks the right option. "3" or a
    // non-number leaves the centre option.
    const int place = b.textPosition.trimmed().toInt(&placeOk);
    if (placeOk && place >= 0 && place <= 2) placeOptions_[place]->setChecked(true);
    state_.font = LoadedFont(b.font, state_.font);
    ShowFont(sample_, state_.font);
    state_.textColour = previewText_ = b.textColour;
    ShowPreviewColours();
    fit_->Show(b.fitWidth);
  }
}

void BarsWindow::ShowPreviewColours() {
  ShowColours(sample_, previewText_, previewBack_);
}

void BarsWindow::UpdateSides() {
  state_.sides = BarSidesOf(sideChecks_[0]->isChecked(), sideChecks_[1]->isChecked());
  // Only warns; the zero stays in state_ and Accept refuses to store while it does.
  if (state_.sides == 0) Notice(msg::AtLeastOneBar(), ApplicationTitle());
}

void BarsWindow::PlaceText(int place) {
  state_.textPlace = static_cast<int16_t>(place);
  // Keeps the sample box aligned as the bar text will be placed.
  sample_->setAlignment(kPlaces[place]);
}

void BarsWindow::ChooseStyle(int style) {
  state_.style = static_cast<int16_t>(style);
}

void BarsWindow::ChooseBarColour() {
  ChooseColourFor(state_.barColour, previewBack_);
}

void BarsWindow::ChooseTextColour() {
  ChooseColourFor(state_.textColour, previewText_);
}

// Both references name members, so one routine serves the bar and the text colour. A cancelled
// dialog, an empty optional, leaves both unchanged and skips the repaint.
void BarsWindow::ChooseColourFor(WinColor& working, WinColor& shown) {
  const std::optional<WinColor> colour = ChooseWorkingColour(DialogService(), working);
  if (!colour) return;
  working = *colour;
  shown = *colour;
  ShowPreviewColours();
}

void BarsWindow::ChooseFont() {
  const std::optional<FontSpec> font = ChooseWorkingFont(DialogService(), state_.font);
  if (!font) return;
  state_.font = *font;
  ShowFont(sample_, *font);
  sample_->update();
}

void BarsWindow::Accept() {
  // Refuses while no bar is chosen; the window stays open so the user can tick one.
  if (state_.sides == 0) {
    Notice(msg::AtLeastOneBar(), QStringLiteral(" Error"));
    return;
  }
  TickMark();
  // The texts and fit choice have no slots feeding state_, so they are read from their controls
  // only here.
  BarsEdit edit = state_;
  edit.topText = topText_->text();
  edit.bottomText = bottomText_->text();
  edit.fitWidth = fit_->Fit();
  // The notices are shown but do not stop storing.
  for (const QString& notice : BarNotices(edit.sides, edit.topText, edit.bottomText))
    Notice(notice, QStringLiteral("Error"));
  // Counting a stored edit makes a later ShowStored take its stored-values branch.
  ++Settings().signs.bar;
  StoreBars(Settings().bars, edit);
  Stored();
  close();
}

}  // namespace ostrelay
