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

namespace ostrelay {
namespace {

constexpr Qt::Alignment kPlaces[3] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};

}  // namespace

BarsWindow::BarsWindow(SettingsWindowServices services, QWidget* parent)
    : SettingsWindow(std::move(services), "FrmBars", QStringLiteral("广告条设置"), parent) {
  auto* grid = new QGridLayout(this);

  check1_[0] = IndexedCheck("Check1", 0, this);
  check1_[1] = IndexedCheck("Check1", 1, this);
  check1_[0]->setChecked(true);
  check1_[1]->setChecked(true);
  text1_ = NamedTextBox("Text1", this);
  text2_ = NamedTextBox("Text2", this);
  text1_->setMinimumWidth(260);
  grid->addWidget(check1_[0], 0, 0);
  grid->addWidget(text1_, 0, 1, 1, 3);
  grid->addWidget(check1_[1], 1, 0);
  grid->addWidget(text2_, 1, 1, 1, 3);

  txtExample_ = NamedTextBox("TxtExample", this);
  txtExample_->setText(QStringLiteral("示例"));
  txtExample_->setReadOnly(true);
  txtExample_->setAlignment(kPlaces[2]);
  ShowFont(txtExample_, FontSpec{QStringLiteral("宋体"), 12});
  txtExample_->setMinimumHeight(40);
  grid->addWidget(txtExample_, 2, 0, 1, 4);

  auto* command5 = NamedButton("Command5", QStringLiteral("背景颜色"), this);
  auto* command3 = NamedButton("Command3", QStringLiteral("文字色彩"), this);
  auto* command4 = NamedButton("Command4", QStringLiteral("文字设置"), this);
  auto* dialogButtons = new QHBoxLayout;
  dialogButtons->addWidget(command5);
  dialogButtons->addWidget(command3);
  dialogButtons->addWidget(command4);
  grid->addLayout(dialogButtons, 3, 0, 1, 4);

  auto* frame2 = new QGroupBox(QStringLiteral("广告条样式"), this);
  frame2->setObjectName(QStringLiteral("Frame2"));
  auto* styleLayout = new QVBoxLayout(frame2);
  option4_[1] = IndexedOption("Option4", 1, QStringLiteral("图片外侧"), frame2);
  option4_[2] = IndexedOption("Option4", 2, QStringLiteral("图片内侧"), frame2);
  styleLayout->addWidget(option4_[1]);
  styleLayout->addWidget(option4_[2]);
  option4_[1]->setChecked(true);

  auto* frame1 = new QGroupBox(QStringLiteral("文字位置"), this);
  frame1->setObjectName(QStringLiteral("Frame1"));
  auto* placeLayout = new QVBoxLayout(frame1);
  const QString places[3] = {QStringLiteral("左对齐"), QStringLiteral("右对齐"),
                             QStringLiteral("居中")};
  for (int i = 0; i < 3; ++i) {
    option1_[i] = IndexedOption("Option1", i, places[i], frame1);
    placeLayout->addWidget(option1_[i]);
  }
  option1_[2]->setChecked(true);
  grid->addWidget(frame2, 4, 0, 1, 2);
  grid->addWidget(frame1, 4, 2, 1, 2);

  auto* command1 = NamedButton("Command1", QStringLiteral("确定"), this);
  auto* command2 = NamedButton("Command2", QStringLiteral("取消"), this);
  auto* okCancel = new QHBoxLayout;
  okCancel->addStretch();
  okCancel->addWidget(command1);
  okCancel->addWidget(command2);
  grid->addLayout(okCancel, 5, 0, 1, 4);

  for (int i = 0; i < 2; ++i)
    connect(check1_[i], &QCheckBox::toggled, this, &BarsWindow::Check1_Click);
  for (int i = 0; i < 3; ++i)
    connect(option1_[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) Option1_Click(i);
    });
  for (int i = 1; i <= 2; ++i)
    connect(option4_[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) Option4_Click(i);
    });
  connect(command5, &QPushButton::clicked, this, &BarsWindow::Command5_Click);
  connect(command3, &QPushButton::clicked, this, &BarsWindow::Command3_Click);
  connect(command4, &QPushButton::clicked, this, &BarsWindow::Command4_Click);
  connect(command1, &QPushButton::clicked, this, &BarsWindow::Command1_Click);
  connect(command2, &QPushButton::clicked, this, &BarsWindow::Command2_Click);

  Form_Load();
}

