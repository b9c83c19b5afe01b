#include "ui/tools/ResizeWindow.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "marking/PictureList.h"
#include "platform/Dialogs.h"
#include "tools/NumericValue.h"
#include "ui/DigitKeys.h"
#include "ui/Named.h"
#include "ui/Skin.h"

namespace ostrelay {

namespace {

// A box value as a whole number within what a picture can be, 0 when it is not a positive one.
int64_t WholeValue(const QString& text) {
  const double v = NumericValue(text);
  if (!(v >= 1)) return 0;
  return static_cast<int64_t>(std::min(std::floor(v), 1e9));
}

}  // namespace

ResizeWindow::ResizeWindow(int32_t jpegFlags, const QString& folder, Dialogs& dialogs,
                           QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs), jpegFlags_(jpegFlags) {
  setObjectName(QStringLiteral("FrmResize"));
  setWindowTitle(QStringLiteral("图片批量修改尺寸"));
  auto* layout = new QGridLayout(this);

  auto* command1 = new QPushButton(QStringLiteral("打开文件夹"), this);
  command1->setObjectName(QStringLiteral("Command1"));
  combo1_ = new QComboBox(this);
  combo1_->setObjectName(QStringLiteral("Combo1"));
  combo1_->setEditable(true);
  combo1_->setInsertPolicy(QComboBox::NoInsert);
  combo1_->setMinimumWidth(260);
  file1_ = new QListWidget(this);
  file1_->setObjectName(QStringLiteral("File1"));
  layout->addWidget(command1, 0, 0);
  layout->addWidget(combo1_, 0, 1);
  layout->addWidget(file1_, 1, 0, 4, 2);

  auto refuse = [this] { dialogs_.Message(ResizeText::DigitsOnly(), ApplicationTitle()); };

  auto* frame1 = new QGroupBox(this);
  frame1->setObjectName(QStringLiteral("Frame1"));
  auto* f1 = new QHBoxLayout(frame1);
  option1_ = new QRadioButton(QStringLiteral("固定大小"), frame1);
  option1_->setObjectName(QStringLiteral("Option1"));
  text1_ = new QLineEdit(frame1);
  text1_->setObjectName(QStringLiteral("Text1"));
  new DigitKeys(text1_, 46, 58, refuse);
  f1->addWidget(option1_);
  f1->addWidget(text1_);
  f1->addWidget(Named<QLabel>("Label1", QStringLiteral("K"), frame1));

  auto* frame2 = new QGroupBox(this);
  frame2->setObjectName(QStringLiteral("Frame2"));
  auto* f2 = new QGridLayout(frame2);
  option2_ = new QRadioButton(QStringLiteral("固定尺寸"), frame2);
  option2_->setObjectName(QStringLiteral("Option2"));
  text2_ = new QLineEdit(frame2);
  text2_->setObjectName(QStringLiteral("Text2"));
  text3_ = new QLineEdit(frame2);
  text3_->setObjectName(QStringLiteral("Text3"));
  new DigitKeys(text2_, 46, 58, refuse);
  new DigitKeys(text3_, 46, 58, refuse);
  f2->addWidget(option2_, 0, 0, 1, 3);
  f2->addWidget(Named<QLabel>("Label2", QStringLiteral("X"), frame2), 1, 0);
  f2->addWidget(text2_, 1, 1);
  QLabel* pixels0 = Named<QLabel>("Label4", QStringLiteral("像素"), frame2);
  pixels0->setProperty("Index", 0);
  f2->addWidget(pixels0, 1, 2);
  f2->addWidget(Named<QLabel>("Label3", QStringLiteral("Y"), frame2), 2, 0);
  f2->addWidget(text3_, 2, 1);
  QLabel* pixels1 = Named<QLabel>("Label4", QStringLiteral("像素"), frame2);
  pixels1->setProperty("Index", 1);
  f2->addWidget(pixels1, 2, 2);

  // The two option buttons sit in different frames but choose one mode.
  auto* modes = new QButtonGroup(this);
  modes->addButton(option1_);
  modes->addButton(option2_);
  option1_->setChecked(true);
  text2_->setEnabled(false);
  text3_->setEnabled(false);

  auto* command3 = new QPushButton(QStringLiteral("单一文件"), this);
  command3->setObjectName(QStringLiteral("Command3"));
  auto* command2 = new QPushButton(QStringLiteral("批量处理"), this);
  command2->setObjectName(QStringLiteral("Command2"));
  auto* command4 = new QPushButton(QStringLiteral("取消"), this);
  command4->setObjectName(QStringLiteral("Command4"));
  layout->addWidget(frame1, 0, 2, 1, 2);
  layout->addWidget(frame2, 1, 2, 1, 2);
  layout->addWidget(command3, 2, 2);
  layout->addWidget(command2, 2, 3);
  layout->addWidget(command4, 3, 3);

  connect(command1, &QPushButton::clicked, this, &ResizeWindow::Command1_Click);
  connect(combo1_, &QComboBox::activated, this, &ResizeWindow::Combo1_Click);
  connect(option1_, &QRadioButton::clicked, this, &ResizeWindow::Option1_Click);
  connect(option2_, &QRadioButton::clicked, this, &ResizeWindow::Option2_Click);
  connect(command3, &QPushButton::clicked, this, &ResizeWindow::Command3_Click);
  connect(command2, &QPushButton::clicked, this, &ResizeWindow::Command2_Click);
  connect(command4, &QPushButton::clicked, this, &QWidget::close);
  Form_Load(folder);
}

void ResizeWindow::Form_Load(const QString& folder) {
  ApplySkin(this);
  // The list starts at the main window's folder, the one the user is working in.
  if (!folder.isEmpty()) {
    combo1_->addItem(folder);
    combo1_->setEditText(folder);
    ShowFolder(folder);
  }
}

void ResizeWindow::ShowFolder(const QString& folder) {
  if (!QFileInfo(folder).isDir()) return;
  folder_ = folder;
  file1_->clear();
  file1_->addItems(ListFiles(folder_, QStringLiteral("*.jpg")));
}

void ResizeWindow::Command1_Click() {
  const std::optional<QString> folder = dialogs_.ChooseFolder(ResizeText::FolderPrompt(), folder_);
  if (!folder || folder->isEmpty()) return;
  combo1_->addItem(*folder);
  combo1_->setEditText(*folder);
  ShowFolder(*folder);
}

void ResizeWindow::Combo1_Click() {
  ShowFolder(combo1_->currentText());
}

void ResizeWindow::Option1_Click() {
  text2_->setEnabled(false);
  text3_->setEnabled(false);
  text1_->setEnabled(true);
}

void ResizeWindow::Option2_Click() {
  text1_->setEnabled(false);
  text2_->setEnabled(true);
  text3_->setEnabled(true);
}

std::optional<ResizeTarget> ResizeWindow::TargetFromBoxes() {
  ResizeTarget target;
  if (option1_->isChecked()) {
    target.kilobytes = WholeValue(text1_->text());
  } else {
    target.mode = ResizeMode::Pixels;
    target.width = static_cast<int>(WholeValue(text2_->text()));
    target.height = static_cast<int>(WholeValue(text3_->text()));
  }
  if (target.IsUsable()) return target;
  dialogs_.Message(target.mode == ResizeMode::FileSize ? ResizeText::NoTargetSize()
                                                       : ResizeText::NoTargetPixels(),
                   ApplicationTitle(), MessageIcon::Warning);
  return std::nullopt;
}

ResizeOutcome ResizeWindow::ResizeSelected(const ResizeTarget& target) {
  const QString name = file1_->currentItem()->text();
  const ResizeResult r = ResizePicture(folder_ + QLatin1Char('/') + name, target, jpegFlags_);
  Dialogs& dialogs = dialogs_;
  if (r.outcome == ResizeOutcome::SaveFailed)
    dialogs.Message(ResizeText::SaveFailed(), ApplicationTitle(), MessageIcon::Error);
  else if (r.outcome == ResizeOutcome::CannotShrink)
    dialogs.Message(ResizeText::CannotShrink(name, target.kilobytes), ApplicationTitle(),
                    MessageIcon::Warning);
  return r.outcome;
}

void ResizeWindow::Command3_Click() {
  if (!file1_->currentItem()) {
    dialogs_.Message(ResizeText::NoFileSelected(), ApplicationTitle());
    return;
  }
  if (const std::optional<ResizeTarget> target = TargetFromBoxes()) ResizeSelected(*target);
}

void ResizeWindow::Command2_Click() {
  // An empty folder needs no target: the batch just ends.
  std::optional<ResizeTarget> target;
  if (file1_->count() > 0 && !(target = TargetFromBoxes())) return;
  QStringList tooSmall, unreadable;
  for (int i = 0; i < file1_->count(); ++i) {
    file1_->setCurrentRow(i);
    const ResizeOutcome outcome = ResizeSelected(*target);
    if (outcome == ResizeOutcome::TooSmall) tooSmall << file1_->item(i)->text();
    if (outcome == ResizeOutcome::Unreadable) unreadable << file1_->item(i)->text();
  }
  dialogs_.Message(ResizeText::Closing(tooSmall, unreadable), ResizeText::DoneTitle());
}

}  // namespace ostrelay
