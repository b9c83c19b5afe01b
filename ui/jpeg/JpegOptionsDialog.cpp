/*
 * Edits the JPEG options word and the keep-metadata choice through four callbacks rather than a
 * reference to the owner. The read callbacks run once, in the constructor; their values become the
 * working copy that Reset shows, and the write callbacks run only in Store. The quality text box
 * and scroll bar mirror each other, the colour buttons enable or disable the sampling boxes, and
 * the sampling label follows those two boxes. Cancel, or closing the window any other way, writes
 * nothing back.
 */
#include "ui/jpeg/JpegOptionsDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "ui/Named.h"
#include "ui/Skin.h"

namespace ostrelay {

JpegOptionsDialog::JpegOptionsDialog(std::function<int32_t()> readFlags,
                                     std::function<void(int32_t)> writeFlags,
                                     std::function<bool()> readKeepMetadata,
                                     std::function<void(bool)> writeKeepMetadata, QWidget* parent)
    : QDialog(parent),
      writeFlags_(std::move(writeFlags)),
      writeKeepMetadata_(std::move(writeKeepMetadata)) {
  setObjectName(QStringLiteral("DlgOption"));
  setWindowTitle(QStringLiteral("JPEG选项"));
  // Modeless: the main window stays usable while the options are open.
  setModal(false);

  auto* quality = new QGroupBox(QStringLiteral("质量(&Q)"), this);
  quality->setObjectName(QStringLiteral("FrmQuality"));
  qualityBox_ = new QLineEdit(quality);
  qualityBox_->setObjectName(QStringLiteral("TxtQuality"));
  qualityBox_->setMaximumWidth(60);
  qualityBar_ = new QScrollBar(Qt::Horizontal, quality);
  qualityBar_->setObjectName(QStringLiteral("HSolQuality"));
  // Store reads the bar, not the text, so the stored quality always lies within this 0 to 100
  // range, whatever is typed.
  qualityBar_->setRange(0, 100);
  qualityBar_->setMinimumWidth(180);
  optimiseHuffmanBox_ = new QCheckBox(QStringLiteral("最优化H&uffman表"), quality);
  optimiseHuffmanBox_->setObjectName(QStringLiteral("ChkAutoDHT"));
  // The box is disabled, yet Reset sets its tick from the word and Store reads it back, so the
  // Huffman setting passes through the dialog unchanged.
  optimiseHuffmanBox_->setEnabled(false);
  auto* qualityLayout = new QGridLayout(quality);
  qualityLayout->addWidget(qualityBox_, 0, 0);
  qualityLayout->addWidget(qualityBar_, 0, 1);
  qualityLayout->addWidget(optimiseHuffmanBox_, 1, 0, 1, 2);

  auto* colour = new QGroupBox(this);
  colour->setObjectName(QStringLiteral("FrmColor"));
  auto* colourLayout = new QVBoxLayout(colour);
  const QString captions[2] = {QStringLiteral("彩色(&C)"), QStringLiteral("灰度(&G)")};
  for (int i = 0; i < 2; ++i) {
    colourButtons_[i] = Indexed<QRadioButton>("OptGray", i, captions[i], colour);
    colourLayout->addWidget(colourButtons_[i]);
    // Switching buttons emits toggled(true) on the new one and toggled(false) on the old one. Only
    // the first calls ColourModeChosen.
    connect(colourButtons_[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) ColourModeChosen(i);
    });
  }

  auto* mcu = new QGroupBox(QStringLiteral("颜色分量采样"), this);
  mcu->setObjectName(QStringLiteral("FrmMCU"));
  halveWidthBox_ = new QCheckBox(QStringLiteral("2:1 水平(&H)"), mcu);
  halveWidthBox_->setObjectName(QStringLiteral("ChkHy2"));
  halveHeightBox_ = new QCheckBox(QStringLiteral("2:1 垂直(&V)"), mcu);
  halveHeightBox_->setObjectName(QStringLiteral("ChkVy2"));
  samplingLabel_ = new QLabel(mcu);
  samplingLabel_->setObjectName(QStringLiteral("LblMCU"));
  auto* mcuLayout = new QVBoxLayout(mcu);
  mcuLayout->addWidget(halveWidthBox_);
  mcuLayout->addWidget(halveHeightBox_);
  mcuLayout->addWidget(samplingLabel_);

  keepMetadataBox_ = new QCheckBox(QStringLiteral("保留EXIF等信息(&K)"), this);
  keepMetadataBox_->setObjectName(QStringLiteral("ChkKeepMeta"));