void BarsWindow::Form_Load() {
  ApplySkin(this);
  const BarSettings& b = Settings().bars;
  state_.sides = 3;
  if (b.count == 1) check1_[1]->setChecked(false);
  if (b.count == 2) check1_[0]->setChecked(false);
  if (b.topText.isEmpty()) text1_->setText(QStringLiteral("上部广告条内容"));
  if (b.bottomText.isEmpty()) text2_->setText(QStringLiteral("下部广告条内容"));

  // Start values; the working colours are those the preview shows at the start.
  state_.style = 1;
  state_.textPlace = 2;
  state_.font = FontSpec{QStringLiteral("Arial"), 11};
  state_.barColour = previewBack_;
  state_.textColour = previewText_;
  ShowPreviewColours();

  if (Settings().signs.bar > 0) {
    // Each step on its own: a stored value the controls cannot show is skipped.
    text1_->setText(b.topText);
    text2_->setText(b.bottomText);
    previewBack_ = b.colour;
    if (b.style == 1 || b.style == 2) option4_[b.style]->setChecked(true);
    bool placeOk = false;
    const int place = b.textPosition.trimmed().toInt(&placeOk);
    if (placeOk && place >= 0 && place <= 2) option1_[place]->setChecked(true);
    // The preview keeps its face and takes the stored size and styles.
    FontSpec shown{QStringLiteral("宋体"), 12};
    if (b.font.sizePt > 0) shown.sizePt = b.font.sizePt;
    shown.bold = b.font.bold;
    shown.italic = b.font.italic;
    shown.strikeThrough = b.font.strikeThrough;
    shown.underline = b.font.underline;
    ShowFont(txtExample_, shown);
    previewText_ = b.textColour;
    ShowPreviewColours();
  }
}

void BarsWindow::ShowPreviewColours() {
  ShowColours(txtExample_, previewText_, previewBack_);
}

void BarsWindow::Check1_Click() {
  state_.sides = BarSidesOf(check1_[0]->isChecked(), check1_[1]->isChecked());
  if (state_.sides == 0) Notice(msg::AtLeastOneBar(), ApplicationTitle());
}

void BarsWindow::Option1_Click(int index) {
  state_.textPlace = static_cast<int16_t>(index);
  txtExample_->setAlignment(kPlaces[index]);
}

void BarsWindow::Option4_Click(int index) {
  state_.style = static_cast<int16_t>(index);
}

void BarsWindow::Command5_Click() {
  const std::optional<WinColor> colour = ChooseWorkingColour(DialogService(), state_.barColour);
  if (!colour) return;
  state_.barColour = *colour;
  previewBack_ = *colour;
  ShowPreviewColours();
}

void BarsWindow::Command3_Click() {
  const std::optional<WinColor> colour = ChooseWorkingColour(DialogService(), state_.textColour);
  if (!colour) return;
  state_.textColour = *colour;
  previewText_ = *colour;
  ShowPreviewColours();
}

void BarsWindow::Command4_Click() {
  FontSpec preset = state_.font;
  preset.name = QStringLiteral("Arial");
  const std::optional<FontSpec> font = ChooseWorkingFont(DialogService(), preset);
  if (!font) return;
  state_.font = *font;
  ShowFont(txtExample_, *font);
  txtExample_->update();
}

void BarsWindow::Command1_Click() {
  if (state_.sides == 0) {
    Notice(msg::AtLeastOneBar(), QStringLiteral(" Error"));
    return;
  }
  TickMark();
  BarsEdit edit = state_;
  edit.text1 = text1_->text();
  edit.text2 = text2_->text();
  for (const QString& notice : BarNotices(edit.sides, edit.text1, edit.text2))
    Notice(notice, QStringLiteral("Error"));
  ++Settings().signs.bar;
  StoreBars(Settings().bars, edit);
  close();
}

void BarsWindow::Command2_Click() {
  close();
}

}  // namespace ostrelay
