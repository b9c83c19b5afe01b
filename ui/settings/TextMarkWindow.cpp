#include "ui/settings/TextMarkWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/Skin.h"
#include "ui/settings/BlendControl.h"
#include "ui/settings/PositionFrame.h"

namespace ostrelay {
namespace {

// The font dialog of both windows starts from Arial 14 each time.
const FontSpec kFontPreset{QStringLiteral("Arial"), 14};

}  // namespace

TextMarkWindow::TextMarkWindow(SettingsWindowServices services, const char* name,
                               const QString& caption, TextMarkSettings& mark, int16_t& sign,
                               float startSize, bool watermark, QWidget* parent)
    : SettingsWindow(std::move(services), name, caption, parent),
      mark_(mark),
      sign_(sign),
      startSize_(startSize) {
  auto* layout = new QVBoxLayout(this);

  auto* textRow = new QHBoxLayout;
  textRow->addWidget(new QLabel(QStringLiteral("输入文字"), this));
  strText_ = NamedTextBox("StrText", this);
  strText_->setMinimumWidth(300);
  textRow->addWidget(strText_, 1);
  layout->addLayout(textRow);

  auto* command3 = NamedButton("Command3", QStringLiteral("文字设置"), this);
  auto* command4 = NamedButton("Command4", QStringLiteral("文字颜色"), this);
  auto* dialogButtons = new QHBoxLayout;
  dialogButtons->addStretch();
  dialogButtons->addWidget(command3);
  dialogButtons->addWidget(command4);
  layout->addLayout(dialogButtons);

  if (watermark) {
    blend_ = new BlendControl(DialogService(), ApplicationTitle(), this);
    layout->addWidget(blend_);
  }

  frame1_ = new PositionFrame(DialogService(), watermark, this);
  layout->addWidget(frame1_);

  auto* command1 = NamedButton("Command1", QStringLiteral("确定"), this);
  auto* command2 = NamedButton("Command2", QStringLiteral("取消"), this);
  auto* okCancel = new QHBoxLayout;
  okCancel->addStretch();
  okCancel->addWidget(command1);
  okCancel->addWidget(command2);
  layout->addLayout(okCancel);

  connect(command3, &QPushButton::clicked, this, &TextMarkWindow::Command3_Click);
  connect(command4, &QPushButton::clicked, this, &TextMarkWindow::Command4_Click);
  connect(command1, &QPushButton::clicked, this, &TextMarkWindow::Command1_Click);
  connect(command2, &QPushButton::clicked, this, &TextMarkWindow::Command2_Click);

  Form_Load();
}

void TextMarkWindow::Form_Load() {
  ApplySkin(this);
  workingFont_ = FontSpec{QStringLiteral("Arial"), startSize_};
  workingColour_ = kBlack;
  textBack_ = kWhite;
  ShowFont(strText_, workingFont_);
  ShowTextColours();
  if (blend_) blend_->UpdateBlendPreview();

  if (sign_ <= 0) return;
  const TextMarkSettings& m = mark_;
  // Each step on its own: what the controls cannot show is skipped. The working font and
  // colour keep their start values; only the dialogs change them.
  const WinColor colour = m.colour;
  if (colour == kWhite) textBack_ = kBlack;
  strText_->setText(m.text);
  FontSpec shown = m.font;
  if (shown.name.isEmpty()) shown.name = workingFont_.name;
  if (!(shown.sizePt > 0)) shown.sizePt = workingFont_.sizePt;
  ShowFont(strText_, shown);
  ShowTextColours();
  QPalette p = strText_->palette();
  p.setColor(QPalette::Text, ToQColor(colour));
  strText_->setPalette(p);
  if (blend_) blend_->SetValue(m.blend);
  const int code = LoadedPositionCode(m.position, frame1_->HighestCode());
  frame1_->Select(code);
  frame1_->ShowOffsets(code, m.x, m.y);
}

void TextMarkWindow::ShowTextColours() {
  ShowColours(strText_, workingColour_, textBack_);
}

void TextMarkWindow::Command3_Click() {
  const std::optional<FontSpec> font = ChooseWorkingFont(DialogService(), kFontPreset);
  if (!font) return;
  workingFont_ = *font;
  ShowFont(strText_, workingFont_);
  if (blend_) blend_->UpdateBlendPreview();
}

void TextMarkWindow::Command4_Click() {
  const std::optional<WinColor> colour = ChooseWorkingColour(DialogService(), workingColour_);
  if (!colour) return;
  workingColour_ = *colour;
  // The text stays readable: white on white or black on black swaps the background.
  textBack_ = ReadableBackground(workingColour_, textBack_);
  ShowTextColours();
}

void TextMarkWindow::Command1_Click() {
  if (strText_->text().isEmpty()) {
    Notice(msg::MarkTextMissing(), ApplicationTitle());
    return;
  }
  const std::optional<Offsets> offsets = frame1_->ChosenOffsets();
  if (!offsets) {
    Notice(msg::OffsetRange(), QStringLiteral("Error"));
    return;
  }
  TickMark();
  ++sign_;
  TextMarkEdit edit;
  edit.text = strText_->text();
  edit.font = workingFont_;
  edit.colour = workingColour_;
  edit.position = static_cast<int16_t>(frame1_->PositionChoice());
  edit.offsets = *offsets;
  if (blend_) edit.blend = static_cast<int16_t>(blend_->Value());
  StoreTextMark(mark_, edit, blend_ != nullptr);
  close();
}

void TextMarkWindow::Command2_Click() {
  close();
}

TextWatermarkWindow::TextWatermarkWindow(SettingsWindowServices services, QWidget* parent)
    : TextMarkWindow(services, "FrmTxtWM", QStringLiteral("文字水印设置"),
                     services.settings.textWatermark, services.settings.signs.textWatermark, 18,
                     true, parent) {}

TextLogoWindow::TextLogoWindow(SettingsWindowServices services, QWidget* parent)
    : TextMarkWindow(services, "FrmTxtLogo", QStringLiteral("文字LOGO设置"),
                     services.settings.textLogo, services.settings.signs.textLogo, 24, false,
                     parent) {}

}  // namespace ostrelay