  auto* reset = new QPushButton(QStringLiteral("恢复(&R)"), this);
  reset->setObjectName(QStringLiteral("CmdReset"));
  auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
  cancel->setObjectName(QStringLiteral("CmdCancel"));
  auto* ok = new QPushButton(QStringLiteral("确定(&O)"), this);
  ok->setObjectName(QStringLiteral("CmdOK"));
  ok->setDefault(true);

  auto* layout = new QGridLayout(this);
  layout->addWidget(quality, 0, 0, 1, 2);
  layout->addWidget(colour, 1, 0);
  layout->addWidget(mcu, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(reset);
  buttons->addStretch();
  buttons->addWidget(cancel);
  buttons->addWidget(ok);
  layout->addWidget(keepMetadataBox_, 2, 0, 1, 2);
  layout->addLayout(buttons, 3, 0, 1, 2);

  // The text box and the scroll bar follow each other: a number typed moves the bar; the bar
  // rewrites the text when it stands for another number.
  connect(qualityBar_, &QScrollBar::valueChanged, this, [this](int value) {
    // When the text already reads as the bar's value it is left as typed, so the caret does not
    // jump while the user types. Text that is not a quality counts as -1, which no bar value
    // equals, so it is replaced.
    if (QualityFromText(qualityBox_->text()).value_or(-1) != value)
      qualityBox_->setText(QString::number(value));
  });
  connect(qualityBox_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Text that does not read as a quality leaves the bar where it is, and the bar's value is what
    // Store keeps.
    if (const std::optional<int> q = QualityFromText(text)) qualityBar_->setValue(*q);
  });
  connect(halveWidthBox_, &QCheckBox::toggled, this, &JpegOptionsDialog::UpdateSamplingLabel);
  connect(halveHeightBox_, &QCheckBox::toggled, this, &JpegOptionsDialog::UpdateSamplingLabel);
  connect(reset, &QPushButton::clicked, this, &JpegOptionsDialog::Reset);
  connect(ok, &QPushButton::clicked, this, &JpegOptionsDialog::Store);
  connect(cancel, &QPushButton::clicked, this, &JpegOptionsDialog::Cancel);

  ApplySkin(this);
  // Read once, here. Later changes to the owner's word are not shown until a new dialog reads them
  // again.
  working_ = readFlags();
  workingKeep_ = readKeepMetadata();
  // Reset fills every control from the working copy just read.
  Reset();
}

void JpegOptionsDialog::Reset() {
  const JpegOptions o = JpegOptions::FromFlags(working_);
  qualityBar_->setValue(o.quality);
  // The text is written from the bar after setValue, so a quality outside 0 to 100 in the word
  // shows up clamped in both controls.
  qualityBox_->setText(QString::number(qualityBar_->value()));
  halveWidthBox_->setChecked(o.horizontal2);
  halveHeightBox_->setChecked(o.vertical2);
  colourButtons_[o.greyscale ? 1 : 0]->setChecked(true);
  // setChecked emits toggled only when the button changes state, so ColourModeChosen is called
  // directly to set the sampling boxes' enabled state in every case.
  ColourModeChosen(o.greyscale ? 1 : 0);
  optimiseHuffmanBox_->setChecked(o.optimiseHuffman);
  keepMetadataBox_->setChecked(workingKeep_);
  // Called directly for the same reason: the boxes' toggled signals fire only when their state
  // changes.
  UpdateSamplingLabel();
}

void JpegOptionsDialog::ColourModeChosen(int index) {
  // Greyscale has no chroma to sample: the boxes are disabled but keep their ticks.
  halveWidthBox_->setEnabled(index == 0);
  halveHeightBox_->setEnabled(index == 0);
}

void JpegOptionsDialog::UpdateSamplingLabel() {
  samplingLabel_->setText(SamplingName(halveWidthBox_->isChecked(), halveHeightBox_->isChecked()));
}

void JpegOptionsDialog::Store() {
  // Built from the controls alone, not from working_.
  JpegOptions o;
  o.quality = qualityBar_->value();
  o.horizontal2 = halveWidthBox_->isChecked();
  o.vertical2 = halveHeightBox_->isChecked();
  // Greyscale is the second button. The sampling ticks are stored as shown, even while they are
  // disabled for greyscale.
  o.greyscale = colourButtons_[1]->isChecked();
  o.optimiseHuffman = optimiseHuffmanBox_->isChecked();
  writeFlags_(o.ToFlags());
  writeKeepMetadata_(keepMetadataBox_->isChecked());
  // A window shown through ChildWindows has WA_DeleteOnClose set, so closing destroys it and the
  // next open reads the owner's values afresh.
  close();
}

void JpegOptionsDialog::Cancel() {
  // Closing without calling the write callbacks leaves the owner's word and choice as they were.
  close();
}

}  // namespace ostrelay
