#include "ui/settings/TextMarkWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/Skin.h"
#include "ui/settings/BlendControl.h"

namespace ostrelay {
namespace {

// The font dialog of both windows starts from Arial 14 each time.
const FontSpec kFontPreset{QStringLiteral("Arial"), 14};

}  // namespace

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

  AddPlacement(layout, ApplicationTitle());
  layout->addLayout(OkCancelRow("Command1", "Command2"));

  ShowStored();
}

void TextMarkWindow::ShowStored() {
  ApplySkin(this);
  workingFont_ = FontSpec{QStringLiteral("Arial"), startSize_};
  workingColour_ = kBlack;
  textBack_ = kWhite;
  ShowFont(textBox_, workingFont_);
  ShowTextColours();
  if (Blend()) Blend()->UpdateBlendPreview();

  if (!HasStored()) return;
  const TextMarkSettings& m = mark_;
  // Each step on its own: what the controls cannot show is skipped. The working font and
  // colour keep their start values; only the dialogs change them.
  const WinColor colour = m.colour;
  if (colour == kWhite) textBack_ = kBlack;
  textBox_->setText(m.text);
  FontSpec shown = m.font;
  if (shown.name.isEmpty()) shown.name = workingFont_.name;
  if (!(shown.sizePt > 0)) shown.sizePt = workingFont_.sizePt;
  ShowFont(textBox_, shown);
  ShowTextColours();
  QPalette p = textBox_->palette();
  p.setColor(QPalette::Text, ToQColor(colour));
  textBox_->setPalette(p);
  if (Blend()) Blend()->SetValue(m.blend);
  ShowStoredPlace(m.position, m.x, m.y);
}

void TextMarkWindow::ShowTextColours() {
  ShowColours(textBox_, workingColour_, textBack_);
}

void TextMarkWindow::ChooseFont() {
  const std::optional<FontSpec> font = ChooseWorkingFont(DialogService(), kFontPreset);
  if (!font) return;
  workingFont_ = *font;
  ShowFont(textBox_, workingFont_);
  if (Blend()) Blend()->UpdateBlendPreview();
}

void TextMarkWindow::ChooseColour() {
  const std::optional<WinColor> colour = ChooseWorkingColour(DialogService(), workingColour_);
  if (!colour) return;
  workingColour_ = *colour;
  // The text stays readable: white on white or black on black swaps the background.
  textBack_ = ReadableBackground(workingColour_, textBack_);
  ShowTextColours();
}

void TextMarkWindow::Accept() {
  if (textBox_->text().isEmpty()) {
    Notice(msg::MarkTextMissing(), ApplicationTitle());
    return;
  }
  TextMarkEdit edit;
  if (!TakePlacement(edit)) return;
  edit.text = textBox_->text();
  edit.font = workingFont_;
  edit.colour = workingColour_;
  StoreTextMark(mark_, edit, IsWatermark());
  close();
}

}  // namespace ostrelay
