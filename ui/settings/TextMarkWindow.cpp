/*
 * Builds the text watermark and text logo windows and keeps a working font and colour that the
 * dialogs change and 确定 stores. The constructor lays out the text row, the font and colour
 * buttons, the fit-width choice, the placement and the OK row. ShowStored then fills them from
 * defaults and, when the record holds the mark, from it. For a watermark the selected photo is
 * sampled once and ShowOwnSample redraws the blend preview on each text, font or colour change.
 * Accept checks for text and lets TakePlacement read the offsets and count the OK, then stores and
 * closes.
 */
#include "ui/settings/TextMarkWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/Skin.h"
#include "ui/settings/BlendControl.h"
#include "ui/settings/FitWidthChoice.h"

namespace ostrelay {
TextMarkWindow::TextMarkWindow(SettingsWindowServices services, PlacedMark mark, QWidget* parent)
    : PlacedMarkWindow(services, mark, parent),
      mark_(IsWatermark() ? services.settings.textWatermark : services.settings.textLogo),
      startSize_(IsWatermark() ? 18 : 24) {
  auto* layout = new QVBoxLayout(this);

  auto* textRow = new QHBoxLayout;
  textRow->addWidget(new QLabel(QStringLiteral("输入文字"), this));
  textBox_ = NamedTextBox("StrText", this);
  textBox_->setMinimumWidth(300);
  textRow->addWidget(textBox_, 1);
  layout->addLayout(textRow);

  auto* font = NamedButton("Command3", QStringLiteral("文字设置"), this);
  auto* colour = NamedButton("Command4", QStringLiteral("文字颜色"), this);
  auto* dialogButtons = new QHBoxLayout;
  dialogButtons->addStretch();
  dialogButtons->addWidget(font);
  dialogButtons->addWidget(colour);
  layout->addLayout(dialogButtons);
  connect(font, &QPushButton::clicked, this, &TextMarkWindow::ChooseFont);
  connect(colour, &QPushButton::clicked, this, &TextMarkWindow::ChooseColour);

  fit_ = new FitWidthChoice(false, this);
  layout->addWidget(fit_);

  // The application title is the title of the blend control's messages.
  AddPlacement(layout, ApplicationTitle());
  layout->addLayout(OkCancelRow("Command1", "Command2"));

  // ShowStored runs after AddPlacement, since it uses the blend control and position frame made
  // there.
  ShowStored();
  if (IsWatermark()) {
    // A null sample, with no photo selected, leaves ShowOwnSample doing nothing.
    photo_ = PhotoSample(SelectedPicture());
    connect(textBox_, &QLineEdit::textChanged, this, &TextMarkWindow::ShowOwnSample);
    ShowOwnSample();
  }
}

void TextMarkWindow::ShowOwnSample() {
  // Does nothing for a logo, which has no blend control, or without a photo sample.
  if (photo_.isNull() || !Blend()) return;
  Blend()->SetSamples(photo_,
                      TextSampleOver(photo_, textBox_->text(), workingFont_, workingColour_));
}

void TextMarkWindow::ShowStored() {
  ApplySkin(this);
  // Defaults first, so a window with nothing stored shows Arial at startSize_, black on white.
  workingFont_ = FontSpec{QStringLiteral("Arial"), startSize_};
  workingColour_ = kBlack;
  textBack_ = kWhite;
  ShowFont(textBox_, workingFont_);
  ShowTextColours();
  if (Blend()) Blend()->UpdateBlendPreview();

  // Without a stored mark the defaults stay and the position frame keeps its own start.
  if (!HasStored()) return;
  const TextMarkSettings& m = mark_;
  // The window works on the stored font and colour, so that "确定" keeps what is not changed;
  // white text shows on black.
  workingFont_ = LoadedFont(m.font, workingFont_);
  workingColour_ = m.colour;
  // Only white text changes the background; any other stored colour keeps white behind it.
  if (workingColour_ == kWhite) textBack_ = kBlack;
  textBox_->setText(m.text);
  ShowFont(textBox_, workingFont_);
  ShowTextColours();
  if (Blend()) Blend()->SetValue(m.blend);
  ShowStoredPlace(m.position, m.x, m.y);
  fit_->Show(m.fitWidth);
}

void TextMarkWindow::ShowTextColours() {
  ShowColours(textBox_, workingColour_, textBack_);
}

void TextMarkWindow::ChooseFont() {
  const std::optional<FontSpec> font = ChooseWorkingFont(DialogService(), workingFont_);
  if (!font) return;
  workingFont_ = *font;
  ShowFont(textBox_, workingFont_);
  if (Blend()) Blend()->UpdateBlendPreview();
  ShowOwnSample();
}

void TextMarkWindow::ChooseColour() {
  const std::optional<WinColor> colour = ChooseWorkingColour(DialogService(), workingColour_);
  if (!colour) return;
  workingColour_ = *colour;
  // The text stays readable: white on white or black on black swaps the background.
  textBack_ = ReadableBackground(workingColour_, textBack_);
  ShowTextColours();
  ShowOwnSample();
}

void TextMarkWindow::Accept() {
  // Empty text stops before TakePlacement, so nothing is ticked, counted or stored.
  if (textBox_->text().isEmpty()) {
    Notice(msg::MarkTextMissing(), ApplicationTitle());
    return;
  }
  TextMarkEdit edit;
  // A false return has already shown its message and has not ticked the mark or counted the OK.
  if (!TakePlacement(edit)) return;
  edit.text = textBox_->text();
  edit.font = workingFont_;
  edit.colour = workingColour_;
  edit.fitWidth = fit_->Fit();
  // The record changes here; Stored is told only after that.
  StoreTextMark(mark_, edit, IsWatermark());
  Stored();
  close();
}

}  // namespace ostrelay
